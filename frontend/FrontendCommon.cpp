#include "frontend/FrontendCommon.h"

#include "mission/ProfileKeys.h"
#include "platform/anim/Animator.h"
#include "platform/audio/AudioSource.h"
#include "platform/core/World.h"
#include "platform/input/Input.h"
#include "platform/prefs/Prefs.h"

namespace frontend {

void clickSound(const platform::Component& self, const platform::SoundRef& clip) {
    clickSoundAt(self, clip, 2.0f);
}

void clickSoundAt(const platform::Component& self, const platform::SoundRef& clip,
                  float volumeScale) {
    auto* prefs = prefsOf(self.world());
    if (!prefs || !mission::soundOn(*prefs) || clip.empty()) return;
    if (auto* source = self.getComponent<platform::AudioSource>())
        source->playOneShot(clip, volumeScale);
}

bool backKeyReleased(const platform::World& world) {
    auto* input = world.service<platform::Input>();
    return input && input->getKeyUp("escape");
}

platform::Prefs* prefsOf(const platform::World& world) {
    return world.service<platform::Prefs>();
}

void setActive(const ObjectRef& object, bool active) {
    if (auto* o = object.get()) o->setActive(active);
}

bool activeSelf(const ObjectRef& object) {
    auto* o = object.get();
    return o && o->activeSelf();
}

void setAnimatorEnabled(const ObjectRef& object, bool on) {
    if (auto* o = object.get())
        if (auto* a = o->getComponent<platform::Animator>()) a->setEnabled(on);
}

void playAnimator(const ObjectRef& object, std::string_view state, float speed) {
    if (auto* o = object.get())
        if (auto* a = o->getComponent<platform::Animator>()) {
            a->setSpeed(speed);
            a->play(state, 0.0f);
        }
}

}  // namespace frontend

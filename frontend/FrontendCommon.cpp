/*
 * Click sounds and the back key for the screens; both click calls pass one gate that reads the
 * sound switch from prefs at each click.
 */
#include "frontend/FrontendCommon.h"

#include "game/ProfileKeys.h"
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
    // The null test must come first, because soundOn gets the prefs by dereference; an empty clip
    // stops here before the source is looked up.
    if (!prefs || !game::soundOn(*prefs) || clip.empty()) return;
    if (auto* source = self.getComponent<platform::AudioSource>())
        source->playOneShot(clip, volumeScale);
}

bool backKeyReleased(const platform::World& world) {
    auto* input = world.service<platform::Input>();
    return input && input->getKeyUp("escape");
}

}  // namespace frontend

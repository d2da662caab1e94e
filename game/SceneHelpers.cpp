/*
 * Resolves a handle, then the component it needs, and acts only if both are there. A setter that
 * finds neither returns silently, while a getter gives a neutral value, so callers cannot tell a
 * missing object from an empty bar, a blank text or an inactive object. The world helpers treat a
 * missing service in the same way.
 */
#include "game/SceneHelpers.h"

#include "game/ProfileKeys.h"
#include "platform/anim/Animator.h"
#include "platform/audio/Audio.h"
#include "platform/audio/AudioSource.h"
#include "platform/core/World.h"
#include "platform/prefs/Prefs.h"
#include "platform/ui/Graphics.h"
#include "platform/ui/RectTransform.h"

namespace game {

namespace {
// Looked up afresh on each call; the pointer is for immediate use and is not kept.
platform::RectTransform* rectOf(const ObjectRef& object) {
    auto* o = object.get();
    return o ? o->getComponent<platform::RectTransform>() : nullptr;
}
}  // namespace

float barScale(const ObjectRef& bar) {
    auto* r = rectOf(bar);
    return r ? r->localScale.x : 0.0f;
}

void setBarScale(const ObjectRef& bar, float x) {
    if (auto* r = rectOf(bar)) r->localScale.x = x;
}

void setActive(const ObjectRef& object, bool active) {
    if (auto* o = object.get()) o->setActive(active);
}

bool activeSelf(const ObjectRef& object) {
    auto* o = object.get();
    return o && o->activeSelf();
}

void setText(const ObjectRef& object, std::string_view text) {
    if (auto* o = object.get())
        if (auto* t = o->getComponent<platform::Text>()) t->setText(std::string(text));
}

std::string text(const ObjectRef& object) {
    if (auto* o = object.get())
        if (auto* t = o->getComponent<platform::Text>()) return t->text;
    return {};
}

void setTextEnabled(const ObjectRef& object, bool on) {
    if (auto* o = object.get())
        if (auto* t = o->getComponent<platform::Text>()) t->setEnabled(on);
}

void setImageColor(const ObjectRef& object, const platform::Color& colour) {
    if (auto* o = object.get())
        if (auto* i = o->getComponent<platform::Image>()) i->color = colour;
}

void setAudioEnabled(const ObjectRef& object, bool on) {
    if (auto* o = object.get())
        if (auto* a = o->getComponent<platform::AudioSource>()) a->setEnabled(on);
}

void setAnimatorEnabled(const ObjectRef& object, bool on) {
    if (auto* o = object.get())
        if (auto* a = o->getComponent<platform::Animator>()) a->setEnabled(on);
}

void playAnimator(const ObjectRef& object, std::string_view state, float speed) {
    if (auto* o = object.get())
        if (auto* a = o->getComponent<platform::Animator>()) {
            // Speed is set on every call, so the default of 1 also replaces whatever an earlier
            // call left on the animator.
            a->setSpeed(speed);
            a->play(state, 0.0f);
        }
}

// The same pause switch is used by holdForAds, which saves its state when an ad appears and puts
// that state back when the ad goes.
void pauseListener(platform::World& world, bool paused) {
    if (auto* audio = world.service<platform::Audio>()) audio->setPaused(paused);
}

platform::Prefs* prefsOf(const platform::World& world) {
    return world.service<platform::Prefs>();
}

bool soundOn(const platform::World& world) {
    auto* prefs = world.service<platform::Prefs>();
    // The Prefs argument selects the overload from ProfileKeys.h, so this is not recursion.
    return prefs && soundOn(*prefs);
}

bool musicOn(const platform::World& world) {
    auto* prefs = world.service<platform::Prefs>();
    return prefs && musicOn(*prefs);
}

}  // namespace game

/*
 * Reads and changes HUD objects through references that may be empty. A helper resolves the
 * reference, then fetches the component it needs, and quietly does nothing or returns zero, false
 * or an empty string when either is absent, so callers need no checks of their own. The two sound
 * queries go through the preferences service and count as off without it.
 */
#include "mission/Hud.h"

#include "mission/ProfileKeys.h"
#include "platform/anim/Animator.h"
#include "platform/audio/AudioSource.h"
#include "platform/core/World.h"
#include "platform/prefs/Prefs.h"
#if __has_include("platform/ui/Text.h")
// Selects the real text and image helpers below; otherwise stubs with the same signatures keep
// callers building. The test looks for Text.h alone, so Image.h has to come with it.
#define KV_HAVE_UI 1
#include "platform/ui/Image.h"
#include "platform/ui/Text.h"
#endif

namespace mission::hud {

float barScale(const ObjectRef& bar) {
    auto* o = bar.get();
    return o ? o->transform().localScale().x : 0.0f;
}

// Writes y and z back unchanged. Nothing is clamped: a step of 0.25 taken from 0.125 stores
// -0.125, so limits are the caller's job.
void setBarScale(const ObjectRef& bar, float x) {
    if (auto* o = bar.get()) {
        glm::vec3 s = o->transform().localScale();
        s.x = x;
        o->transform().setLocalScale(s);
    }
}

void setActive(const ObjectRef& object, bool active) {
    if (auto* o = object.get()) o->setActive(active);
}

bool activeSelf(const ObjectRef& object) {
    auto* o = object.get();
    return o && o->activeSelf();
}

#ifdef KV_HAVE_UI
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
#else
void setText(const ObjectRef&, std::string_view) {}
std::string text(const ObjectRef&) { return {}; }
void setTextEnabled(const ObjectRef&, bool) {}
void setImageColor(const ObjectRef&, const platform::Color&) {}
#endif

void setAudioEnabled(const ObjectRef& object, bool on) {
    if (auto* o = object.get())
        if (auto* a = o->getComponent<platform::AudioSource>()) a->setEnabled(on);
}

void setAnimatorEnabled(const ObjectRef& object, bool on) {
    if (auto* o = object.get())
        if (auto* a = o->getComponent<platform::Animator>()) a->setEnabled(on);
}

bool soundOn(const platform::World& world) {
    auto* prefs = world.service<platform::Prefs>();
    return prefs && mission::soundOn(*prefs);
}

bool musicOn(const platform::World& world) {
    auto* prefs = world.service<platform::Prefs>();
    return prefs && mission::musicOn(*prefs);
}

}  // namespace mission::hud

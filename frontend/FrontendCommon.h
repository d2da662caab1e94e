#pragma once
// Small pieces every front-end screen shares: the click sound behind the sound switch, the
// back key, and switching the animators and audio of optional scene objects. Each takes a
// handle that may be empty (an object the scene leaves out, or one destroyed meanwhile) and
// then does nothing.
#include <string_view>

#include "platform/core/ClassInfo.h"
#include "platform/core/GameObject.h"

namespace platform {
class Component;
class Prefs;
class World;
}  // namespace platform

namespace frontend {

using ObjectRef = platform::Ref<platform::GameObject>;

// Plays `clip` once at volume scale 2 on the component's own audio source, only when the
// stored "SoundOn" reads exactly "True" at this moment.
void clickSound(const platform::Component& self, const platform::SoundRef& clip);
// The same gate at another volume scale.
void clickSoundAt(const platform::Component& self, const platform::SoundRef& clip,
                  float volumeScale);

// The back key (Escape, or the phone's back button mapped to it) went up this frame.
bool backKeyReleased(const platform::World& world);

// The profile store of the world, or null in a world without one.
platform::Prefs* prefsOf(const platform::World& world);

void setActive(const ObjectRef& object, bool active);
bool activeSelf(const ObjectRef& object);
void setAnimatorEnabled(const ObjectRef& object, bool on);
// Sets the animator's speed and enters `state` from its start.
void playAnimator(const ObjectRef& object, std::string_view state, float speed = 1.0f);

}  // namespace frontend

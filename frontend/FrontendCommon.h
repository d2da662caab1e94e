#pragma once
// Small pieces every front-end screen shares: the click sound behind the sound switch, the
// back key, and switching the animators and audio of optional scene objects. Each takes a
// handle that may be empty (an object the scene leaves out, or one destroyed meanwhile) and
// then does nothing.
#include <string_view>

#include "game/SceneHelpers.h"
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

using game::activeSelf;
using game::playAnimator;
using game::prefsOf;
using game::setActive;
using game::setAnimatorEnabled;

}  // namespace frontend

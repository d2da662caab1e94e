#pragma once
// Small pieces the mission scripts share: "if present" switches on scene objects, the sound
// and music gates read from the profile at the moment something would play, the mission's
// running state, and waking an enemy's patrol behaviour.
#include <string_view>

#include "platform/core/GameObject.h"
#include "platform/core/World.h"

namespace scripting {

using platform::GameObject;
using platform::Ref;

// Activates or deactivates the object if the handle still holds one.
void setActive(const Ref<GameObject>& object, bool active);
// The object's audio source enabled or disabled, if it has one.
void setAudioEnabled(const Ref<GameObject>& object, bool enabled);

// "SoundOn" / "MusicOn" hold exactly "True". Without a profile service nothing plays.
bool soundOn(const platform::World& world);
bool musicOn(const platform::World& world);

// The mission is being played: not paused, not over and not complete.
bool missionRunning();

// The global audio listener paused or running (no-op without an audio service).
void pauseListener(platform::World& world, bool paused);

// The patrol behaviour of an enemy: its component of this class name.
inline constexpr std::string_view kPatrolClass = "EnemypetrolAI";
// Enables the enemy's patrol behaviour. An object without one is a scene mistake: the first
// time it is met, `who` logs one error line (and sets `reported`), then it is skipped.
bool enablePatrol(GameObject& enemy, const platform::Component& who, bool& reported);

}  // namespace scripting

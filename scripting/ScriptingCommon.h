#pragma once
// Small pieces the mission scripts share: "if present" switches on scene objects, the sound
// and music gates read from the profile at the moment something would play, the mission's
// running state, and waking an enemy's patrol behaviour.
#include <string_view>

#include "game/ProfileKeys.h"
#include "game/SceneHelpers.h"
#include "platform/core/GameObject.h"
#include "platform/core/World.h"

namespace scripting {

using platform::GameObject;
using platform::Ref;

using game::musicOn;
using game::setActive;
using game::setAudioEnabled;
using game::soundOn;

// The mission is being played: not paused, not over and not complete.
bool missionRunning();

using game::pauseListener;

// The patrol behaviour of an enemy: its component of this class name.
inline constexpr std::string_view kPatrolClass = "EnemypetrolAI";
// Enables the enemy's patrol behaviour. An object without one is a scene mistake: the first
// time it is met, `who` logs one error line (and sets `reported`), then it is skipped.
bool enablePatrol(GameObject& enemy, const platform::Component& who, bool& reported);

}  // namespace scripting

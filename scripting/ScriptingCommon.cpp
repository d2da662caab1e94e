/*
 * Tells whether the mission is in play from the game controller's static flags, and wakes an enemy
 * by enabling the first live component whose class name is the patrol's.
 */
#include "scripting/ScriptingCommon.h"

#include "game/ProfileKeys.h"
#include "mission/GameController.h"
#include "platform/audio/Audio.h"
#include "platform/audio/AudioSource.h"
#include "platform/prefs/Prefs.h"

namespace scripting {

bool missionRunning() {
    using mission::GameController;
    return !GameController::isPause && !GameController::isGameOver &&
           !GameController::isMissionComplete;
}

bool enablePatrol(GameObject& enemy, const platform::Component& who, bool& reported) {
    // A component already marked for destruction is passed over, so a live one of the same class
    // further on is enabled instead.
    for (auto& c : enemy.components())
        if (!c->destroyRequested_ && c->className() == kPatrolClass) {
            c->setEnabled(true);
            return true;
        }
    if (!reported) {
        reported = true;
        who.world().log().error(who.describe() + ": " + enemy.path() + " has no " +
                                std::string(kPatrolClass) + " to wake");
    }
    return false;
}

}  // namespace scripting

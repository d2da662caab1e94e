/*
 * Runs an attack helicopter: awake draws one of two routes for the route mover, and update starts
 * the flight at the player's first shot and opens fire near either target. The WaypointMover does
 * the flying. Flight and fire are decided separately, so the distance test does not wait for the
 * shot.
 */
#include "enemies/EnemyHeliAI.h"

#include "enemies/EnemyKit.h"
#include "enemies/WaypointMover.h"
#include "mission/FPSInputController.h"
#include "mission/GameController.h"
#include "platform/audio/AudioSource.h"
#include "platform/core/World.h"
#include "platform/path/PathContainer.h"

namespace enemies {

void EnemyHeliAI::describe(platform::ClassBuilder<EnemyHeliAI>& c) {
    c.field("target1", &EnemyHeliAI::target1)
        .field("target2", &EnemyHeliAI::target2)
        .field("pathcon1", &EnemyHeliAI::pathcon1)
        .field("pathcon2", &EnemyHeliAI::pathcon2)
        .field("fireEffect1", &EnemyHeliAI::fireEffect1)
        .field("fireEffect2", &EnemyHeliAI::fireEffect2)
        .field("fireEffect3", &EnemyHeliAI::fireEffect3)
        .field("healthDecreaser", &EnemyHeliAI::healthDecreaser)
        .field("fireSound", &EnemyHeliAI::fireSound);
}

void EnemyHeliAI::awake() {
    auto* mover = getComponent<WaypointMover>();
    if (!mover) return;
    // An even draw, made in awake so that the route is in place before update enables the mover.
    mover->pathContainer = world().random().value() < 0.5f ? pathcon1 : pathcon2;
}

bool EnemyHeliAI::near(const platform::Ref<platform::GameObject>& point) const {
    const platform::GameObject* p = point.get();
    // An empty point counts as out of range, so one target is enough.
    return p && glm::distance(p->transform().position(), transform().position()) <= kFireRange;
}

void EnemyHeliAI::update() {
    const bool over = mission::GameController::isGameOver;
    if (mission::FPSInputController::firstFire) {
        if (auto* mover = getComponent<WaypointMover>()) mover->setEnabled(true);
        if (soundOn(world()))
            if (auto* own = getComponent<platform::AudioSource>()) own->setEnabled(true);
    }
    if ((near(target1) || near(target2)) && !over) {
        for (auto* fx : {&fireEffect1, &fireEffect2, &fireEffect3}) game::setActive(*fx, true);
        game::setActive(healthDecreaser, true);
        game::setAudioEnabled(fireSound, soundOn(world()));
    } else {
        // Out of range only the damage object goes off; the effects and the sound keep their
        // state.
        game::setActive(healthDecreaser, false);
    }
    // Comes last so that the end of the game silences the gun at any distance.
    if (over) game::setAudioEnabled(fireSound, false);
}

}  // namespace enemies

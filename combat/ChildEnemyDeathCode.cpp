/*
 * Swaps a child enemy for a short-lived body and blood burst, all in one pass of start(), and can
 * halt the vehicle that carries this component.
 */
#include "combat/ChildEnemyDeathCode.h"

#include "platform/core/World.h"
#include "platform/scene/SceneFiles.h"

namespace combat {

namespace {
constexpr double kReplacementLife = 0.1, kBloodLife = 0.5;
constexpr float kBloodHeight = 1.5f;

// The route mover belongs to the enemies' folder; it is stopped through its own operation,
// which also holds the leg it is on (writing its speed alone would not).
void stopRouteMover(platform::World& world, platform::GameObject& o) {
    for (auto& c : o.components()) {
        // Matching by class name avoids needing the mover's type here. The loop doesn't stop at
        // the first match, so each live mover on the object is told to stop.
        if (c->destroyRequested_ || c->className() != "WaypointMover") continue;
        world.call(*c, "ChangeSpeed", 0.0f);
    }
}
}  // namespace

void ChildEnemyDeathCode::describe(platform::ClassBuilder<ChildEnemyDeathCode>& c) {
    c.field("enemyToBeDestroyed", &ChildEnemyDeathCode::enemyToBeDestroyed)
        .field("DeadBodyReplacement", &ChildEnemyDeathCode::DeadBodyReplacement)
        .field("stopTank", &ChildEnemyDeathCode::stopTank)
        .field("bloodPrefab", &ChildEnemyDeathCode::bloodPrefab);
}

void ChildEnemyDeathCode::start() {
    if (auto* child = enemyToBeDestroyed.get()) {
        // The pose and scale are read before the child is destroyed, because both replacements are
        // placed from them.
        const glm::vec3 at = child->transform().position();
        const glm::quat rot = child->transform().rotation();
        myScale = child->transform().localScale();
        world().destroy(*child);
        if (!DeadBodyReplacement.empty())
            if (auto* body = platform::instantiate(world(), DeadBodyReplacement, at, rot)) {
                // This is the child's local scale, so scaling inherited from its parents isn't
                // included.
                body->transform().setLocalScale(myScale);
                world().destroy(*body, kReplacementLife);
            }
        if (!bloodPrefab.empty())
            if (auto* blood = platform::instantiate(world(), bloodPrefab,
                                                    at + glm::vec3(0, kBloodHeight, 0), rot)) {
                bloodEffect = blood;
                world().destroy(*blood, kBloodLife);
            }
    }
    // Outside the child check: the vehicle stops even when there was no child left to remove.
    if (stopTank) stopRouteMover(world(), gameObject());
}

}  // namespace combat

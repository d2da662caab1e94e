/*
 * Sets off a barrel once and applies its blast to what stands around it. BarrelHit gathers the
 * tagged enemy roots, swaps those in range for ragdolls, then handles the helicopter, the fires
 * and the spinner, and destroys the barrel's own root last. Enemies are removed directly rather
 * than through Hit_Body, so its hit counter, voice and choice of fall play no part.
 */
#include "combat/ObjectHit.h"

#include <glm/glm.hpp>

#include "platform/core/World.h"
#include "platform/scene/SceneFiles.h"

namespace combat {

namespace {
const glm::quat kNoRotation{1, 0, 0, 0};
}

void ObjectHit::describe(platform::ClassBuilder<ObjectHit>& c) {
    c.field("explosion", &ObjectHit::explosion)
        .field("ExplosionRange", &ObjectHit::ExplosionRange)
        .field("EnemyRagdoll", &ObjectHit::EnemyRagdoll)
        .field("helicopter", &ObjectHit::helicopter)
        .field("helicopterPrefab", &ObjectHit::helicopterPrefab)
        .field("burninatingGO", &ObjectHit::burninatingGO)
        .field("targetRotatingGO", &ObjectHit::targetRotatingGO)
        .op("BarrelHit", &ObjectHit::BarrelHit);
}

void ObjectHit::BarrelHit() {
    if (exploded_) return;  // a second strike in the same pass: it has already gone off
    // Raised before anything is spawned or destroyed, so a call arriving during the blast stops at
    // the check above.
    exploded_ = true;
    platform::World& w = world();
    w.log().info("BarrelHit");
    const glm::vec3 here = transform().position();
    if (!explosion.empty()) platform::instantiate(w, explosion, here, kNoRotation);

    EnemiesAll.clear();
    for (platform::GameObject* e : w.findAllWithTag("EnemyRoot")) EnemiesAll.emplace_back(e);
    for (const ObjectRef& ref : EnemiesAll) {
        platform::GameObject* enemy = ref.get();
        // Gone, or already taken by another blast (or shot) this frame.
        if (!enemy || enemy->destroyRequested()) continue;
        const platform::Transform& et = enemy->transform();
        // The edge is excluded: with a range of 50, an enemy at 49.9 is taken and one at exactly
        // 50 is spared.
        if (glm::length(et.position() - here) >= ExplosionRange) continue;
        EnemiesInRange.push_back(ref);
        // Copied out before the destroy, so the ragdoll does not depend on the removed enemy's
        // transform.
        const glm::vec3 scale = et.localScale();
        const glm::vec3 at = et.position();
        const glm::quat turn = et.rotation();
        w.destroy(*enemy);
        if (!EnemyRagdoll.empty())
            if (platform::GameObject* body = platform::instantiate(w, EnemyRagdoll, at, turn)) {
                body->transform().setLocalScale(scale);
                InstRagdoll = ObjectRef(body);
            }
        // Counts the enemy even when no ragdoll was spawned for it.
        ++EnemiesCounter;
    }

    if (w.activeSceneName() == "Level7")
        if (platform::GameObject* heli = helicopter.get(); heli && !heli->destroyRequested())
            if (glm::length(heli->transform().position() - here) < kHelicopterRange) {
                const glm::vec3 at = heli->transform().position();
                const glm::quat turn = heli->transform().rotation();
                w.destroy(*heli);
                if (!helicopterPrefab.empty()) platform::instantiate(w, helicopterPrefab, at, turn);
            }

    for (const ObjectRef& fire : burninatingGO)
        if (platform::GameObject* f = fire.get()) f->setActive(true);
    if (platform::GameObject* spinner = targetRotatingGO.get()) w.destroy(*spinner);
    if (platform::GameObject* root = gameObject().root()) w.destroy(*root);
}

}  // namespace combat

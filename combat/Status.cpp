/*
 * Drains hit points and, when they run out, swaps the object for a ragdoll pushed along the shot.
 * The object is destroyed even when no ragdoll could be spawned.
 */
#include "combat/Status.h"

#include "platform/core/World.h"
#include "platform/physics/Rigidbody.h"
#include "platform/scene/SceneFiles.h"

namespace combat {

void Status::describe(platform::ClassBuilder<Status>& c) {
    c.field("hp", &Status::hp)
        .field("deadbody", &Status::deadbody)
        .field("ragdollPush", &Status::ragdollPush)
        .field("ragdollLifetime", &Status::ragdollLifetime);
}

void Status::ApplyDamage(int damage, const glm::vec3& velocity, int deadIndex) {
    if (dead_) return;  // a second bullet in the same frame finds a body already falling
    hp -= damage;
    // From 100 hp, hits of 40 leave 60, 20 and -20, so the third one kills.
    if (hp > 0) return;
    dead_ = true;
    if (!deadbody.empty()) {
        const size_t i = deadIndex >= 0 && static_cast<size_t>(deadIndex) < deadbody.size()
                             ? static_cast<size_t>(deadIndex)
                             : 0;
        // An empty template at a valid index spawns nothing; it does not fall back to the first.
        if (!deadbody[i].empty()) {
            const auto& t = transform();
            if (auto* body =
                    platform::instantiate(world(), deadbody[i], t.position(), t.rotation())) {
                body->transform().setLocalScale(t.lossyScale());
                // Each rigidbody takes the full impulse: a hit force of 5000 gives 10 per body at
                // the default push.
                for (auto* rb : body->getComponentsInChildren<platform::Rigidbody>())
                    rb->addForce(velocity * ragdollPush, platform::ForceMode::Impulse);
                world().destroy(*body, ragdollLifetime);
                ragdoll_ = body;
            }
        }
    }
    world().destroy(gameObject());
}

}  // namespace combat

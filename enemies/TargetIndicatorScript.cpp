/*
 * Spins a marker and sets its width and height each frame from its distance to "Player"; without a
 * player it goes on spinning at its last size.
 */
#include "enemies/TargetIndicatorScript.h"

#include "platform/core/World.h"

namespace enemies {

void TargetIndicatorScript::describe(platform::ClassBuilder<TargetIndicatorScript>& c) {
    c.field("Speed", &TargetIndicatorScript::Speed);
}

void TargetIndicatorScript::update() {
    platform::Transform& t = transform();
    t.rotate({0, 0, Speed * static_cast<float>(world().time().deltaTime)});
    auto* player = world().find("Player");
    if (!player) return;  // nothing to keep its size for
    distance = glm::distance(t.position(), player->transform().position());
    const glm::vec3 s = t.localScale();
    // At a distance of 100 both come to 4.5.
    t.setLocalScale({distance * kScalePerMetre, distance * kScalePerMetre, s.z});
}

}  // namespace enemies

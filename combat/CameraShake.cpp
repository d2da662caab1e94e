/*
 * Shakes an object along its local Z by offsetting it each frame from the depth recorded in
 * awake(), until time or enemies run out.
 */
#include "combat/CameraShake.h"

#include "platform/core/GameObject.h"
#include "platform/core/World.h"

namespace combat {

void CameraShakeBase::describe(platform::ClassBuilder<CameraShakeBase>& c) {
    c.field("shake", &CameraShakeBase::shake)
        .field("shakeAmount", &CameraShakeBase::shakeAmount)
        .field("decreaseFactor", &CameraShakeBase::decreaseFactor);
}

void CameraShakeBase::awake() {
    rest_ = transform().localPosition();
}

void CameraShakeBase::update() {
    auto& t = transform();
    if (shake > 0 && world().countWithTag("EnemyRoot") > 0) {
        // A point inside the unit sphere, by rejection.
        auto& rnd = world().random();
        glm::vec3 p;
        do p = {rnd.range(-1.f, 1.f), rnd.range(-1.f, 1.f), rnd.range(-1.f, 1.f)};
        while (glm::dot(p, p) > 1.0f);
        const glm::vec3 at = t.localPosition();
        // Built from the resting z, not the current one, so offsets can't pile up: rest 0, p.z 0.5
        // and amount 0.7 give 0.35.
        t.setLocalPosition({at.x, at.y, rest_.z + p.z * shakeAmount});
        shake -= static_cast<float>(world().time().deltaTime) * decreaseFactor;
    } else {
        // Leftover time is dropped, so an enemy appearing later doesn't resume an old shake.
        shake = 0;
        if (t.localPosition() != rest_) t.setLocalPosition(rest_);
    }
}

}  // namespace combat

/*
 * Moves an object in a straight line towards a random target and turns it that way. Each update
 * asks for the run clip, counts timethink down or draws a new target, then turns and steps. The
 * step goes by frame time but the countdown by frames, so a higher frame rate shortens a target's
 * life, not the speed.
 */
#include "enemies/Enemy.h"

#include <algorithm>

#include "platform/anim/Animation.h"
#include "platform/core/World.h"

namespace enemies {

void Enemy::describe(platform::ClassBuilder<Enemy>& c) {
    c.field("Myself", &Enemy::Myself)
        .field("Speed", &Enemy::Speed)
        .field("footstepSound", &Enemy::footstepSound)
        .field("targetPosition", &Enemy::targetPosition)
        .field("timethink", &Enemy::timethink);
}

void Enemy::run() {
    auto* body = Myself.get();
    auto* anim = body ? animationOn(*body) : nullptr;
    if (anim)
        anim->crossFade("Run", 0.3f);
    else
        reported_.error(world().log(),
                        Component::describe() + ": no Animation on Myself to run with");
}

void Enemy::start() {
    run();
}

void Enemy::update() {
    run();
    platform::Random& rng = world().random();
    if (timethink <= 0) {
        // World coordinates, whole metres, wherever the wanderer started.
        targetPosition.x = static_cast<float>(rng.range(-200, 200));
        targetPosition.z = static_cast<float>(rng.range(-200, 200));
        timethink = rng.range(100, 500);
    } else {
        --timethink;
    }
    platform::Transform& t = transform();
    const glm::vec3 pos = t.position();
    targetPosition.y = pos.y;
    const float dt = static_cast<float>(world().time().deltaTime);

    const glm::quat current = t.rotation();
    glm::quat look = lookRotation(targetPosition - pos, current);
    if (glm::dot(current, look) < 0) look = -look;  // the short way round
    // Takes dt * 5 of the remaining turn: a tenth in a 0.02 s frame, all of it from 0.2 s up. The
    // lerp shortens the quaternion, hence the normalize.
    t.setRotation(glm::normalize(glm::lerp(current, look, std::clamp(dt * 5, 0.0f, 1.0f))));

    const glm::vec3 to = targetPosition - pos;
    const float d = glm::length(to);
    const float step = dt * Speed;
    // At Speed 3 a 0.02 s frame steps 0.06; a target nearer than that is taken exactly, which
    // prevents overshooting and a division by zero.
    t.setPosition(d <= step || d < 1e-6f ? targetPosition : pos + to / d * step);
}

}  // namespace enemies

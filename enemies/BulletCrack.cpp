/*
 * Tests the stretch a round flew since the last frame against the listener, so that a fast round
 * cannot skip past the ear between two frames. start seeds last_ and lateUpdate moves it on.
 */
#include "enemies/BulletCrack.h"

#include <glm/geometric.hpp>

#include <algorithm>

#include "game/SceneHelpers.h"
#include "platform/audio/Audio.h"
#include "platform/core/World.h"

namespace enemies {

void BulletCrack::describe(platform::ClassBuilder<BulletCrack>& c) {
    c.field("crack", &BulletCrack::crack).field("radius", &BulletCrack::radius);
}

glm::vec3 BulletCrack::nearestOnSegment(const glm::vec3& a, const glm::vec3& b,
                                        const glm::vec3& p) {
    const glm::vec3 ab = b - a;
    const float len2 = glm::dot(ab, ab);
    if (len2 < 1e-12f) return a;
    // With a = (0, 0, 0), b = (10, 0, 0) and p = (3, 4, 0), t is 30 / 100 = 0.3 and the point is
    // (3, 0, 0).
    const float t = std::clamp(glm::dot(p - a, ab) / len2, 0.0f, 1.0f);
    return a + ab * t;
}

void BulletCrack::start() {
    last_ = transform().position();
}

void BulletCrack::lateUpdate() {
    const glm::vec3 now = transform().position();
    const glm::vec3 from = last_;
    // Moved on before the early returns, so a frame without a listener does not lengthen the next
    // stretch.
    last_ = now;
    if (cracked_ || crack.empty()) return;
    auto* audio = world().service<platform::Audio>();
    if (!audio || !audio->currentListener()) return;
    const glm::vec3 ear = audio->listenerPose().position;
    const glm::vec3 near = nearestOnSegment(from, now, ear);
    if (glm::distance(near, ear) > radius) return;
    cracked_ = true;
    if (game::soundOn(world())) audio->playClipAtPoint(crack.name, near);
}

}  // namespace enemies

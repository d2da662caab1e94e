#include "enemies/EnemyKit.h"

#include <algorithm>
#include <cmath>

#include "mission/ProfileKeys.h"
#include "platform/anim/Animation.h"
#include "platform/core/World.h"
#include "platform/prefs/Prefs.h"

namespace enemies {

glm::quat lookRotation(const glm::vec3& direction, const glm::quat& fallback) {
    const float len = glm::length(direction);
    if (!(len > 1e-6f)) return fallback;
    const glm::vec3 f = direction / len;
    if (std::abs(f.y) > 0.9999f) return fallback;
    return glm::quatLookAt(f, glm::vec3(0, 1, 0));  // right-handed: forward is -Z
}

void setYawOnly(platform::Transform& t, const glm::quat& rotation) {
    // The yaw of a rotation is where it points its forward axis in the ground plane.
    const glm::vec3 f = rotation * glm::vec3(0, 0, -1);
    if (f.x * f.x + f.z * f.z < 1e-12f) {
        t.setRotation(rotation);
        return;
    }
    t.setRotation(glm::angleAxis(std::atan2(-f.x, -f.z), glm::vec3(0, 1, 0)));
}

bool soundOn(const platform::World& world) {
    auto* prefs = world.service<platform::Prefs>();
    return prefs && mission::soundOn(*prefs);
}

platform::Animation* animationOn(platform::GameObject& object) { return object.getComponent<platform::Animation>(); }

bool OnceLog::first(std::string_view cause) {
    if (std::find(seen_.begin(), seen_.end(), cause) != seen_.end()) return false;
    if (seen_.size() >= 8) return false;
    seen_.emplace_back(cause);
    return true;
}

void OnceLog::error(platform::Log& log, const std::string& text) {
    if (first(text)) log.error(text);
}

void OnceLog::info(platform::Log& log, const std::string& text) {
    if (first(text)) log.info(text);
}

}  // namespace enemies

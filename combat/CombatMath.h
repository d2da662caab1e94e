#pragma once
// Small vector helpers the rifle and its bullets share.
#include <glm/glm.hpp>
#include <glm/gtc/quaternion.hpp>

#include <cmath>

namespace combat {

// The rotation whose forward (-Z) runs along `dir`, with up kept as near +Y as it can be.
inline glm::quat lookAlong(const glm::vec3& dir) {
    const float len = glm::length(dir);
    if (len < 1e-6f) return glm::quat(1, 0, 0, 0);
    const glm::vec3 f = dir / len;
    const glm::vec3 up = std::abs(f.y) > 0.999f ? glm::vec3(0, 0, 1) : glm::vec3(0, 1, 0);
    return glm::quatLookAtRH(f, up);
}

// The angle in degrees between two directions (0 when either is zero).
inline float angleBetween(const glm::vec3& a, const glm::vec3& b) {
    const float la = glm::length(a), lb = glm::length(b);
    if (la < 1e-6f || lb < 1e-6f) return 0;
    const float c = glm::clamp(glm::dot(a, b) / (la * lb), -1.0f, 1.0f);
    return glm::degrees(std::acos(c));
}

}  // namespace combat

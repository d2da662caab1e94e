#pragma once
// Closed-form ray tests for the primitive shapes. A ray is o + t·d with d of unit length and
// t in [0, tMax]. Each returns true with the entry distance and the outward surface normal when
// the ray enters the shape from outside; a ray that starts inside reports nothing, as Bullet's
// own ray test does.
#include <glm/glm.hpp>

#include <algorithm>
#include <cmath>

namespace platform::rayshapes {

inline bool sphere(const glm::vec3& o, const glm::vec3& d, float tMax, const glm::vec3& c, float r,
                   float& t, glm::vec3& n) {
    const glm::vec3 m = o - c;
    const float b = glm::dot(m, d);
    const float cc = glm::dot(m, m) - r * r;
    if (cc <= 0 || b > 0) return false;  // inside, or pointing away
    const float disc = b * b - cc;
    if (disc < 0) return false;
    const float hit = -b - std::sqrt(disc);
    if (hit > tMax) return false;
    t = std::max(hit, 0.f);
    n = glm::normalize(o + d * t - c);
    return true;
}

// A capsule of radius r around the segment a–b.
inline bool capsule(const glm::vec3& o, const glm::vec3& d, float tMax, const glm::vec3& a,
                    const glm::vec3& b, float r, float& t, glm::vec3& n) {
    const glm::vec3 ba = b - a;
    const float baba = glm::dot(ba, ba);
    auto closestOnSegment = [&](const glm::vec3& p) {
        const float s = baba > 0 ? std::clamp(glm::dot(p - a, ba) / baba, 0.f, 1.f) : 0.f;
        return a + ba * s;
    };
    const glm::vec3 q0 = closestOnSegment(o);
    if (glm::dot(o - q0, o - q0) <= r * r) return false;  // starts inside
    // The capsule is the union of the two end spheres and the cylinder between them, so its
    // entry is the earliest entry into any of the three.
    float best = tMax;
    bool found = false;
    auto endSphere = [&](const glm::vec3& c) {
        const glm::vec3 m = o - c;
        const float bb = glm::dot(m, d);
        const float cc = glm::dot(m, m) - r * r;
        const float disc = bb * bb - cc;
        if (disc < 0) return;
        const float hit = -bb - std::sqrt(disc);
        if (hit >= 0 && hit <= best) {
            best = hit;
            found = true;
        }
    };
    endSphere(a);
    endSphere(b);
    const glm::vec3 oa = o - a;
    const float bard = glm::dot(ba, d), baoa = glm::dot(ba, oa);
    const float k2 = baba - bard * bard;
    if (k2 > 1e-8f * std::max(baba, 1e-8f)) {
        const float k1 = baba * glm::dot(d, oa) - baoa * bard;
        const float k0 = baba * glm::dot(oa, oa) - baoa * baoa - r * r * baba;
        const float h = k1 * k1 - k2 * k0;
        if (h >= 0) {
            const float hit = (-k1 - std::sqrt(h)) / k2;
            const float y = baoa + hit * bard;
            if (hit >= 0 && hit <= best && y > 0 && y < baba) {
                best = hit;
                found = true;
            }
        }
    }
    if (!found) return false;
    t = best;
    const glm::vec3 p = o + d * t;
    n = glm::normalize(p - closestOnSegment(p));
    return true;
}

// A box of half extents `half`, centred at c, its axes the columns of `axes`.
inline bool box(const glm::vec3& o, const glm::vec3& d, float tMax, const glm::vec3& c,
                const glm::mat3& axes, const glm::vec3& half, float& t, glm::vec3& n) {
    const glm::vec3 lo = glm::transpose(axes) * (o - c);
    const glm::vec3 ld = glm::transpose(axes) * d;
    float enter = -INFINITY, exit = INFINITY;
    int axis = -1;
    float sign = 0;
    for (int i = 0; i < 3; ++i) {
        if (std::abs(ld[i]) < 1e-12f) {
            if (std::abs(lo[i]) > half[i]) return false;
            continue;
        }
        float t1 = (-half[i] - lo[i]) / ld[i];
        float t2 = (half[i] - lo[i]) / ld[i];
        float s = -1;
        if (t1 > t2) {
            std::swap(t1, t2);
            s = 1;
        }
        if (t1 > enter) {
            enter = t1;
            axis = i;
            sign = s;
        }
        exit = std::min(exit, t2);
    }
    if (axis < 0 || enter > exit || enter < 0 || enter > tMax) return false;
    t = enter;
    glm::vec3 ln(0);
    ln[axis] = sign;
    n = axes * ln;
    return true;
}

// Whether the segment o + t·d, t in [0, tMax], touches the axis-aligned box lo–hi (a start
// inside counts). A cheap test before a ray cast that only matters if it can reach the box.
inline bool segmentMeetsBox(const glm::vec3& o, const glm::vec3& d, float tMax, const glm::vec3& lo,
                            const glm::vec3& hi) {
    float enter = 0, exit = tMax;
    for (int i = 0; i < 3; ++i) {
        if (std::abs(d[i]) < 1e-12f) {
            if (o[i] < lo[i] || o[i] > hi[i]) return false;
            continue;
        }
        float t1 = (lo[i] - o[i]) / d[i];
        float t2 = (hi[i] - o[i]) / d[i];
        if (t1 > t2) std::swap(t1, t2);
        enter = std::max(enter, t1);
        exit = std::min(exit, t2);
        if (enter > exit) return false;
    }
    return true;
}

}  // namespace platform::rayshapes

/*
 * Measures a subject, turns presets into camera places round it and tests those places against the
 * physics world. chooseFraming drives the search: presetPlace gives a candidate, sightLines scores
 * it by counting clear lines, and the best score decides. The centre and radius passed in are
 * expected to come from visualCentre, since both the camera's distance and the spread of the sight
 * lines grow with that radius. Nothing is kept between calls.
 */
#include "combat/ActionFraming.h"

#include <glm/gtc/quaternion.hpp>

#include <algorithm>
#include <cmath>
#include <limits>

#include "platform/core/GameObject.h"
#include "platform/core/World.h"
#include "platform/physics/Collider.h"
#include "platform/physics/PhysicsWorld.h"
#include "platform/render/MeshLibrary.h"
#include "platform/render/RenderComponents.h"

namespace combat {

using platform::GameObject;

namespace {
constexpr float kManSize = 0.9f;  // half a man's height: the presets' distances are for him
constexpr float kFlat = 0.01f;    // a mesh thinner than this is a decal on the ground

// False when either pointer is null, so without a subject every solid hit counts as an obstacle.
bool ofSubject(const GameObject* o, const GameObject* subject) {
    return o && subject && (o == subject || o->isChildOf(*subject));
}

// Something solid along a→b that is not the subject.
bool blocked(platform::PhysicsWorld& physics, const glm::vec3& a, const glm::vec3& b,
             const GameObject* subject) {
    const glm::vec3 d = b - a;
    const float len = glm::length(d);
    if (len < 1e-3f) return false;
    // All hits are walked, not just the nearest: the first may be the subject himself, with a wall
    // further along.
    for (const auto& h : physics.raycastAll(a, d / len, len, platform::kAllLayers,
                                            platform::QueryTriggerInteraction::Ignore)) {
        if (ofSubject(h.object, subject)) continue;
        return true;
    }
    return false;
}
}  // namespace

bool visualCentre(const GameObject& o, glm::vec3& centre, float& radius) {
    const auto* meshes = o.world().service<platform::MeshLibrary>();
    // The box starts inside out, so the first mesh accepted sets both corners.
    glm::vec3 lo(std::numeric_limits<float>::max()), hi(-std::numeric_limits<float>::max());
    bool any = false;
    std::vector<platform::MeshRenderer*> renderers =
        o.getComponentsInChildren<platform::MeshRenderer>();
    if (auto* own = o.getComponent<platform::MeshRenderer>()) renderers.push_back(own);
    for (const auto* r : renderers) {
        if (!r->enabled() || !r->visible || r->color.a < 1.0f) continue;
        const auto& t = r->gameObject().transform();
        const platform::Mesh* mesh = meshes ? meshes->find(r->mesh.name) : nullptr;
        // A renderer whose mesh is not found still counts, as a single point at its position.
        glm::vec3 mlo = t.position(), mhi = t.position();
        if (mesh) {
            mlo = glm::vec3(std::numeric_limits<float>::max());
            mhi = -mlo;
            for (int corner = 0; corner < 8; ++corner) {
                // The three bits of the corner number choose min or max per axis: corner 5 (binary
                // 101) takes max x, min y, max z. All eight are transformed because a rotated box
                // can have its world extremes at any of them.
                const glm::vec3 p((corner & 1) ? mesh->boundsMax.x : mesh->boundsMin.x,
                                  (corner & 2) ? mesh->boundsMax.y : mesh->boundsMin.y,
                                  (corner & 4) ? mesh->boundsMax.z : mesh->boundsMin.z);
                const glm::vec3 w = t.transformPoint(p);
                mlo = glm::min(mlo, w);
                mhi = glm::max(mhi, w);
            }
            const glm::vec3 size = mhi - mlo;
            if (std::min({size.x, size.y, size.z}) < kFlat) continue;
        }
        lo = glm::min(lo, mlo);
        hi = glm::max(hi, mhi);
        any = true;
    }
    // With this fallback radius presetPlace scales by exactly 1, so the preset's distances apply
    // as written.
    if (!any) {
        centre = o.transform().position();
        radius = kManSize;
        return false;
    }
    centre = (lo + hi) * 0.5f;
    radius = std::max(0.25f, glm::length(hi - lo) * 0.5f);
    return true;
}

bool clearLine(platform::World& world, const glm::vec3& a, const glm::vec3& b,
               const GameObject* subject) {
    auto* physics = world.service<platform::PhysicsWorld>();
    if (!physics) return true;
    // Both ways: a ray that starts inside a wall does not see that wall.
    return !blocked(*physics, a, b, subject) && !blocked(*physics, b, a, subject);
}

glm::vec3 presetPlace(const ActionPreset& preset, const glm::vec3& centre, float radius,
                      const glm::vec3& lineOfFire, float side, float turn) {
    // The height of the shot is dropped, so a steep shot does not tilt the circle the camera
    // stands on.
    glm::vec3 back(-lineOfFire.x, 0, -lineOfFire.z);
    if (glm::length(back) < 1e-4f) back = {0, 0, 1};  // a shot straight down: any side will do
    back = glm::normalize(back);
    // The side mirrors the orbit's turn as well as the angle. For a shot along (0, 0, -1), back is
    // (0, 0, 1); 90 degrees then gives (-1, 0, 0) on side +1 and (1, 0, 0) on side -1.
    const float a = glm::radians(side * (preset.angle + turn));
    const glm::vec3 round(back.x * std::cos(a) - back.z * std::sin(a), 0,
                          back.x * std::sin(a) + back.z * std::cos(a));
    // Scales up only: a radius of 1.8 doubles a distance of 5 to 10, while a small subject keeps
    // the preset's own numbers.
    const float scale = std::max(1.0f, radius / kManSize);
    return centre + round * (preset.distance * scale) + glm::vec3(0, preset.height * scale, 0);
}

int sightLines(platform::World& world, const glm::vec3& from, const glm::vec3& centre, float radius,
               const GameObject* subject) {
    // Seen from straight above or below, the cross product vanishes and cannot be normalized, so a
    // fixed axis stands in.
    glm::vec3 across = glm::cross(centre - from, glm::vec3(0, 1, 0));
    across = glm::length(across) < 1e-4f ? glm::vec3(1, 0, 0) : glm::normalize(across);
    const glm::vec3 up(0, 0.5f * radius, 0), side = across * (0.25f * radius);
    int clear = 0;
    for (const glm::vec3& to : {centre, centre + up, centre + side, centre - side})
        clear += clearLine(world, from, to, subject) ? 1 : 0;
    return clear;
}

Framing chooseFraming(platform::World& world, const std::vector<ActionPreset>& presets, int first,
                      const GameObject& subject, const glm::vec3& centre, float radius,
                      const glm::vec3& lineOfFire, const glm::vec3& struck) {
    Framing out;
    if (presets.empty()) return out;
    const int n = static_cast<int>(presets.size());
    // Brings a first of -1 to 0, which keeps the index below from going negative. With three
    // presets and first 2, the order is 2, 0, 1.
    first = std::clamp(first, 0, n - 1);
    // The first place with the most of him in sight wins; none at all: the first from which
    // the struck point is, or the preset asked for.
    int bestScore = 0;
    for (int k = 0; k < n; ++k) {
        const int i = (first + k) % n;
        for (float side : {1.0f, -1.0f}) {
            const glm::vec3 place = presetPlace(presets[i], centre, radius, lineOfFire, side);
            const int score = sightLines(world, place, centre, radius, &subject);
            // Strictly greater, so a tie keeps the earlier place. Once a place has all four lines,
            // the other side cannot displace it.
            if (score > bestScore) {
                bestScore = score;
                out = {i, side, place, score == kSightLines};
            }
            if (presets[i].angle == 0) break;  // on the line of fire both sides are one place
        }
        if (out.clear) return out;
    }
    if (bestScore > 0) return out;
    // Reached only when each place scored 0; here a single line to the struck point is enough, and
    // only side +1 is tried.
    for (int k = 0; k < n; ++k) {
        const int i = (first + k) % n;
        const glm::vec3 place = presetPlace(presets[i], centre, radius, lineOfFire, 1);
        if (clearLine(world, place, struck, &subject)) return {i, 1, place, false};
    }
    return {first, 1, presetPlace(presets[first], centre, radius, lineOfFire, 1), false};
}

}  // namespace combat

// The desert of the fifth mission: rolling dunes round a flat exercise range, the range's
// target boards, sandbag walls for its trenches, and the sniper's sandstone outcrop. Sand
// colours throughout, pale under a noon sun, so the slate-blue uniforms read at range.
#include <algorithm>
#include <cmath>

#include "art/Art.h"
#include "art/MeshKit.h"
#include "platform/render/MeshLibrary.h"

namespace art {

using namespace platform;

namespace {

// Long dunes running east-west, with a cross ripple; level within 90 m of the range's centre
// (where the camp and the tanks stand) and rising gently beyond it.
float duneHeight(float x, float z) {
    const float h = 3.2f * std::sin(z * 0.028f + 0.9f + 0.4f * std::sin(x * 0.012f)) +
                    1.4f * std::sin(x * 0.035f - z * 0.019f + 2.3f) +
                    0.6f * std::cos(x * 0.081f + z * 0.067f) + 2.0f;
    const float d = std::sqrt(x * x + (z - 10) * (z - 10));
    return h * std::clamp((d - 90.0f) / 70.0f, 0.0f, 1.0f);
}

// As the first mission's land: few, large far triangles.
Mesh desert() {
    return meshkit::heightField(
        460, 24, duneHeight,
        [](glm::vec3 p) {
            const float t = std::clamp(p.y / 6.0f, 0.0f, 1.0f);
            const float patch = 0.5f + 0.5f * std::sin(p.x * 0.09f) * std::cos(p.z * 0.07f);
            return glm::vec3(0.7f + 0.05f * t - 0.04f * patch, 0.57f + 0.04f * t - 0.04f * patch,
                             0.38f + 0.03f * t);
        },
        -0.02f);
}

// A low wall of sandbags 4 m long and 1.1 m high, three courses, the bags staggered.
Mesh sandbags() {
    MeshBuilder b;
    meshkit::SackWall w;
    w.firstY = 0.19f, w.rise = 0.36f;
    w.perCourse = 8, w.firstX = -1.75f, w.pitch = 0.5f, w.shift = 0.25f, w.maxX = 1.8f;
    w.colour = {0.66f, 0.58f, 0.4f}, w.sack = {0.48f, 0.5f, 0.6f}, w.squash = 0.72f;
    meshkit::sackWall(b, w);
    return b.build();
}

// A range target: a white board with black rings on two posts, 1.4 m wide, top at 2.4 m.
Mesh rangeTarget() {
    MeshBuilder b;
    b.color(0.38f, 0.28f, 0.18f);
    for (float x : {-0.6f, 0.6f}) b.place({x, 1.0f, 0.05f}).box({0.1f, 2.0f, 0.1f});
    b.color(0.92f, 0.9f, 0.84f).place({0, 1.7f, 0}).box({1.4f, 1.4f, 0.05f});
    b.color(0.12f, 0.12f, 0.12f)
        .place({0, 1.7f, -0.03f}, {90, 0, 0})
        .cylinder(0.5f, 0.5f, 0.02f, 14);
    b.color(0.92f, 0.9f, 0.84f)
        .place({0, 1.7f, -0.04f}, {90, 0, 0})
        .cylinder(0.34f, 0.34f, 0.02f, 14);
    b.color(0.75f, 0.15f, 0.1f)
        .place({0, 1.7f, -0.05f}, {90, 0, 0})
        .cylinder(0.14f, 0.14f, 0.02f, 10);
    return b.build();
}

// The sniper's outcrop: a flat-topped sandstone block, 24 x 10 x 14, with layered ledges.
Mesh outcrop() {
    MeshBuilder b;
    b.color(0.66f, 0.5f, 0.34f).place({0, 5, 0}).box({24, 10, 14});
    b.color(0.6f, 0.45f, 0.3f).place({0, 2.5f, -0.5f}).box({26, 5, 15});
    b.color(0.72f, 0.56f, 0.38f).place({0, 7.5f, 0.4f}).box({24.6f, 0.8f, 14.4f});
    b.color(0.58f, 0.43f, 0.29f).place({-9, 11, 3}, {0, 20, 0}, {1, 0.6f, 1}).sphere(3.5f, 8, 5);
    b.color(0.62f, 0.47f, 0.32f)
        .place({9.5f, 10.8f, 3.5f}, {0, -15, 0}, {1, 0.55f, 1})
        .sphere(3.2f, 8, 5);
    return b.build();
}

}  // namespace

void addLevel5Meshes(MeshLibrary& lib) {
    lib.add("level5_desert", desert());
    lib.add("level5_sandbags", sandbags());
    lib.add("level5_target", rangeTarget());
    lib.add("level5_outcrop", outcrop());
}

}  // namespace art

// The command centre's own art: the dry plateau it stands on, its radio mast and its
// helipad. The plateau is flat where the compound stands and climbs to the ridge the sniper
// lies on; sandy ochre in the late afternoon, so the slate-blue uniforms stand out on it.
#include <algorithm>
#include <cmath>

#include "art/Art.h"
#include "art/MeshKit.h"
#include "platform/render/MeshLibrary.h"

namespace art {

using namespace platform;

namespace {

// Long low swells, flat within 60 m of the compound; the ground rises northwards (-Z) to
// the sniper's ridge 160 m away.
float plateauHeight(float x, float z) {
    float h = 1.6f * std::sin(x * 0.018f + 1.3f) * std::cos(z * 0.022f + 0.5f) +
              0.8f * std::sin(x * 0.051f + z * 0.037f + 0.4f);
    const float d = std::sqrt(x * x + z * z);
    const float flat = std::clamp((d - 60.0f) / 50.0f, 0.0f, 1.0f);
    const float ridge = std::clamp((-z - 110.0f) / 60.0f, 0.0f, 1.0f);
    return h * flat + 9.0f * ridge * ridge;
}

// Large cells: far triangles cost a software rasteriser dearly.
Mesh plateau() {
    return meshkit::heightField(440, 22, plateauHeight, [](glm::vec3 p) {
        const float patch = 0.5f + 0.5f * std::sin(p.x * 0.11f) * std::cos(p.z * 0.09f);
        const float t = std::clamp(p.y / 6.0f, 0.0f, 1.0f);
        return glm::vec3(0.62f - 0.08f * t + 0.05f * patch, 0.52f - 0.04f * t + 0.03f * patch,
                         0.36f - 0.02f * t);
    });
}

// A lattice radio mast, 22 m, with its dish and the red lamp on top. Few parts: four legs,
// cross bars every 4 m.
Mesh antenna() {
    MeshBuilder b;
    b.color(0.55f, 0.55f, 0.52f);
    const float h = 22;
    for (float x : {-0.7f, 0.7f})
        for (float z : {-0.7f, 0.7f}) b.place({x * 0.8f, h / 2, z * 0.8f}).box({0.14f, h, 0.14f});
    for (float y = 2; y < h; y += 4) {
        b.place({0, y, 0.56f}).box({1.2f, 0.1f, 0.1f});
        b.place({0, y, -0.56f}).box({1.2f, 0.1f, 0.1f});
        b.place({0.56f, y, 0}).box({0.1f, 0.1f, 1.2f});
        b.place({-0.56f, y, 0}).box({0.1f, 0.1f, 1.2f});
    }
    b.color(0.82f, 0.82f, 0.8f).place({0, 16, -0.9f}, {90, 0, 0}).cylinder(1.3f, 0.4f, 0.5f, 10);
    b.color(0.85f, 0.1f, 0.08f).place({0, h + 0.3f, 0}).sphere(0.3f, 6, 4);
    b.color(0.6f, 0.6f, 0.56f).place({0, h + 1.5f, 0}).box({0.08f, 3, 0.08f});
    return b.build();
}

// The helipad: a concrete disc 14 m across with a painted ring and "H", flat on the ground.
Mesh helipad() {
    MeshBuilder b;
    b.color(0.46f, 0.46f, 0.44f).place({0, 0.05f, 0}).cylinder(7, 7, 0.1f, 16);
    b.color(0.9f, 0.86f, 0.3f).place({0, 0.11f, 0}).cylinder(5.6f, 5.6f, 0.02f, 16);
    b.color(0.46f, 0.46f, 0.44f).place({0, 0.12f, 0}).cylinder(5.1f, 5.1f, 0.02f, 16);
    b.color(0.95f, 0.95f, 0.92f);
    b.place({-1.4f, 0.14f, 0}).box({0.6f, 0.02f, 4.2f});
    b.place({1.4f, 0.14f, 0}).box({0.6f, 0.02f, 4.2f});
    b.place({0, 0.14f, 0}).box({2.2f, 0.02f, 0.6f});
    return b.build();
}

}  // namespace

void addLevel7Meshes(MeshLibrary& lib) {
    lib.add("level7_terrain", plateau());
    lib.add("level7_antenna", antenna());
    lib.add("level7_helipad", helipad());
}

}  // namespace art

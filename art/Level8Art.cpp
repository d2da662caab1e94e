// The eighth mission's place: the north edge of a farming village on a flat field, and the
// low grassy hill north of it where the sniper lies (north is -Z). The hill is one smooth
// mound with a small flat top, so the dog's attack path can climb straight up its south face;
// scenes/Level8.json gives the dog's waypoints the heights of level8HillHeight below.
#include <algorithm>
#include <cmath>

#include "art/Art.h"
#include "art/MeshKit.h"
#include "platform/render/MeshLibrary.h"

namespace art {

using namespace platform;

namespace {

// The hide-out hill: 15 m high, flat within 8 m of its top at (0, -150), down to the field
// 60 m out. Keep in step with the dog path's heights in the scene.
float level8HillHeight(float x, float z) {
    const float d = std::sqrt(x * x + (z + 150) * (z + 150));
    const float t = std::clamp((d - 8.0f) / 52.0f, 0.0f, 1.0f);
    return 15.0f * (1.0f - t * t * (3.0f - 2.0f * t));
}

// Far from the field and the hill the land rolls a little.
float level8Height(float x, float z) {
    const float roll = 1.6f * std::sin(x * 0.024f + 0.3f) * std::cos(z * 0.019f + 1.1f) +
                       0.8f * std::sin(x * 0.051f - z * 0.037f);
    const float fromField = std::sqrt(x * x + (z - 5) * (z - 5));
    const float flat = std::clamp((fromField - 85.0f) / 60.0f, 0.0f, 1.0f);
    const float hill = level8HillHeight(x, z);
    return std::max(hill, roll * flat * (hill > 0.01f ? 0.0f : 1.0f));
}

// 10 m cells: fine enough for the hill's face, cheap far away.
Mesh terrain() {
    return meshkit::heightField(420, 42, level8Height, [](glm::vec3 p) {
        // Late-summer grass: straw on the hill and the field's edges, greener by the village.
        const float dry = std::clamp(p.y / 12.0f, 0.0f, 1.0f);
        const float patch = 0.5f + 0.5f * std::sin(p.x * 0.11f) * std::cos(p.z * 0.13f);
        return glm::vec3(0.42f + 0.12f * dry + 0.04f * patch, 0.46f + 0.04f * dry,
                         0.24f + 0.02f * patch);
    });
}

// A farmhouse of 7 x 6 m: whitewashed walls, a tiled roof pitched along X, a door and two
// windows on each long side.
Mesh house() {
    MeshBuilder b;
    const float w = 7, d = 6, h = 3.6f;
    b.color(0.86f, 0.82f, 0.72f).place({0, h / 2, 0}).box({w, h, d});
    const float slope = 30, half = d / 2 / std::cos(glm::radians(slope)) + 0.4f;
    const float rise = std::tan(glm::radians(slope)) * d / 4;
    b.color(0.62f, 0.3f, 0.2f);
    b.place({0, h + rise, d / 4}, {slope, 0, 0}).box({w + 0.6f, 0.2f, half});
    b.place({0, h + rise, -d / 4}, {-slope, 0, 0}).box({w + 0.6f, 0.2f, half});
    // The gables under the roof.
    b.color(0.8f, 0.76f, 0.66f).place({0, 0, 0});
    for (float x : {-w / 2, w / 2}) {
        b.triangle({x, h, -d / 2}, {x, h, d / 2}, {x, h + 2 * rise, 0});
        b.triangle({x, h, d / 2}, {x, h, -d / 2}, {x, h + 2 * rise, 0});
    }
    b.color(0.36f, 0.24f, 0.14f).place({-1.6f, 1.05f, -d / 2 - 0.03f}).box({1.0f, 2.1f, 0.08f});
    b.color(0.2f, 0.22f, 0.24f);
    for (float z : {-d / 2 - 0.03f, d / 2 + 0.03f})
        for (float x : {0.6f, 2.3f}) b.place({x, 2.0f, z}).box({0.9f, 0.9f, 0.08f});
    return b.build();
}

// A dry-stone field wall, 6 m long and shoulder high: the cover the assault party fights
// from. A man firing from behind it shows his head and shoulders.
Mesh fieldWall() {
    MeshBuilder b;
    b.color(0.56f, 0.53f, 0.47f).place({0, 0.8f, 0}).box({6, 1.6f, 0.6f});
    b.color(0.48f, 0.46f, 0.41f);
    for (float x : {-2.2f, -0.4f, 1.5f}) b.place({x, 1.66f, 0.02f}).box({1.3f, 0.14f, 0.5f});
    return b.build();
}

// A round haystack, 3 m across.
Mesh haystack() {
    MeshBuilder b;
    b.color(0.6f, 0.5f, 0.28f).place({0, 0.9f, 0}).cylinder(1.5f, 1.35f, 1.8f, 12);
    b.color(0.55f, 0.46f, 0.26f).place({0, 2.35f, 0}).cylinder(1.35f, 0.0f, 1.1f, 12, false);
    return b.build();
}

// A farm cart on two wheels, shafts to the south.
Mesh cart() {
    MeshBuilder b;
    b.color(0.5f, 0.36f, 0.22f).place({0, 1.0f, 0}).box({1.8f, 0.5f, 3.0f});
    b.color(0.42f, 0.3f, 0.18f);
    for (float x : {-0.6f, 0.6f}) b.place({x, 0.85f, 2.3f}).box({0.1f, 0.1f, 1.8f});
    b.color(0.3f, 0.22f, 0.14f);
    for (float x : {-1.0f, 1.0f})
        b.place({x, 0.6f, 0.2f}, {0, 0, 90}).cylinder(0.6f, 0.6f, 0.12f, 12);
    return b.build();
}

// A wooden fence panel, 4 m, for the village's yards.
Mesh fence() {
    MeshBuilder b;
    b.color(0.45f, 0.34f, 0.22f);
    for (float x : {-1.9f, 0.0f, 1.9f}) b.place({x, 0.55f, 0}).box({0.12f, 1.1f, 0.12f});
    for (float y : {0.4f, 0.9f}) b.place({0, y, 0}).box({4.0f, 0.1f, 0.05f});
    return b.build();
}

}  // namespace

void addLevel8Meshes(MeshLibrary& lib) {
    lib.add("level8_terrain", terrain());
    lib.add("level8_house", house());
    lib.add("level8_wall", fieldWall());
    lib.add("level8_haystack", haystack());
    lib.add("level8_cart", cart());
    lib.add("level8_fence", fence());
}

}  // namespace art

// The border post of the prisoner rescue: a dry highland valley running south to the border
// between mountains, the border fence across it, the cell block the prisoner is held in and
// the marker that spins over it. Sizes in metres; north is -Z, where the sniper lies.
#include <algorithm>
#include <cmath>

#include "art/Art.h"
#include "art/MeshKit.h"
#include "platform/render/MeshLibrary.h"

namespace art {

using namespace platform;

namespace {

using meshkit::smooth;

// The valley floor is level round the post and along the border road (x = 10, running
// south); the land climbs to mountains past the border and on both flanks, and to the
// ridge behind the sniper.
float valleyHeight(float x, float z) {
    float h = 2.4f * std::sin(x * 0.019f + 0.4f) * std::cos(z * 0.016f - 0.9f) +
              1.2f * std::sin(x * 0.043f - z * 0.029f + 2.3f);
    // Mountains south of the border and on the flanks.
    h += 70.0f * smooth(130, 390, z) * (0.75f + 0.25f * std::sin(x * 0.031f));
    h += 45.0f * smooth(110, 330, std::abs(x)) * (0.8f + 0.2f * std::cos(z * 0.027f));
    // The ridge behind the sniper.
    h += 28.0f * smooth(-185, -290, z);
    // Flat: the post, and a corridor along the road (wider as the valley opens).
    const float post = std::max(std::abs(x) - 75.0f, std::max(-z - 80.0f, z - 75.0f));
    const float road = z > 30 ? std::abs(x - 10.0f) - 22.0f : 1e9f;
    const float clear = std::min(post, road);
    return h * smooth(0, 45, clear);
}

// 780 m in 39 m cells: the software rasteriser pays for every far triangle.
Mesh valley() {
    return meshkit::heightField(780, 20, valleyHeight, [](glm::vec3 p) {
        // Dry grass on the floor, bare brown rock on the slopes, snow on the tops.
        const float rock = smooth(6, 30, p.y);
        const float snow = smooth(48, 62, p.y);
        const float patch = 0.5f + 0.5f * std::sin(p.x * 0.11f) * std::cos(p.z * 0.13f);
        glm::vec3 c = glm::mix(glm::vec3(0.56f + 0.05f * patch, 0.5f + 0.04f * patch, 0.3f),
                               glm::vec3(0.47f, 0.4f, 0.33f), rock);
        return glm::mix(c, glm::vec3(0.9f, 0.9f, 0.92f), snow);
    });
}

// The border fence: concrete posts every 6 m with four strands and a top strand of wire,
// along X and centred on the origin. It stops no bullet, so it needs no collider.
Mesh borderFence(float length) {
    MeshBuilder b;
    b.color(0.62f, 0.6f, 0.56f);
    for (float x = -length / 2; x <= length / 2 + 0.01f; x += 6)
        b.place({x, 1.4f, 0}).box({0.18f, 2.8f, 0.18f});
    b.color(0.3f, 0.3f, 0.3f);
    for (float y : {0.5f, 1.1f, 1.7f, 2.3f, 2.75f}) b.place({0, y, 0}).box({length, 0.05f, 0.05f});
    return b.build();
}

// The cell block: the cell (4 x 4, origin at its floor's centre, its barred front at
// z = -2 left open for the bars and the door the scene places) and the guard room east of
// it, under one flat roof.
Mesh cellBlock() {
    MeshBuilder b;
    const float h = 2.6f;
    b.color(0.7f, 0.67f, 0.6f);
    b.place({3, h / 2, 2.15f}).box({10.6f, h, 0.3f});      // back wall
    b.place({-2.15f, h / 2, 0}).box({0.3f, h, 4.6f});      // west wall
    b.place({2.15f, h / 2, 0}).box({0.3f, h, 4.0f});       // the wall between cell and room
    b.place({8.15f, h / 2, 0}).box({0.3f, h, 4.6f});       // east wall
    b.place({5.15f, h / 2, -2.15f}).box({6.3f, h, 0.3f});  // the guard room's front
    b.color(0.55f, 0.53f, 0.49f).place({3, h + 0.15f, 0}).box({10.9f, 0.3f, 4.9f});  // roof
    b.color(0.45f, 0.43f, 0.4f).place({3, 0.15f, 0}).box({10.9f, 0.3f, 4.9f});
    b.color(0.3f, 0.22f, 0.15f).place({6.6f, 1.05f, -2.32f}).box({1.0f, 2.1f, 0.06f});  // door
    b.color(0.16f, 0.18f, 0.2f).place({4.0f, 1.5f, -2.32f}).box({1.2f, 0.8f, 0.06f});   // window
    // A red band under the roof: the block reads as the one to watch.
    b.color(0.62f, 0.18f, 0.12f).place({3, h - 0.2f, -2.33f}).box({10.6f, 0.25f, 0.04f});
    return b.build();
}

// The marker over the cell: a diamond frame with inward ticks, flat in the XY plane so that
// it spins about its forward axis; thick enough to show edge-on.
Mesh marker() {
    MeshBuilder b;
    b.color(1.0f, 0.78f, 0.15f);
    const float side = 0.2f;
    for (int i = 0; i < 4; ++i) {
        const float a = 45.0f + 90.0f * static_cast<float>(i);
        const glm::vec3 dir{std::cos(glm::radians(a)), std::sin(glm::radians(a)), 0};
        b.place(dir * (side / 2), {0, 0, a + 90}).box({side + 0.035f, 0.035f, 0.04f});
        b.place(dir * (side / 2 - 0.05f), {0, 0, a}).box({0.07f, 0.028f, 0.04f});  // tick
    }
    return b.build();
}

// The boom across the border road: red and white, on a post.
Mesh boomGate() {
    MeshBuilder b;
    b.color(0.5f, 0.48f, 0.44f).place({0, 0.6f, 0}).box({0.4f, 1.2f, 0.4f});
    for (int i = 0; i < 6; ++i) {
        if (i % 2)
            b.color(0.92f, 0.9f, 0.86f);
        else
            b.color(0.78f, 0.12f, 0.1f);
        b.place({0.4f + 1.0f * static_cast<float>(i) + 0.5f, 1.05f, 0}).box({1.0f, 0.14f, 0.14f});
    }
    return b.build();
}

}  // namespace

void addLevel9Meshes(MeshLibrary& lib) {
    lib.add("level9_valley", valley());
    lib.add("level9_fence", borderFence(300));
    lib.add("level9_cellblock", cellBlock());
    lib.add("level9_marker", marker());
    lib.add("level9_boom", boomGate());
}

}  // namespace art

// The cadets' parade ground: a border barracks on dry steppe under a cool morning sky. The
// land is flat round the base, rises to the ridge the sniper lies on in the north (-Z) and to
// bare mountains on the border in the south. The meshes, origin at the middle of the base,
// facing -Z unless noted:
//   level4_terrain   the land, 640 m square
//   level4_parade    the paved square with its painted drill lines, 50 x 34 m, on its origin
//   level4_barracks  a long hut with a pitched roof, 24 x 9 m, its doors on the -Z face
//   level4_hq        the two-storey headquarters with its porch
//   level4_gate      the barracks gate: two posts, the beam over the road and the sign
//   level4_flagpole  the pole, its plinth and the flag
//   level4_sandbags  a low bend of sandbags, 3 m across, 0.9 m high
// Few triangles each: the software renderer draws the whole base in one view.
#include <algorithm>
#include <cmath>

#include "art/Art.h"
#include "art/MeshKit.h"
#include "platform/render/MeshLibrary.h"

namespace art {

using namespace platform;

namespace {

using meshkit::smooth;

// Metres above the base's level ground: flat within ~90 m of the square, the sniper's ridge
// about 185 m north, the border range beyond 170 m south, low swells east and west.
float steppeHeight(float x, float z) {
    const float swell = 1.6f * std::sin(x * 0.018f + 0.4f) * std::cos(z * 0.022f + 1.1f) +
                        0.7f * std::sin(x * 0.051f - z * 0.037f);
    const float d = std::sqrt(x * x + z * z);
    float h = swell * smooth(80, 150, d);
    const float rz = (z + 190) / 30;
    h += 17.0f * std::exp(-rz * rz) * (1 - smooth(90, 200, std::abs(x)) * 0.6f);
    h += 55.0f * smooth(170, 300, z) * (0.75f + 0.25f * std::sin(x * 0.021f + 0.6f)) +
         14.0f * smooth(200, 320, z) * std::sin(x * 0.057f);
    h += 10.0f * smooth(140, 300, std::abs(x)) * (0.6f + 0.4f * std::cos(z * 0.015f));
    return h;
}

// 640 m in 20 m cells: far triangles cost the rasteriser more than they give.
Mesh terrain() {
    return meshkit::heightField(640, 32, steppeHeight, [](glm::vec3 p) {
        // Dry grass on the flat, bare rust-brown rock up the slopes, a little snow on the
        // highest tops of the border range.
        const float rock = smooth(8, 30, p.y);
        const float snow = smooth(52, 66, p.y);
        const float patch = 0.5f + 0.5f * std::sin(p.x * 0.09f) * std::cos(p.z * 0.07f);
        float r = 0.56f + 0.05f * patch, g = 0.52f + 0.04f * patch, bl = 0.33f;
        r += (0.5f - r) * rock, g += (0.42f - g) * rock, bl += (0.34f - bl) * rock;
        r += (0.9f - r) * snow, g += (0.9f - g) * snow, bl += (0.92f - bl) * snow;
        return glm::vec3(r, g, bl);
    });
}

Mesh parade() {
    MeshBuilder b;
    b.color(0.5f, 0.5f, 0.48f).place({0, 0.02f, 0}).box({50, 0.04f, 34});
    b.color(0.9f, 0.88f, 0.8f);
    // The border line, the formation's line and the marks the cadets stand on.
    for (float z : {-16.2f, 16.2f}) b.place({0, 0.05f, z}).box({49, 0.02f, 0.25f});
    for (float x : {-24.2f, 24.2f}) b.place({x, 0.05f, 0}).box({0.25f, 0.02f, 32});
    b.place({-5, 0.05f, 5.4f}).box({16, 0.02f, 0.2f});
    for (int i = 0; i < 5; ++i)
        b.place({-16 + 3.0f * static_cast<float>(i) + 2, 0.05f, 4.2f}).box({0.6f, 0.02f, 0.6f});
    // The instructor's circle, a square of paint.
    b.place({-5, 0.05f, -3}).box({1.4f, 0.02f, 1.4f});
    return b.build();
}

Mesh barracks() {
    MeshBuilder b;
    const float w = 24, h = 3.6f, d = 9;
    b.color(0.7f, 0.66f, 0.56f).place({0, h / 2, 0}).box({w, h, d});
    b.color(0.45f, 0.42f, 0.38f).place({0, 0.25f, 0}).box({w + 0.3f, 0.5f, d + 0.3f});
    // The pitched roof: two sloping slabs of corrugated iron meeting on the ridge.
    const float slope = glm::degrees(std::atan2(1.8f, d / 2));
    const float slab = std::sqrt(1.8f * 1.8f + d * d / 4) + 0.4f;
    b.color(0.46f, 0.24f, 0.18f);
    // Each slab turned so its inner edge rises to the ridge (turned the other way they made a
    // V that showed its underside to the sniper).
    b.place({0, h + 0.9f, -d / 4}, {-slope, 0, 0}).box({w + 0.8f, 0.15f, slab});
    b.place({0, h + 0.9f, d / 4}, {slope, 0, 0}).box({w + 0.8f, 0.15f, slab});
    b.color(0.68f, 0.64f, 0.54f);  // the gable ends
    for (float x : {-w / 2, w / 2})
        b.place({x, h, 0})
            .triangle({0, 0, -d / 2}, {0, 1.8f, 0}, {0, 0, d / 2})
            .triangle({0, 0, d / 2}, {0, 1.8f, 0}, {0, 0, -d / 2});
    b.color(0.2f, 0.22f, 0.25f);
    for (int i = 0; i < 7; ++i) {
        const float x = -w / 2 + 1.7f + 3.45f * static_cast<float>(i);
        b.place({x, 2.1f, -d / 2 - 0.03f}).box({1.2f, 1.1f, 0.08f});
        b.place({x, 2.1f, d / 2 + 0.03f}).box({1.2f, 1.1f, 0.08f});
    }
    b.color(0.3f, 0.2f, 0.12f);
    for (float x : {-6.0f, 6.0f}) b.place({x, 1.1f, -d / 2 - 0.04f}).box({1.3f, 2.2f, 0.1f});
    return b.build();
}

Mesh headquarters() {
    MeshBuilder b;
    const float w = 14, h = 7.4f, d = 10;
    b.color(0.74f, 0.7f, 0.62f).place({0, h / 2, 0}).box({w, h, d});
    b.color(0.58f, 0.55f, 0.5f).place({0, h + 0.25f, 0}).box({w + 0.3f, 0.5f, d + 0.3f});
    b.color(0.2f, 0.22f, 0.25f);
    for (int f = 0; f < 2; ++f)
        for (int i = 0; i < 4; ++i) {
            const float x = -w / 2 + 1.75f + 3.5f * static_cast<float>(i);
            b.place({x, 1.9f + 3.5f * static_cast<float>(f), -d / 2 - 0.03f})
                .box({1.3f, 1.4f, 0.08f});
        }
    // The porch over the door: a slab on two columns.
    b.color(0.62f, 0.6f, 0.56f).place({0, 3.0f, -d / 2 - 1.2f}).box({4.4f, 0.25f, 2.6f});
    for (float x : {-1.9f, 1.9f}) b.place({x, 1.45f, -d / 2 - 2.3f}).box({0.3f, 2.9f, 0.3f});
    b.color(0.3f, 0.2f, 0.12f).place({0, 1.2f, -d / 2 - 0.04f}).box({1.6f, 2.4f, 0.1f});
    return b.build();
}

Mesh gate() {
    MeshBuilder b;
    b.color(0.5f, 0.48f, 0.42f);
    for (float x : {-4.6f, 4.6f}) b.place({x, 2.0f, 0}).box({0.8f, 4.0f, 0.8f});
    b.color(0.28f, 0.3f, 0.24f).place({0, 4.2f, 0}).box({10.2f, 0.5f, 0.5f});
    // The sign on the beam, and the red-and-white barrier pole, raised.
    b.color(0.16f, 0.3f, 0.2f).place({0, 5.0f, 0}).box({4.2f, 1.1f, 0.12f});
    b.color(0.92f, 0.9f, 0.84f).place({0, 5.0f, -0.07f}).box({3.4f, 0.16f, 0.04f});
    b.color(0.75f, 0.15f, 0.12f).place({-3.9f, 2.6f, -0.6f}, {0, 0, 75}).box({0.16f, 5.0f, 0.16f});
    return b.build();
}

Mesh flagpole() {
    MeshBuilder b;
    b.color(0.55f, 0.53f, 0.5f).place({0, 0.3f, 0}).box({1.6f, 0.6f, 1.6f});
    b.color(0.78f, 0.78f, 0.76f).place({0, 6.3f, 0}).cylinder(0.08f, 0.05f, 11.4f, 8);
    b.color(0.62f, 0.14f, 0.12f).place({1.2f, 10.9f, 0}).box({2.3f, 0.75f, 0.04f});
    b.color(0.2f, 0.42f, 0.24f).place({1.2f, 10.15f, 0}).box({2.3f, 0.75f, 0.04f});
    return b.build();
}

Mesh sandbags() {
    MeshBuilder b;
    for (int layer = 0; layer < 3; ++layer) {
        const float y = 0.15f + 0.3f * static_cast<float>(layer);
        const float shade = 0.04f * static_cast<float>(layer % 2);
        b.color(0.6f + shade, 0.54f + shade, 0.4f);
        for (int i = 0; i < 5; ++i) {
            const float t = static_cast<float>(i) - 2 + 0.5f * static_cast<float>(layer % 2);
            if (t > 2.2f) continue;
            const float x = t * 0.62f, z = 0.06f * t * t;  // a shallow bend round the post
            b.place({x, y, z}, {0, -t * 6, 0}).box({0.6f, 0.28f, 0.42f});
        }
    }
    return b.build();
}

}  // namespace

void addLevel4Meshes(MeshLibrary& lib) {
    lib.add("level4_terrain", terrain());
    lib.add("level4_parade", parade());
    lib.add("level4_barracks", barracks());
    lib.add("level4_hq", headquarters());
    lib.add("level4_gate", gate());
    lib.add("level4_flagpole", flagpole());
    lib.add("level4_sandbags", sandbags());
}

}  // namespace art

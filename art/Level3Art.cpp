// The occupied village of the third mission: dry hills round a village square, flat-roofed
// mud-brick houses with parapets (a man can stand on every roof), an outside stair up one
// house, courtyard walls, a sandbag post, the well, a market stall and the siren's pole.
// Warm earth colours under a low evening sun, so the slate-blue uniforms and the villagers'
// pale shirts read against them through the scope.
#include <algorithm>
#include <cmath>

#include "art/Art.h"
#include "art/MeshKit.h"
#include "platform/render/MeshLibrary.h"

namespace art {

using namespace platform;

namespace {

// Low hills, level within 50 m of the square (z = 0), rising to the sniper's ridge in the
// north (-Z) and falling away south.
float landHeight(float x, float z) {
    const float waves = 2.6f * std::sin(x * 0.024f + 0.3f) * std::cos(z * 0.019f + 1.1f) +
                        1.2f * std::sin(x * 0.051f - z * 0.037f + 0.6f) +
                        0.5f * std::cos(x * 0.097f + z * 0.083f);
    const float d = std::sqrt(x * x + z * z);
    const float flat = std::clamp((d - 50.0f) / 50.0f, 0.0f, 1.0f);
    const float ridge = 14.0f * std::clamp((-z - 110.0f) / 60.0f, 0.0f, 1.0f);
    return (waves + 2.0f) * flat + ridge * std::clamp(1.0f - std::abs(x) / 160.0f, 0.0f, 1.0f);
}

// Long waves: few, large far triangles for the software renderer.
Mesh land() {
    return meshkit::heightField(
        440, 24, landHeight,
        [](glm::vec3 p) {
            const float t = std::clamp(p.y / 8.0f, 0.0f, 1.0f);
            const float patch = 0.5f + 0.5f * std::sin(p.x * 0.11f) * std::cos(p.z * 0.09f);
            // Dry grass on the hills, trodden earth round the village.
            return glm::vec3(0.5f - 0.08f * t + 0.04f * patch, 0.44f + 0.02f * t,
                             0.3f - 0.04f * t + 0.02f * patch);
        },
        -0.02f);
}

// A flat-roofed house of w x h x d: mud walls, a parapet round the roof (0.7 m above it),
// small dark windows, a wooden door and roof beams sticking out under the parapet.
Mesh house(float w, float h, float d) {
    MeshBuilder b;
    b.color(0.7f, 0.56f, 0.4f).place({0, h / 2, 0}).box({w, h, d});
    b.color(0.62f, 0.49f, 0.35f);
    const float t = 0.3f, ph = 0.7f;  // parapet thickness and height
    b.place({0, h + ph / 2, d / 2 - t / 2}).box({w, ph, t});
    b.place({0, h + ph / 2, -d / 2 + t / 2}).box({w, ph, t});
    b.place({w / 2 - t / 2, h + ph / 2, 0}).box({t, ph, d - 2 * t});
    b.place({-w / 2 + t / 2, h + ph / 2, 0}).box({t, ph, d - 2 * t});
    b.color(0.55f, 0.43f, 0.3f).place({0, 0.25f, 0}).box({w + 0.15f, 0.5f, d + 0.15f});
    b.color(0.4f, 0.28f, 0.17f);
    for (float x = -w / 2 + 1.0f; x < w / 2; x += 1.6f)  // beam ends on the long faces
        for (float s : {-1.0f, 1.0f})
            b.place({x, h - 0.35f, s * (d / 2 + 0.15f)}).box({0.16f, 0.16f, 0.3f});
    b.color(0.16f, 0.13f, 0.12f);
    const int floors = std::max(1, static_cast<int>(h / 3.2f));
    for (int f = 0; f < floors; ++f) {
        const float y = 1.9f + 3.0f * static_cast<float>(f);
        for (float x : {-w * 0.3f, w * 0.3f})
            for (float s : {-1.0f, 1.0f})
                b.place({x, y, s * (d / 2 + 0.02f)}).box({0.7f, 0.8f, 0.06f});
        b.place({w / 2 + 0.02f, y, 0}).box({0.06f, 0.8f, 0.7f});
        b.place({-w / 2 - 0.02f, y, 0}).box({0.06f, 0.8f, 0.7f});
    }
    b.color(0.36f, 0.24f, 0.14f).place({w * 0.12f, 1.05f, -d / 2 - 0.04f}).box({1.0f, 2.1f, 0.08f});
    b.place({-w * 0.12f, 1.05f, d / 2 + 0.04f}).box({1.0f, 2.1f, 0.08f});
    return b.build();
}

// An outside stair 1.2 m wide, climbing 5 m over 7 m along +X from its foot at the origin,
// on a solid mud base.
Mesh stairs() {
    MeshBuilder b;
    const int steps = 14;
    const float run = 7.0f / steps, rise = 5.0f / steps;
    for (int i = 0; i < steps; ++i) {
        const float top = rise * static_cast<float>(i + 1);
        const float shade = i % 2 ? 0.03f : 0.0f;
        b.color(0.66f - shade, 0.52f - shade, 0.37f - shade)
            .place({run * (static_cast<float>(i) + 0.5f), top / 2, 0})
            .box({run, top, 1.2f});
    }
    return b.build();
}

// A courtyard wall 4 m long, 2.2 m high, with a rounded coping.
Mesh courtyardWall() {
    MeshBuilder b;
    b.color(0.68f, 0.54f, 0.39f).place({0, 1.1f, 0}).box({4, 2.2f, 0.45f});
    b.color(0.6f, 0.47f, 0.33f).place({0, 2.22f, 0}).box({4.05f, 0.12f, 0.55f});
    return b.build();
}

// A sandbag post 3.2 m long and 1.0 m high, three staggered courses.
Mesh sandbags() {
    MeshBuilder b;
    meshkit::SackWall w;
    w.firstY = 0.17f, w.rise = 0.33f;
    w.perCourse = 7, w.firstX = -1.4f, w.pitch = 0.46f, w.shift = 0.2f, w.maxX = 1.45f;
    w.colour = {0.58f, 0.53f, 0.4f}, w.sack = {0.44f, 0.48f, 0.58f}, w.squash = 0.7f;
    meshkit::sackWall(b, w);
    return b.build();
}

// The village well: a round stone kerb 0.9 m high with a wooden frame and a bucket.
Mesh well() {
    MeshBuilder b;
    b.color(0.55f, 0.52f, 0.48f).place({0, 0.45f, 0}).cylinder(1.1f, 1.1f, 0.9f, 14);
    b.color(0.12f, 0.12f, 0.14f).place({0, 0.91f, 0}).cylinder(0.85f, 0.85f, 0.02f, 14);
    b.color(0.4f, 0.28f, 0.17f);
    for (float x : {-0.95f, 0.95f}) b.place({x, 1.5f, 0}).box({0.12f, 1.2f, 0.12f});
    b.place({0, 2.1f, 0}).box({2.1f, 0.12f, 0.12f});
    b.color(0.32f, 0.3f, 0.28f).place({0.2f, 1.4f, 0}).cylinder(0.16f, 0.2f, 0.3f, 8);
    return b.build();
}

// A market stall: a plank counter under a striped cloth awning on four poles.
Mesh stall() {
    MeshBuilder b;
    b.color(0.42f, 0.3f, 0.18f);
    for (float x : {-1.3f, 1.3f})
        for (float z : {-0.8f, 0.8f}) b.place({x, 1.1f, z}).box({0.1f, 2.2f, 0.1f});
    b.color(0.5f, 0.37f, 0.22f).place({0, 0.85f, -0.5f}).box({2.6f, 0.1f, 0.7f});
    b.place({0, 0.45f, -0.5f}).box({2.5f, 0.8f, 0.06f});
    for (int i = 0; i < 4; ++i) {
        const bool red = i % 2 == 0;
        b.color(red ? 0.62f : 0.86f, red ? 0.2f : 0.8f, red ? 0.16f : 0.66f)
            .place({-0.975f + 0.65f * static_cast<float>(i), 2.25f, 0}, {8, 0, 0})
            .box({0.65f, 0.06f, 1.9f});
    }
    b.color(0.7f, 0.5f, 0.2f).place({-0.6f, 1.0f, -0.5f}).box({0.5f, 0.25f, 0.4f});
    b.color(0.45f, 0.55f, 0.25f).place({0.5f, 1.0f, -0.5f}).box({0.6f, 0.25f, 0.4f});
    return b.build();
}

// The siren on its pole: a 6 m mast with two loudspeaker horns.
Mesh sirenPole() {
    MeshBuilder b;
    b.color(0.3f, 0.3f, 0.32f).place({0, 3, 0}).cylinder(0.08f, 0.06f, 6, 6);
    b.color(0.75f, 0.72f, 0.6f);
    b.place({0, 5.7f, -0.25f}, {90, 0, 0}).cylinder(0.08f, 0.3f, 0.5f, 8);
    b.place({0, 5.7f, 0.25f}, {-90, 0, 0}).cylinder(0.08f, 0.3f, 0.5f, 8);
    return b.build();
}

}  // namespace

void addLevel3Meshes(MeshLibrary& lib) {
    lib.add("level3_land", land());
    lib.add("level3_house", house(8, 5, 8));
    lib.add("level3_house_tall", house(7, 8, 7));
    lib.add("level3_stairs", stairs());
    lib.add("level3_wall", courtyardWall());
    lib.add("level3_sandbags", sandbags());
    lib.add("level3_well", well());
    lib.add("level3_stall", stall());
    lib.add("level3_siren", sirenPole());
}

}  // namespace art

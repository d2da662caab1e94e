// The convoy valley: the land of the second mission and the few things built for it.
//   level2_valley     the valley: a flat floor along the road (x), the hide-out's slope rising
//                     north (-z) to a ridge, a lower slope to the south. Both sides are
//                     hollow, so the line from the hide-out down to the road stays clear.
//   level2_roadwall   a dry-stone parapet 1 m high along the road's north shoulder, in one
//                     piece from x -90 to +90 about its origin (with a gap the scene leaves
//                     for the checkpoint by placing two of them).
//   level2_sandbags   a curved sandbag emplacement, 3 m wide and 0.86 m high, open to +z.
//   level2_hut        the checkpoint's guard hut, 3 x 3 m with a lean-to roof.
//   level2_barrier    the checkpoint's boom, raised, on its post.
//   level2_tanker     the fuel truck: cab, chassis, a round tank and six wheels, facing -z.
#include <algorithm>
#include <cmath>

#include "art/Art.h"
#include "art/MeshKit.h"
#include "platform/render/MeshLibrary.h"

namespace art {

using namespace platform;

namespace {

constexpr float kFloorHalf = 40;  // the flat floor either side of the road

float level2Height(float x, float z) {
    float h = 0;
    if (z < -kFloorHalf) {
        const float t = (-kFloorHalf - z) / 200.0f;
        h = t <= 1 ? 36 * t * t : 36 + 24 * (t - 1);
    } else if (z > kFloorHalf) {
        const float s = (z - kFloorHalf) / 180.0f;
        h = s <= 1 ? 30 * s * s : 30 + 18 * (s - 1);
    }
    // Folds and knolls on the slopes; none on the floor, where the road and the men are.
    const float rough = std::clamp((std::abs(z) - kFloorHalf) / 60.0f, 0.0f, 1.0f);
    h += rough * (1.2f * std::sin(x * 0.031f + 0.4f) * std::cos(z * 0.027f - 1.1f) +
                  0.6f * std::sin(x * 0.083f - z * 0.051f + 2.3f));
    return h - 0.03f;  // the floor just under the road and the ground plane
}

Mesh valley() {
    return meshkit::heightField(1000, 32, level2Height, [](glm::vec3 p) {
        // Meadow on the floor, grass darkening up the slopes into scrub, bare earth on the
        // ridge; broad patches of field and heath so the slopes read at a distance.
        const float up = std::clamp(p.y / 40.0f, 0.0f, 1.0f);
        const float patch =
            0.5f + 0.5f * std::sin(p.x * 0.047f + 0.8f) * std::cos(p.z * 0.061f - 0.3f);
        const float earth = std::clamp((p.y - 30.0f) / 20.0f, 0.0f, 1.0f);
        const glm::vec3 meadow(0.4f, 0.46f, 0.25f), scrub(0.3f, 0.36f, 0.2f),
            heath(0.42f, 0.4f, 0.26f), bare(0.5f, 0.44f, 0.33f);
        glm::vec3 c = glm::mix(meadow, scrub, up);
        c = glm::mix(c, heath, 0.45f * patch * up);
        c = glm::mix(c, bare, earth * 0.6f);
        return c * (0.92f + 0.1f * patch);
    });
}

Mesh roadWall() {
    MeshBuilder b;
    const float length = 180;
    // Stones of a few shades in a running course; long blocks keep the triangle count low.
    const float stone = 6;
    const int n = static_cast<int>(length / stone);
    for (int i = 0; i < n; ++i) {
        const float x = -length / 2 + (static_cast<float>(i) + 0.5f) * stone;
        const float shade = 0.5f + 0.06f * static_cast<float>((i * 7) % 3);
        b.color(shade, shade - 0.03f, shade - 0.08f)
            .place({x, 0.45f, 0})
            .box({stone - 0.1f, 0.9f, 0.7f});
    }
    b.color(0.62f, 0.59f, 0.53f).place({0, 0.97f, 0}).box({length, 0.14f, 0.78f});  // coping
    return b.build();
}

Mesh sandbags() {
    MeshBuilder b;
    // Three courses of sacks along a shallow arc, its hollow towards +z, each course laid
    // half a sack along from the one below.
    for (int course = 0; course < 3; ++course) {
        const float y = 0.14f + 0.29f * static_cast<float>(course);
        const int sacks = course == 2 ? 4 : 5;
        for (int i = 0; i < sacks; ++i) {
            const float u =
                (static_cast<float>(i) + (course == 1 ? 0.5f : 0.0f) - (sacks - 1) / 2.0f) * 0.6f;
            const float z = 0.1f * u * u;
            const float shade = 0.5f + 0.05f * static_cast<float>((i * 3 + course) % 3);
            b.color(shade, shade - 0.05f, shade - 0.17f)
                .place({u, y, z}, {0, -glm::degrees(std::atan(0.2f * u)), 0})
                .box({0.58f, 0.28f, 0.42f});
        }
    }
    return b.build();
}

Mesh hut() {
    MeshBuilder b;
    b.color(0.6f, 0.56f, 0.46f).place({0, 1.3f, 0}).box({3, 2.6f, 3});
    b.color(0.34f, 0.3f, 0.26f).place({0, 2.75f, 0.1f}, {-8, 0, 0}).box({3.6f, 0.12f, 3.8f});
    b.color(0.2f, 0.22f, 0.25f).place({0, 1.6f, -1.52f}).box({1.4f, 0.8f, 0.05f});     // window
    b.color(0.32f, 0.22f, 0.14f).place({0.9f, 1.0f, 1.52f}).box({0.9f, 2.0f, 0.05f});  // door
    return b.build();
}

Mesh barrier() {
    MeshBuilder b;
    b.color(0.3f, 0.3f, 0.3f).place({0, 0.6f, 0}).box({0.3f, 1.2f, 0.3f});
    // The boom stands raised, leaning back over its post, striped red and white.
    for (int i = 0; i < 6; ++i) {
        const float t = 0.5f + static_cast<float>(i);
        const float red = i % 2 == 0 ? 1.0f : 0.0f;
        b.color(0.85f, 0.85f - 0.65f * red, 0.82f - 0.65f * red)
            .place(
                {0, 1.25f + t * std::cos(glm::radians(15.0f)), -t * std::sin(glm::radians(15.0f))},
                {-15, 0, 0})
            .box({0.14f, 1.0f, 0.14f});
    }
    return b.build();
}

Mesh tanker() {
    MeshBuilder b;
    b.color(0.22f, 0.22f, 0.2f).place({0, 0.8f, 0.3f}).box({2.2f, 0.35f, 7.4f});    // chassis
    b.color(0.36f, 0.4f, 0.28f).place({0, 1.75f, -2.7f}).box({2.3f, 1.9f, 1.8f});   // cab
    b.color(0.2f, 0.24f, 0.28f).place({0, 2.1f, -3.62f}).box({2.0f, 0.7f, 0.05f});  // windscreen
    b.color(0.7f, 0.66f, 0.56f).place({0, 2.05f, 1.2f}, {90, 0, 0}).cylinder(1.1f, 1.1f, 5.2f, 14);
    b.color(0.6f, 0.14f, 0.1f)
        .place({0, 2.05f, 1.2f}, {90, 0, 0})
        .cylinder(1.12f, 1.12f, 0.3f, 14, false);
    b.color(0.12f, 0.12f, 0.12f);
    for (float z : {-2.6f, 1.2f, 2.6f})
        for (float x : {-1.05f, 1.05f})
            b.place({x, 0.5f, z}, {0, 0, 90}).cylinder(0.5f, 0.5f, 0.35f, 12);
    return b.build();
}

}  // namespace

void addLevel2Meshes(MeshLibrary& lib) {
    lib.add("level2_valley", valley());
    lib.add("level2_roadwall", roadWall());
    lib.add("level2_sandbags", sandbags());
    lib.add("level2_hut", hut());
    lib.add("level2_barrier", barrier());
    lib.add("level2_tanker", tanker());
}

}  // namespace art

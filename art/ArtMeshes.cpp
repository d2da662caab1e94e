// The low-poly art set, built from boxes, cylinders and spheres with vertex colours.
// One muted palette throughout (earth, stone, olive, rust) so that scenes read as one place
// and soldiers, tinted by their material, stand out against it. Unless noted, a model's
// origin is at the middle of its base, it faces -Z (forward) and sizes are metres.
#include <algorithm>
#include <cmath>

#include "art/Art.h"
#include "art/MeshKit.h"
#include "platform/render/MeshLibrary.h"

namespace art {

using namespace platform;

namespace {

// Gentle rolling hills: a few long sine waves, flattened near the centre where a map's
// buildings stand. Heights in metres.
float hillHeight(float x, float z) {
    float h = 2.2f * std::sin(x * 0.021f + 0.7f) * std::cos(z * 0.017f - 0.4f) +
              1.1f * std::sin(x * 0.047f - z * 0.031f + 1.9f) +
              0.5f * std::cos(x * 0.093f + z * 0.081f);
    float d = std::sqrt(x * x + z * z);
    float flat = std::clamp((d - 40.0f) / 60.0f, 0.0f, 1.0f);
    return h * flat;
}

// 400 m in 17 m cells: the hills are long waves, and many small far triangles cost a software
// rasteriser more than the ground's shape gains from them. Coloured by height, in patches.
Mesh terrain() {
    return meshkit::heightField(400, 24, hillHeight, [](glm::vec3 p) {
        const float t = std::clamp(p.y / 4.0f + 0.5f, 0.0f, 1.0f);
        const float patch = 0.5f + 0.5f * std::sin(p.x * 0.13f) * std::cos(p.z * 0.11f);
        return glm::vec3(0.34f + 0.08f * t + 0.04f * patch, 0.44f + 0.06f * t,
                         0.24f + 0.03f * patch);
    });
}

// Window rows on the long faces of a box building of w x h x d: dark glass in a frame, a
// sill under each and a lintel over it, so the openings read as windows through the scope.
void windows(MeshBuilder& b, float w, float h, float d, int floors) {
    const float floorH = h / static_cast<float>(floors);
    const int perSide = std::max(1, static_cast<int>(w / 3.0f));
    for (int f = 0; f < floors; ++f)
        for (int i = 0; i < perSide; ++i) {
            float x = -w / 2 + (static_cast<float>(i) + 0.5f) * w / static_cast<float>(perSide);
            float y = floorH * (static_cast<float>(f) + 0.55f);
            for (float s : {1.0f, -1.0f}) {
                const float z = s * (d / 2 + 0.02f);
                b.color(0.18f, 0.2f, 0.24f).place({x, y, z}).box({1.1f, 1.3f, 0.08f});
                b.color(0.3f, 0.33f, 0.36f).place({x, y, z + s * 0.02f}).box({0.08f, 1.2f, 0.06f});
                b.color(0.72f, 0.7f, 0.64f);
                b.place({x, y - 0.7f, z + s * 0.06f}).box({1.35f, 0.09f, 0.2f});  // sill
                b.place({x, y + 0.71f, z + s * 0.03f}).box({1.3f, 0.12f, 0.1f});  // lintel
            }
        }
}

Mesh building(float w, float h, float d, int floors) {
    MeshBuilder b;
    b.color(0.78f, 0.74f, 0.66f).place({0, h / 2, 0}).box({w, h, d});
    b.color(0.6f, 0.56f, 0.5f)
        .place({0, h + 0.25f, 0})
        .box({w + 0.3f, 0.5f, d + 0.3f});  // roof parapet
    b.color(0.5f, 0.47f, 0.42f).place({0, 0.3f, 0}).box({w + 0.2f, 0.6f, d + 0.2f});  // plinth
    windows(b, w, h, d, floors);
    b.color(0.32f, 0.22f, 0.14f)
        .place({w * 0.3f, 1.1f, d / 2 + 0.03f})
        .box({1.2f, 2.2f, 0.1f});  // door
    return b.build();
}

Mesh wall() {
    MeshBuilder b;
    b.color(0.72f, 0.68f, 0.6f).place({0, 1, 0}).box({4, 2, 0.4f});
    b.color(0.58f, 0.55f, 0.5f).place({0, 2.06f, 0}).box({4.1f, 0.12f, 0.5f});
    return b.build();
}

Mesh crate() {
    MeshBuilder b;
    b.color(0.62f, 0.46f, 0.28f).place({0, 0.5f, 0}).box({0.96f, 0.96f, 0.96f});
    b.color(0.45f, 0.32f, 0.18f);
    for (float y : {0.03f, 0.97f})  // frame edges along X and Z, top and bottom
        for (float s : {-0.47f, 0.47f}) {
            b.place({0, y, s}).box({1.0f, 0.08f, 0.08f});
            b.place({s, y, 0}).box({0.08f, 0.08f, 1.0f});
        }
    for (float x : {-0.47f, 0.47f})
        for (float z : {-0.47f, 0.47f}) b.place({x, 0.5f, z}).box({0.08f, 1.0f, 0.08f});
    return b.build();
}

Mesh barrel() {
    MeshBuilder b;
    b.color(0.55f, 0.2f, 0.14f).place({0, 0.45f, 0}).cylinder(0.3f, 0.3f, 0.9f, 12);
    b.color(0.3f, 0.3f, 0.3f);
    for (float y : {0.18f, 0.72f}) b.place({0, y, 0}).cylinder(0.31f, 0.31f, 0.05f, 12, false);
    return b.build();
}

Mesh treeTrunk() {
    return MeshBuilder()
        .color(0.4f, 0.29f, 0.18f)
        .place({0, 2, 0})
        .cylinder(0.35f, 0.25f, 4, 8)
        .build();
}
Mesh pineCrown() {
    return MeshBuilder().color(0.2f, 0.38f, 0.2f).cylinder(2.2f, 0, 6, 12).build();
}
Mesh roundCrown() {
    return MeshBuilder().color(0.3f, 0.46f, 0.22f).sphere(2.4f, 12, 6).build();
}

Mesh tree(bool pine) {
    MeshBuilder b;
    b.append(treeTrunk());
    if (pine)
        b.place({0, 6.5f, 0}).append(pineCrown());
    else
        b.place({0, 5.6f, 0}).append(roundCrown());
    return b.build();
}

Mesh watchtower() {
    MeshBuilder b;
    b.color(0.45f, 0.33f, 0.2f);
    for (float x : {-1.4f, 1.4f})
        for (float z : {-1.4f, 1.4f}) b.place({x, 3.5f, z}).box({0.25f, 7, 0.25f});
    b.color(0.52f, 0.39f, 0.24f).place({0, 6, 0}).box({3.6f, 0.25f, 3.6f});  // platform
    b.color(0.45f, 0.33f, 0.2f);
    for (float s : {-1.7f, 1.7f}) {  // railings
        b.place({0, 6.6f, s}).box({3.6f, 0.9f, 0.1f});
        b.place({s, 6.6f, 0}).box({0.1f, 0.9f, 3.6f});
    }
    b.color(0.35f, 0.3f, 0.25f).place({0, 8.6f, 0}).cylinder(2.8f, 0, 1.2f, 4);  // roof
    for (float x : {-1.6f, 1.6f})
        for (float z : {-1.6f, 1.6f})
            b.color(0.45f, 0.33f, 0.2f).place({x, 7.3f, z}).box({0.12f, 1.8f, 0.12f});
    return b.build();
}

// The player's rifle, along -Z: stock at +Z, muzzle at -Z. Origin at the grip.
Mesh rifle() {
    MeshBuilder b;
    b.color(0.36f, 0.25f, 0.15f).place({0, -0.02f, 0.22f}).box({0.05f, 0.12f, 0.36f});  // stock
    b.color(0.2f, 0.2f, 0.2f).place({0, 0.02f, -0.12f}).box({0.06f, 0.08f, 0.4f});      // receiver
    b.place({0, 0.03f, -0.62f}, {90, 0, 0}).cylinder(0.012f, 0.012f, 0.62f, 6);         // barrel
    b.color(0.1f, 0.1f, 0.1f)
        .place({0, 0.1f, -0.12f}, {90, 0, 0})
        .cylinder(0.025f, 0.025f, 0.34f, 8);                 // scope
    b.place({0, -0.08f, -0.05f}).box({0.04f, 0.1f, 0.05f});  // magazine
    return b.build();
}

Mesh wheel() {
    return MeshBuilder()
        .color(0.12f, 0.12f, 0.12f)
        .place({0, 0, 0}, {0, 0, 90})
        .cylinder(0.4f, 0.4f, 0.3f, 10)
        .build();
}

Mesh vehicle() {
    MeshBuilder b;
    b.color(0.42f, 0.45f, 0.3f).place({0, 0.85f, 0}).box({2.0f, 0.7f, 4.2f});       // body
    b.color(0.38f, 0.41f, 0.27f).place({0, 1.5f, 0.3f}).box({1.9f, 0.6f, 1.8f});    // cabin
    b.color(0.2f, 0.26f, 0.3f).place({0, 1.5f, -0.61f}).box({1.7f, 0.45f, 0.04f});  // windscreen
    for (float x : {-1.0f, 1.0f})
        for (float z : {-1.4f, 1.4f}) b.place({x, 0.4f, z}).append(wheel());
    return b.build();
}

Mesh truck() {
    MeshBuilder b;
    b.color(0.38f, 0.42f, 0.28f).place({0, 1.3f, -2.2f}).box({2.4f, 1.8f, 1.8f});  // cab
    b.color(0.2f, 0.26f, 0.3f).place({0, 1.7f, -3.11f}).box({2.1f, 0.6f, 0.04f});
    b.color(0.34f, 0.36f, 0.24f).place({0, 1.0f, 0.9f}).box({2.5f, 0.5f, 4.2f});  // bed
    b.color(0.45f, 0.43f, 0.32f).place({0, 2.1f, 0.9f}).box({2.5f, 1.8f, 4.2f});  // canvas
    for (float x : {-1.1f, 1.1f})
        for (float z : {-2.2f, 0.2f, 1.8f}) b.place({x, 0.45f, z}).append(wheel());
    return b.build();
}

// Helicopter body; the main rotor and tail rotor are their own meshes so that they can spin.
Mesh helicopter() {
    MeshBuilder b;
    b.color(0.3f, 0.36f, 0.28f)
        .place({0, 1.6f, 0}, {0, 0, 0}, {1.0f, 0.9f, 1.5f})
        .sphere(1.2f, 12, 8);  // cabin
    b.color(0.18f, 0.24f, 0.3f)
        .place({0, 1.9f, -1.3f}, {0, 0, 0}, {1, 0.7f, 0.8f})
        .sphere(0.8f, 10, 6);  // canopy
    b.color(0.3f, 0.36f, 0.28f)
        .place({0, 1.8f, 3.2f}, {90, 0, 0})
        .cylinder(0.35f, 0.15f, 3.6f, 8);              // tail boom
    b.place({0, 2.4f, 4.9f}).box({0.1f, 1.1f, 0.6f});  // fin
    b.color(0.2f, 0.2f, 0.2f);
    for (float x : {-0.9f, 0.9f}) {  // skids
        b.place({x, 0.1f, 0}, {90, 0, 0}).cylinder(0.06f, 0.06f, 3.2f, 6);
        for (float z : {-0.8f, 0.8f}) b.place({x * 0.85f, 0.5f, z}).box({0.06f, 0.8f, 0.06f});
    }
    b.place({0, 2.9f, 0}).cylinder(0.12f, 0.12f, 0.5f, 6);  // mast
    return b.build();
}

Mesh mainRotor() {
    MeshBuilder b;
    b.color(0.15f, 0.15f, 0.15f).cylinder(0.2f, 0.2f, 0.15f, 8);
    b.place({0, 0, 0}, {0, 0, 0}).box({9.0f, 0.05f, 0.3f});
    b.place({0, 0, 0}, {0, 90, 0}).box({9.0f, 0.05f, 0.3f});
    return b.build();
}

Mesh tailRotor() {
    MeshBuilder b;
    b.color(0.15f, 0.15f, 0.15f).box({0.05f, 1.4f, 0.15f});
    b.place({0, 0, 0}, {90, 0, 0}).box({0.05f, 1.4f, 0.15f});
    return b.build();
}

Mesh tankHull() {
    MeshBuilder b;
    b.color(0.4f, 0.42f, 0.3f).place({0, 1.0f, 0}).box({3.0f, 0.8f, 6.0f});
    b.place({0, 1.45f, -0.2f}).box({2.6f, 0.3f, 5.0f});
    b.color(0.16f, 0.16f, 0.15f);
    for (float x : {-1.55f, 1.55f}) {
        b.place({x, 0.5f, 0}).box({0.6f, 1.0f, 6.2f});  // tracks
        for (int i = 0; i < 5; ++i)
            b.place({x * 1.02f, 0.45f, -2.4f + 1.2f * static_cast<float>(i)}).append(wheel());
    }
    return b.build();
}

// Turret and gun; origin on the turret ring so that it turns about its own centre.
Mesh tankTurret() {
    MeshBuilder b;
    b.color(0.43f, 0.45f, 0.32f).place({0, 0.4f, 0.2f}).box({2.1f, 0.8f, 2.6f});
    b.color(0.38f, 0.4f, 0.28f).place({0, 0.45f, -2.3f}, {90, 0, 0}).cylinder(0.1f, 0.1f, 3.2f, 8);
    b.place({0, 0.95f, 0.6f}).cylinder(0.35f, 0.35f, 0.3f, 8);  // hatch
    return b.build();
}

Mesh tank() {
    MeshBuilder b;
    b.append(tankHull());
    b.place({0, 1.6f, 0}).append(tankTurret());
    return b.build();
}

}  // namespace

void addArtMeshes(MeshLibrary& lib) {
    lib.add("terrain", terrain());
    lib.add("building", building(8, 6.5f, 10, 2));
    lib.add("building_tall", building(10, 13, 10, 4));
    lib.add("wall", wall());
    lib.add("crate", crate());
    lib.add("barrel", barrel());
    lib.add("tree_trunk", treeTrunk());
    lib.add("tree_crown_pine", pineCrown());
    lib.add("tree_crown_round", roundCrown());
    lib.add("tree_pine", tree(true));
    lib.add("tree_round", tree(false));
    lib.add("watchtower", watchtower());
    lib.add("rifle", rifle());
    // The scenes' roads and yards: a plane finer than "plane", so the vertices near the eye keep
    // the ground's grain that the world's dressing lays on it.
    lib.add("road_strip", MeshBuilder().grid({1, 1}, 16, 16).build());
    lib.add("vehicle", vehicle());
    lib.add("truck", truck());
    lib.add("helicopter", helicopter());
    lib.add("helicopter_rotor", mainRotor());
    lib.add("helicopter_tail_rotor", tailRotor());
    lib.add("tank", tank());
    lib.add("tank_hull", tankHull());
    lib.add("tank_turret", tankTurret());
}

}  // namespace art

// The flight template's low-poly models. Aircraft face -Z with their origin at the centre of
// mass; ground models stand on their origin. Sizes are metres.
#include "art/Art.h"

#include <algorithm>
#include <cmath>

#include "platform/render/MeshLibrary.h"

namespace art {

using platform::Mesh;
using platform::MeshBuilder;

namespace {

// The valley floor's height at a point (metres): flat along the river, rising to ridges on
// both sides.
float valleyHeight(float x, float z) {
    // A valley along Z about 500 m wide, the ridges 150-250 m high, rippled so they read.
    const float across = std::abs(x) / 260.0f;
    // The walls stay at zero until |x| passes 117 m (0.45 * 260) and stop growing beyond 897 m.
    // The lower clamp also matters to pow, which gives NaN for a negative base with a fractional
    // exponent.
    const float walls = std::pow(std::clamp(across - 0.45f, 0.0f, 3.0f), 1.6f) * 120.0f;
    const float ripple = 14.0f * std::sin(z * 0.011f + x * 0.004f) * std::cos(x * 0.013f) +
                         6.0f * std::sin(z * 0.031f - x * 0.02f);
    // The ripple grows with the wall, doubled where walls is 60, but keeps only 15% on the floor,
    // which it moves by 3 m at most.
    const float ridgeNoise = walls > 1 ? ripple * (1.0f + walls / 60.0f) : ripple * 0.15f;
    // Cuts off the ripple's troughs so the ground never drops below height zero.
    return std::max(0.0f, walls + ridgeNoise);
}

// Bends a flat grid into the terrain, then gives each vertex a normal and a colour. Heights must
// be set first, because the colour reads position.y.
Mesh valley() {
    MeshBuilder b;
    const float size = 3200;
    const int cells = 48;  // 67 m cells: few large far triangles are cheap on a software renderer
    b.grid({size, size}, cells, cells);
    Mesh& m = b.mesh();
    // 48 cells need 49 vertices a side; the index below relies on the grid storing them row by
    // row.
    const int row = cells + 1;
    const float cell = size / cells;
    for (auto& v : m.vertices) v.position.y = valleyHeight(v.position.x, v.position.z);
    for (int z = 0; z <= cells; ++z)
        for (int x = 0; x <= cells; ++x) {
            auto& v = m.vertices[static_cast<size_t>(z * row + x)];
            const float px = v.position.x, pz = v.position.z;
            // Central differences taken from valleyHeight itself, not from neighbouring vertices,
            // so the border needs no special case. On level ground both are zero and the normal
            // points straight up.
            const float hx = valleyHeight(px + cell, pz) - valleyHeight(px - cell, pz);
            const float hz = valleyHeight(px, pz + cell) - valleyHeight(px, pz - cell);
            v.normal = glm::normalize(glm::vec3(-hx, 2 * cell, -hz));
            const float h = std::clamp(v.position.y / 220.0f, 0.0f, 1.0f);
            const float slope = 1.0f - v.normal.y;
            // Green floor, olive and brown-grey slopes, grey stone toward the tops.
            // (The sun is warm: red never leads green, or the stone turns pink in its light.)
            const float r = 0.31f + 0.12f * h + 0.03f * slope;
            // At h = 1 and slope = 0.5 this gives 0.45 against red's 0.445, so the margin left for
            // raising red is small.
            const float g = 0.43f + 0.03f * h - 0.02f * slope;
            const float bl = 0.25f + 0.16f * h + 0.03f * slope;
            v.color = platform::packColor(r, g, bl);
        }
    return b.build();
}

Mesh river() {
    MeshBuilder b;
    b.color(0.3f, 0.45f, 0.58f).grid({46, 3200}, 1, 8);
    return b.build();
}

// A jet: fuselage along Z, swept wings, twin tail; `body` and `trim` colour it.
Mesh jet(glm::vec3 body, glm::vec3 trim, bool delta) {
    MeshBuilder b;
    b.color(body.r, body.g, body.b).place({0, 0, 0.4f}, {90, 0, 0}).cylinder(0.75f, 0.9f, 11, 10);
    b.place({0, 0, -6.2f}, {-90, 0, 0}).cylinder(0.75f, 0, 3.2f, 10);  // nose cone
    b.color(0.15f, 0.2f, 0.26f)
        .place({0, 0.75f, -3.2f}, {0, 0, 0}, {0.6f, 0.45f, 1.6f})
        .sphere(1, 10, 6);
    b.color(trim.r, trim.g, trim.b);
    if (delta) {
        for (float s : {-1.0f, 1.0f}) {
            b.place({0, -0.1f, 0});
            // A flat wing has no thickness, so each triangle is added twice with opposite winding,
            // to face both up and down.
            b.triangle({0.6f * s, 0, -3.5f}, {5.8f * s, 0, 3.2f}, {0.6f * s, 0, 3.6f});
            b.triangle({0.6f * s, 0, -3.5f}, {0.6f * s, 0, 3.6f}, {5.8f * s, 0, 3.2f});
        }
    } else {
        // The sign s mirrors position and yaw together, so both tips sweep aft. Before the sweep
        // each box runs from 0.6 to 5.8 m, as the delta wing does.
        for (float s : {-1.0f, 1.0f})
            b.place({3.2f * s, -0.1f, 0.6f}, {0, -20 * s, 0}).box({5.2f, 0.18f, 2.4f});
    }
    for (float s : {-1.0f, 1.0f}) {
        b.place({1.9f * s, 0, 5.0f}, {0, -25 * s, 0}).box({2.6f, 0.12f, 1.3f});      // tailplane
        b.place({0.7f * s, 1.3f, 4.8f}, {-30, 0, 10 * s}).box({0.12f, 2.2f, 1.6f});  // fins
    }
    b.color(0.25f, 0.25f, 0.27f).place({0, 0, 6.0f}, {90, 0, 0}).cylinder(0.7f, 0.6f, 0.4f, 10);
    return b.build();
}

Mesh missile(float length, float radius, glm::vec3 colour) {
    MeshBuilder b;
    b.color(colour.r, colour.g, colour.b)
        .place({0, 0, 0}, {90, 0, 0})
        .cylinder(radius, radius, length, 8);
    // The cone's base sinks a quarter radius into the body so that no gap shows: for length 2.8
    // and radius 0.16 it starts at z = -1.36, behind the body's front end at -1.4.
    b.color(0.85f, 0.3f, 0.2f)
        .place({0, 0, -length / 2 - radius}, {-90, 0, 0})
        .cylinder(radius, 0, radius * 2.5f, 8);
    b.color(0.4f, 0.4f, 0.42f);
    for (int i = 0; i < 4; ++i)
        b.place({0, 0, length * 0.4f}, {0, 0, 45.0f + 90.0f * i})
            .box({radius * 5, 0.03f, length * 0.18f});
    b.color(1.0f, 0.75f, 0.3f)
        .place({0, 0, length / 2 + 0.2f})
        .sphere(radius * 1.1f, 6, 4);  // exhaust
    return b.build();
}

Mesh tent() {
    MeshBuilder b;
    b.color(0.5f, 0.48f, 0.32f);
    const float w = 3, l = 5, h = 2.6f;
    // Each slope is two triangles, repeated with reversed winding so the thin cloth shows from
    // inside as well.
    for (float s : {-1.0f, 1.0f}) {
        b.triangle({s * w, 0, -l}, {0, h, -l}, {0, h, l});
        b.triangle({s * w, 0, -l}, {0, h, l}, {s * w, 0, l});
        b.triangle({s * w, 0, -l}, {0, h, l}, {0, h, -l});
        b.triangle({s * w, 0, -l}, {s * w, 0, l}, {0, h, l});
    }
    // These end positions repeat l, so a new length must be set here too.
    for (float z : {-5.0f, 5.0f}) {
        b.triangle({-w, 0, z}, {w, 0, z}, {0, h, z});
        b.triangle({-w, 0, z}, {0, h, z}, {w, 0, z});
    }
    return b.build();
}

Mesh oilTank() {
    MeshBuilder b;
    b.color(0.62f, 0.6f, 0.55f).place({0, 3.5f, 0}).cylinder(5, 5, 7, 16);
    b.color(0.5f, 0.48f, 0.44f).place({0, 7.3f, 0}).cylinder(5, 1, 0.8f, 16);
    // Radius 5.05 stands 5 cm proud of the tank, which keeps the band from flickering against the
    // wall.
    b.color(0.45f, 0.2f, 0.15f).place({0, 2.0f, 0}).cylinder(5.05f, 5.05f, 0.6f, 16, false);
    return b.build();
}

Mesh aaGun() {
    MeshBuilder b;
    b.color(0.35f, 0.38f, 0.3f).place({0, 0.5f, 0}).box({4, 1, 4});
    b.color(0.32f, 0.35f, 0.27f).place({0, 1.5f, 0}).cylinder(1.4f, 1.2f, 1.2f, 10);
    b.color(0.2f, 0.2f, 0.22f);
    for (float s : {-0.35f, 0.35f})
        b.place({s, 3.2f, -1.6f}, {-50, 0, 0}).cylinder(0.12f, 0.1f, 4.2f, 6);
    return b.build();
}

Mesh launcherTurret(int tubes) {
    MeshBuilder b;
    b.color(0.36f, 0.38f, 0.32f).place({0, 0.6f, 0}).box({5, 1.2f, 5});
    b.color(0.4f, 0.42f, 0.35f).place({0, 1.8f, 0}).cylinder(1.8f, 1.6f, 1.2f, 10);
    b.color(0.3f, 0.32f, 0.27f);
    for (int i = 0; i < tubes; ++i) {
        // Centres the row on x = 0 at 0.8 m spacing: two tubes sit at -0.4 and 0.4, four at -1.2,
        // -0.4, 0.4 and 1.2.
        const float x = (static_cast<float>(i) - (tubes - 1) / 2.0f) * 0.8f;
        b.place({x, 3.1f, 0}, {-30, 0, 0}).cylinder(0.32f, 0.32f, 3.2f, 8);
    }
    return b.build();
}

Mesh apc() {
    MeshBuilder b;
    b.color(0.4f, 0.42f, 0.3f).place({0, 1.4f, 0}).box({3, 1.6f, 6.5f});
    b.color(0.36f, 0.38f, 0.27f).place({0, 2.35f, -0.6f}).box({1.6f, 0.5f, 1.8f});
    b.color(0.2f, 0.2f, 0.2f).place({0, 2.5f, -2.2f}, {90, 0, 0}).cylinder(0.1f, 0.1f, 2, 6);
    b.color(0.18f, 0.18f, 0.18f);
    // The centre height equals the 0.55 radius, so the wheels touch the ground; the 90 degree roll
    // turns each axle along X.
    for (float x : {-1.4f, 1.4f})
        for (float z : {-2.2f, 0.0f, 2.2f})
            b.place({x, 0.55f, z}, {0, 0, 90}).cylinder(0.55f, 0.55f, 0.4f, 10);
    return b.build();
}

}  // namespace

void addFlightMeshes(platform::MeshLibrary& lib) {
    lib.add("valley", valley());
    lib.add("river", river());
    lib.add("jet", jet({0.62f, 0.66f, 0.7f}, {0.5f, 0.55f, 0.6f}, false));
    lib.add("fighter", jet({0.32f, 0.3f, 0.28f}, {0.55f, 0.22f, 0.16f}, true));
    lib.add("missile", missile(2.8f, 0.16f, {0.9f, 0.9f, 0.88f}));
    lib.add("rocket", missile(1.6f, 0.1f, {0.5f, 0.55f, 0.45f}));
    lib.add("tent", tent());
    lib.add("oil_tank", oilTank());
    lib.add("aa_gun", aaGun());
    lib.add("turret_missile", launcherTurret(2));
    lib.add("turret_rocket", launcherTurret(4));
    lib.add("apc", apc());
}

}  // namespace art

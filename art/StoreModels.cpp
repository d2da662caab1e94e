// The store's items as low-poly models, for their pictures: five rifles that are five different
// rifles (a wooden hunting rifle, a police-style bolt gun, a semi-automatic marksman's rifle, a
// long-range bolt gun with a thumbhole stock, a .50 anti-materiel rifle), five armours from a
// soft vest to a full suit, three medical packs and three lots of ammunition. The meshes are
// small (a few hundred triangles each) and each picture is rendered once, on first show.
#include <glm/gtc/matrix_transform.hpp>

#include <algorithm>
#include <cmath>
#include <string>

#include "art/FxArt.h"
#include "platform/render/Mesh.h"
#include "platform/render/MeshLibrary.h"
#include "platform/render/ModelShot.h"

namespace art {

namespace {

using platform::Mesh;
using platform::MeshBuilder;
using V = glm::vec3;

struct Tone {
    float r, g, b;
};

MeshBuilder& paint(MeshBuilder& b, Tone t) {
    return b.color(t.r, t.g, t.b);
}

// A rifle lies along +X (muzzle at +X), stock at -X, sights up (+Y); the grip near x = 0.
struct RifleLook {
    Tone stock, metal;
    float barrelLength, barrelRadius;
    float scopeLength, scopeRadius;
    bool pistolGrip, thumbhole, bipod, boxMagazine, rail, brake, cheekRest, carryHandle;
    float magazineDepth;
};

constexpr Tone kBlued{0.13f, 0.13f, 0.14f}, kSteel{0.32f, 0.33f, 0.35f},
    kBlack{0.08f, 0.08f, 0.09f};

const RifleLook kRifles[5] = {
    // Scout .308: walnut stock, slim barrel, a short scope.
    {{0.5f, 0.28f, 0.12f},
     kBlued,
     0.6f,
     0.011f,
     0.28f,
     0.019f,
     false,
     false,
     false,
     false,
     false,
     false,
     false,
     false,
     0.04f},
    // Ranger M24: olive synthetic stock, heavy barrel, a longer scope.
    {{0.36f, 0.4f, 0.26f},
     kBlack,
     0.68f,
     0.016f,
     0.4f,
     0.026f,
     false,
     false,
     false,
     true,
     false,
     false,
     false,
     false,
     0.06f},
    // Marksman SR-25: black, pistol grip, railed handguard, box magazine, bipod.
    {kBlack,
     {0.17f, 0.17f, 0.18f},
     0.6f,
     0.013f,
     0.34f,
     0.024f,
     true,
     false,
     true,
     true,
     true,
     false,
     false,
     false,
     0.13f},
    // Longbow AWP: green thumbhole stock, long barrel, big scope, brake, cheek rest.
    {{0.24f, 0.32f, 0.2f},
     kBlack,
     0.78f,
     0.014f,
     0.44f,
     0.03f,
     true,
     true,
     true,
     true,
     false,
     true,
     true,
     false,
     0.09f},
    // Thunder .50: desert tan, a heavy long barrel with a big brake, carry handle, bipod.
    {{0.62f, 0.52f, 0.36f},
     kBlack,
     0.92f,
     0.026f,
     0.46f,
     0.034f,
     true,
     false,
     true,
     true,
     true,
     true,
     true,
     true,
     0.12f},
};

Mesh rifle(int tier) {
    const RifleLook& L = kRifles[std::clamp(tier, 0, 4)];
    MeshBuilder b;
    const float receiverEnd = 0.2f;
    // Stock: butt, wrist and fore-end, or a skeleton for the thumbhole.
    if (L.pistolGrip && !L.thumbhole) {
        paint(b, L.stock).place({-0.3f, -0.01f, 0}).box({0.3f, 0.075f, 0.045f});   // butt
        paint(b, L.stock).place({-0.42f, -0.04f, 0}).box({0.07f, 0.14f, 0.048f});  // butt plate
        paint(b, L.stock).place({-0.12f, 0.0f, 0}).box({0.1f, 0.05f, 0.035f});     // buffer tube
        paint(b, L.stock).place({-0.03f, -0.08f, 0}, {0, 0, -18}).box({0.04f, 0.11f, 0.035f});
    } else if (L.thumbhole) {
        paint(b, L.stock).place({-0.3f, -0.035f, 0}).box({0.28f, 0.11f, 0.05f});
        paint(b, L.stock).place({-0.15f, 0.01f, 0}, {0, 0, -12}).box({0.12f, 0.03f, 0.045f});
        paint(b, L.stock).place({-0.08f, -0.07f, 0}, {0, 0, -20}).box({0.05f, 0.12f, 0.045f});
        paint(b, L.stock).place({-0.43f, -0.05f, 0}).box({0.03f, 0.15f, 0.052f});  // pad
    } else {
        // A classic stock: the comb along the line of the bore, the belly dropping to a deep
        // butt, a slim wrist behind the trigger.
        paint(b, L.stock).place({-0.26f, -0.015f, 0}).box({0.34f, 0.055f, 0.045f});  // comb
        paint(b, L.stock).place({-0.27f, -0.07f, 0}, {0, 0, 13}).box({0.3f, 0.07f, 0.043f});
        paint(b, kBlack).place({-0.435f, -0.06f, 0}, {0, 0, 4}).box({0.02f, 0.15f, 0.047f});
        paint(b, L.stock).place({-0.06f, -0.04f, 0}, {0, 0, 20}).box({0.13f, 0.05f, 0.04f});
    }
    // Fore-end: slim on the hunting rifle, a wide beavertail on the police rifle.
    if (tier == 1) {
        paint(b, L.stock).place({0.32f, -0.025f, 0}).box({0.34f, 0.06f, 0.06f});
        paint(b, kBlack).place({0.1f, -0.03f, 0}).box({0.08f, 0.07f, 0.05f});  // palm swell
    } else {
        paint(b, L.stock).place({0.3f, -0.02f, 0}).box({0.3f, 0.045f, 0.05f});
    }
    if (L.cheekRest) paint(b, kBlack).place({-0.27f, 0.045f, 0}).box({0.15f, 0.02f, 0.03f});
    // Receiver and bolt.
    paint(b, L.metal).place({0.08f, 0.015f, 0}).box({0.26f, 0.045f, 0.04f});
    paint(b, kSteel).place({0.03f, 0.02f, -0.03f}, {90, 0, 0}).cylinder(0.007f, 0.007f, 0.05f, 6);
    paint(b, kSteel).place({0.03f, 0.02f, -0.06f}).sphere(0.012f, 6, 4);  // bolt knob
    // Trigger guard.
    paint(b, L.metal).place({0.02f, -0.035f, 0}).box({0.06f, 0.008f, 0.012f});
    // Magazine.
    if (L.boxMagazine)
        paint(b, L.metal)
            .place({0.1f, -0.02f - L.magazineDepth * 0.5f, 0}, {0, 0, -6})
            .box({0.07f, L.magazineDepth, 0.032f});
    // Barrel, out of the receiver to the muzzle.
    const float muzzle = receiverEnd + L.barrelLength;
    paint(b, L.metal)
        .place({receiverEnd + L.barrelLength * 0.5f, 0.015f, 0}, {0, 0, 90})
        .cylinder(L.barrelRadius * 1.25f, L.barrelRadius, L.barrelLength, 10);
    if (L.rail) {
        paint(b, L.metal).place({0.35f, 0.0f, 0}).box({0.32f, 0.055f, 0.05f});
        for (int i = 0; i < 7; ++i)
            paint(b, kBlack)
                .place({0.21f + 0.045f * static_cast<float>(i), 0.03f, 0})
                .box({0.02f, 0.01f, 0.052f});
    }
    if (L.brake) {
        paint(b, L.metal)
            .place({muzzle + 0.03f, 0.015f, 0}, {0, 0, 90})
            .cylinder(L.barrelRadius * 2.2f, L.barrelRadius * 2.2f, 0.08f, 8);
        paint(b, kBlack)
            .place({muzzle + 0.03f, 0.015f, 0})
            .box({0.015f, L.barrelRadius * 4.6f, 0.012f});
    } else {
        paint(b, kBlued)
            .place({muzzle - 0.01f, 0.015f, 0}, {0, 0, 90})
            .cylinder(L.barrelRadius * 1.3f, L.barrelRadius * 1.3f, 0.025f, 8);
    }
    // Scope on two rings.
    const float sx = 0.08f, sy = 0.075f + L.scopeRadius;
    paint(b, kBlack)
        .place({sx, sy, 0}, {0, 0, 90})
        .cylinder(L.scopeRadius, L.scopeRadius, L.scopeLength, 12);
    paint(b, kBlack)
        .place({sx + L.scopeLength * 0.5f + 0.03f, sy, 0}, {0, 0, 90})
        .cylinder(L.scopeRadius * 1.2f, L.scopeRadius * 1.45f, 0.07f, 12);  // objective bell
    paint(b, kBlack)
        .place({sx - L.scopeLength * 0.5f - 0.02f, sy, 0}, {0, 0, 90})
        .cylinder(L.scopeRadius * 1.25f, L.scopeRadius * 1.05f, 0.05f, 12);  // eyepiece
    paint(b, kSteel)
        .place({sx, sy + L.scopeRadius + 0.008f, 0})
        .box({0.025f, 0.016f, 0.025f});  // turret
    paint(b, kSteel).place({sx, sy, L.scopeRadius + 0.008f}).box({0.025f, 0.025f, 0.016f});
    paint(b, {0.25f, 0.45f, 0.6f})
        .place({sx + L.scopeLength * 0.5f + 0.067f, sy, 0}, {0, 0, 90})
        .cylinder(L.scopeRadius * 1.3f, L.scopeRadius * 1.3f, 0.004f, 12);  // the lens, blue
    for (float rx : {sx - L.scopeLength * 0.3f, sx + L.scopeLength * 0.3f})
        paint(b, L.metal).place({rx, (0.037f + sy) * 0.5f, 0}).box({0.02f, sy - 0.03f, 0.03f});
    if (L.carryHandle) paint(b, L.metal).place({0.5f, 0.06f, 0}).box({0.12f, 0.015f, 0.02f});
    // Bipod: two legs splayed forwards under the fore-end.
    if (L.bipod) {
        const float bx = 0.36f + L.barrelLength * 0.12f;
        for (float side : {-1.0f, 1.0f})
            paint(b, kBlack)
                .place({bx + 0.06f, -0.12f, side * 0.04f}, {side * -14, 0, 28})
                .cylinder(0.006f, 0.006f, 0.22f, 6);
    }
    // Sling swivels and a strap hanging between them.
    if (!L.pistolGrip || L.thumbhole)
        paint(b, {0.2f, 0.17f, 0.12f})
            .place({0.0f, -0.1f, 0.028f}, {0, 0, 3})
            .box({0.48f, 0.012f, 0.006f});
    return b.build();
}

// An armour lies as if worn, front towards +Z, up +Y; about 0.6 m tall.
Mesh armour(int tier) {
    const Tone tones[5] = {{0.62f, 0.55f, 0.4f},
                           {0.33f, 0.38f, 0.25f},
                           {0.2f, 0.22f, 0.24f},
                           {0.28f, 0.3f, 0.22f},
                           {0.11f, 0.11f, 0.12f}};
    const Tone c = tones[std::clamp(tier, 0, 4)];
    const Tone dark{c.r * 0.65f, c.g * 0.65f, c.b * 0.65f};
    MeshBuilder b;
    const float thick = 0.05f + 0.015f * static_cast<float>(tier);
    // Front and back panels, tapered at the waist, with shoulder straps.
    paint(b, c).place({0, 0.0f, 0.1f}).box({0.42f, 0.5f, thick});
    paint(b, c).place({0, 0.02f, -0.1f}).box({0.44f, 0.52f, thick});
    for (float side : {-1.0f, 1.0f}) {
        paint(b, c).place({side * 0.15f, 0.28f, 0}).box({0.09f, 0.035f, 0.22f});   // strap
        paint(b, dark).place({side * 0.22f, -0.05f, 0}).box({0.03f, 0.3f, 0.2f});  // side
    }
    // The neck cut: a darker collar.
    paint(b, dark).place({0, 0.26f, 0.1f + thick * 0.5f}).box({0.16f, 0.03f, 0.01f});
    if (tier == 0) {  // a soft vest: quilted lines
        for (int i = 0; i < 4; ++i)
            paint(b, dark)
                .place({0, -0.18f + 0.11f * static_cast<float>(i), 0.1f + thick * 0.5f})
                .box({0.4f, 0.01f, 0.006f});
    }
    if (tier >= 1) {  // pouches on the belly
        const int n = tier >= 3 ? 4 : 3;
        for (int i = 0; i < n; ++i) {
            const float x = (static_cast<float>(i) - (n - 1) * 0.5f) * 0.1f;
            paint(b, dark)
                .place({x, -0.14f, 0.1f + thick * 0.5f + 0.025f})
                .box({0.085f, 0.13f, 0.05f});
            paint(b, c)
                .place({x, -0.075f, 0.1f + thick * 0.5f + 0.052f})
                .box({0.085f, 0.03f, 0.006f});
        }
    }
    if (tier >= 2) {  // a hard plate at the chest
        paint(b, dark).place({0, 0.1f, 0.1f + thick * 0.5f + 0.015f}).box({0.3f, 0.24f, 0.03f});
        paint(b, {0.75f, 0.7f, 0.45f})
            .place({0, 0.16f, 0.1f + thick * 0.5f + 0.032f})
            .box({0.08f, 0.03f, 0.004f});
    }
    if (tier >= 3) {  // shoulder guards and a high collar
        for (float side : {-1.0f, 1.0f})
            paint(b, c)
                .place({side * 0.27f, 0.22f, 0}, {0, 0, side * -35})
                .box({0.14f, 0.04f, 0.24f});
        paint(b, dark).place({0, 0.31f, -0.02f}).box({0.22f, 0.06f, 0.2f});
    }
    if (tier >= 4) {  // a full suit: groin flap, arms' plates and a helmet above
        paint(b, c).place({0, -0.34f, 0.09f}).box({0.2f, 0.18f, 0.05f});
        for (float side : {-1.0f, 1.0f})
            paint(b, c)
                .place({side * 0.3f, 0.05f, 0}, {0, 0, side * -8})
                .box({0.09f, 0.26f, 0.12f});
        paint(b, c).place({0, 0.5f, 0}).sphere(0.14f, 12, 8);
        paint(b, {0.2f, 0.3f, 0.3f}).place({0, 0.49f, 0.1f}).box({0.2f, 0.06f, 0.06f});  // visor
    }
    return b.build();
}

void redCross(MeshBuilder& b, V at, float size, Tone t, bool onTop) {
    const float w = size * 0.3f, d = 0.004f;
    if (onTop) {
        paint(b, t).place(at).box({size, d, w});
        paint(b, t).place(at).box({w, d, size});
    } else {
        paint(b, t).place(at).box({size, w, d});
        paint(b, t).place(at).box({w, size, d});
    }
}

Mesh kit(int size) {
    MeshBuilder b;
    const Tone red{0.72f, 0.08f, 0.07f}, white{0.9f, 0.9f, 0.88f};
    if (size == 0) {  // three field kits, white boxes with a clasp
        const V at[3] = {{-0.13f, 0.06f, 0.02f}, {0.12f, 0.06f, -0.03f}, {0.0f, 0.18f, 0.0f}};
        const float turn[3] = {8, -12, 20};
        for (int i = 0; i < 3; ++i) {
            paint(b, white).place(at[i], {0, turn[i], 0}).box({0.22f, 0.12f, 0.15f});
            paint(b, {0.5f, 0.5f, 0.5f})
                .place(at[i] + V(0, 0.065f, 0), {0, turn[i], 0})
                .box({0.06f, 0.012f, 0.02f});
            b.place(at[i] + V(0, 0, 0.077f), {0, turn[i], 0});
            redCross(b,
                     at[i] + V(std::sin(glm::radians(turn[i])) * 0.077f, 0,
                               std::cos(glm::radians(turn[i])) * 0.077f),
                     0.07f, red, false);
        }
    } else if (size == 1) {  // a medic's bag: red, rounded, a handle and a white cross
        paint(b, red).place({0, 0.15f, 0}).box({0.44f, 0.26f, 0.22f});
        paint(b, red).place({0, 0.28f, 0}, {90, 0, 0}).cylinder(0.11f, 0.11f, 0.22f, 12, true);
        paint(b, {0.15f, 0.1f, 0.08f}).place({0, 0.4f, 0}).box({0.18f, 0.03f, 0.03f});
        for (float x : {-0.08f, 0.08f})
            paint(b, {0.15f, 0.1f, 0.08f}).place({x, 0.36f, 0}).box({0.02f, 0.07f, 0.03f});
        redCross(b, {0, 0.17f, 0.112f}, 0.13f, white, false);
        paint(b, {0.55f, 0.05f, 0.05f}).place({0, 0.02f, 0}).box({0.45f, 0.03f, 0.23f});
    } else {  // a trauma crate: olive, stencilled cross, boxes on top
        const Tone olive{0.3f, 0.35f, 0.22f};
        paint(b, olive).place({0, 0.15f, 0}).box({0.6f, 0.3f, 0.38f});
        paint(b, {0.22f, 0.26f, 0.16f}).place({0, 0.3f, 0}).box({0.62f, 0.03f, 0.4f});
        for (float x : {-0.24f, 0.24f})
            paint(b, {0.22f, 0.26f, 0.16f}).place({x, 0.15f, 0}).box({0.03f, 0.31f, 0.39f});
        paint(b, white).place({0, 0.16f, 0.192f}).box({0.2f, 0.2f, 0.004f});
        redCross(b, {0, 0.16f, 0.196f}, 0.15f, red, false);
        paint(b, white).place({-0.12f, 0.375f, 0.02f}, {0, 10, 0}).box({0.2f, 0.12f, 0.14f});
        redCross(b, {-0.12f, 0.437f, 0.02f}, 0.07f, red, true);
        paint(b, red).place({0.14f, 0.37f, -0.02f}, {0, -15, 0}).box({0.18f, 0.11f, 0.12f});
    }
    return b.build();
}

// One cartridge standing, base at the origin.
void round(MeshBuilder& b, V at, float lean) {
    const Tone brass{0.78f, 0.6f, 0.26f}, copper{0.62f, 0.36f, 0.2f};
    const glm::vec3 e(0, 0, lean);
    paint(b, brass).place(at + V(0, 0.035f, 0), e).cylinder(0.007f, 0.007f, 0.07f, 8);
    paint(b, brass).place(at + V(0, 0.077f, 0), e).cylinder(0.007f, 0.0045f, 0.014f, 8);
    paint(b, copper).place(at + V(0, 0.086f, 0), e).cylinder(0.0045f, 0.0f, 0.022f, 8);
}

Mesh ammo(int size) {
    MeshBuilder b;
    const Tone can{0.28f, 0.32f, 0.2f}, lid{0.24f, 0.28f, 0.17f}, stencil{0.85f, 0.8f, 0.55f};
    auto ammoCan = [&](V at, float turn) {
        paint(b, can).place(at + V(0, 0.09f, 0), {0, turn, 0}).box({0.28f, 0.18f, 0.12f});
        paint(b, lid).place(at + V(0, 0.19f, 0), {0, turn, 0}).box({0.29f, 0.02f, 0.13f});
        paint(b, kBlack).place(at + V(0, 0.21f, 0), {0, turn, 0}).box({0.1f, 0.012f, 0.02f});
        const float c = std::cos(glm::radians(turn)), s = std::sin(glm::radians(turn));
        paint(b, stencil)
            .place(at + V(s * 0.061f, 0.1f, c * 0.061f), {0, turn, 0})
            .box({0.16f, 0.02f, 0.002f});
    };
    if (size == 0) {  // a carton of 25 and a few rounds out of it
        paint(b, {0.55f, 0.42f, 0.25f}).place({0, 0.04f, 0}).box({0.2f, 0.08f, 0.12f});
        paint(b, {0.8f, 0.72f, 0.5f}).place({0, 0.04f, 0.061f}).box({0.14f, 0.04f, 0.002f});
        for (int i = 0; i < 5; ++i)
            round(b, {-0.07f + 0.035f * static_cast<float>(i), 0.08f, 0}, 0);
        round(b, {0.16f, 0, 0.05f}, 0);
        round(b, {0.2f, 0, -0.01f}, 0);
    } else if (size == 1) {  // an ammunition can, open, rounds on belt links
        ammoCan({0, 0, 0}, 0);
        for (int i = 0; i < 7; ++i)
            round(b, {-0.11f + 0.036f * static_cast<float>(i), 0.2f, 0.0f}, 0);
        ammoCan({0.1f, 0, -0.17f}, 12);
    } else {  // a pallet with cans stacked on it
        const Tone wood{0.5f, 0.38f, 0.24f};
        for (float z : {-0.2f, 0.0f, 0.2f})
            paint(b, wood).place({0, 0.03f, z}).box({0.7f, 0.06f, 0.06f});
        for (float x : {-0.3f, -0.1f, 0.1f, 0.3f})
            paint(b, wood).place({x, 0.075f, 0}).box({0.12f, 0.025f, 0.52f});
        for (int j = 0; j < 2; ++j)
            for (int i = 0; i < 2; ++i)
                for (int k = 0; k < 2; ++k)
                    ammoCan({-0.15f + 0.3f * static_cast<float>(i),
                             0.0875f + 0.21f * static_cast<float>(j),
                             -0.12f + 0.24f * static_cast<float>(k)},
                            0);
        for (int i = 0; i < 5; ++i)
            round(b, {-0.1f + 0.05f * static_cast<float>(i), 0.51f, 0.12f}, 0);
    }
    return b.build();
}

// A camera looking at `target` from `eye`, framing a sphere of `radius`.
void frame(platform::ModelShot& s, V eye, V target, float radius) {
    s.view = glm::lookAt(eye, target, V(0, 1, 0));
    const float dist = glm::length(eye - target);
    const float fov = 2 * std::asin(std::min(0.99f, radius / dist));
    s.projection = glm::perspective(fov, static_cast<float>(s.width) / static_cast<float>(s.height),
                                    std::max(0.01f, dist - radius * 2), dist + radius * 2);
}

}  // namespace

void addStoreMeshes(platform::MeshLibrary& lib) {
    for (int t = 0; t < 5; ++t) {
        lib.add("store_rifle_" + std::to_string(t), rifle(t));
        lib.add("store_armour_" + std::to_string(t), armour(t));
        // The same rifle in the player's hands: the muzzle along -Z, the grip at the holder.
        lib.add("view_rifle_" + std::to_string(t),
                MeshBuilder().place({0, 0, 0}, {0, 90, 0}).append(rifle(t)).build());
    }
    for (int s = 0; s < 3; ++s) {
        lib.add("store_kit_" + std::to_string(s), kit(s));
        lib.add("store_ammo_" + std::to_string(s), ammo(s));
    }
}

platform::ModelShot storeShot(StoreItem item, int tier) {
    platform::ModelShot s;
    s.width = s.height = 384;
    s.toSun = {-0.35f, 0.8f, 0.55f};
    s.sunColor = {0.95f, 0.9f, 0.82f};
    s.ambient = {0.56f, 0.58f, 0.62f};
    platform::ShotPart part;
    const std::string n = std::to_string(tier);
    switch (item) {
        case StoreItem::Rifle: {
            part.mesh = "store_rifle_" + n;
            // Seen from its right, a little from above and the front; turned so it has depth.
            part.model = glm::rotate(glm::mat4(1), glm::radians(-14.0f), V(0, 1, 0)) *
                         glm::rotate(glm::mat4(1), glm::radians(4.0f), V(0, 0, 1));
            const float length = 0.66f + kRifles[std::clamp(tier, 0, 4)].barrelLength;
            const V centre(0.2f + (kRifles[std::clamp(tier, 0, 4)].barrelLength - 0.62f) * 0.5f, 0,
                           0);
            frame(s, centre + V(0.25f, 0.45f, 2.6f), centre, length * 0.56f);
            break;
        }
        case StoreItem::Armour:
            part.mesh = "store_armour_" + n;
            part.model = glm::rotate(glm::mat4(1), glm::radians(-28.0f), V(0, 1, 0));
            frame(s, V(0, 0.35f, 2.2f), V(0, tier >= 4 ? 0.06f : 0, 0), tier >= 4 ? 0.52f : 0.4f);
            break;
        case StoreItem::Kit:
            part.mesh = "store_kit_" + n;
            part.model = glm::rotate(glm::mat4(1), glm::radians(-25.0f), V(0, 1, 0));
            frame(s, V(0, 0.9f, 1.8f), V(0, 0.17f, 0), tier == 0 ? 0.34f : 0.4f);
            break;
        case StoreItem::Ammo:
            part.mesh = "store_ammo_" + n;
            part.model = glm::rotate(glm::mat4(1), glm::radians(-28.0f), V(0, 1, 0));
            frame(s, V(0, 0.9f, 1.8f),
                  V(0.02f,
                    tier == 2   ? 0.25f
                    : tier == 1 ? 0.12f
                                : 0.06f,
                    0),
                  tier == 2   ? 0.5f
                  : tier == 1 ? 0.3f
                              : 0.22f);
            break;
    }
    s.parts.push_back(part);
    return s;
}

}  // namespace art

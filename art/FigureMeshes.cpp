// The figures: the humanoid's parts in their role variants, the soldiers' carried rifle, the
// civilians' and the prisoner's clothes, and the attack dog.
//
// A humanoid is eleven parts on the joints of art/HumanoidClips.h, each mesh in its joint's
// own space (limbs hang along -Y from the joint), so the clips and the hit colliders stay as
// they are. Cloth is white or light grey in the vertex colours and takes the part's tint, so
// one mesh serves every uniform; what must keep its own colour (skin, helmets, caps, boots,
// gloves, webbing, the rifle) is coloured here and sits on the parts the scenes tint white
// (the head) or reads as a darker shade of any tint (straps, pouches, camouflage blotches).
// The whole soldier is some 1 200 triangles: at 300 m through the scope he is a few dozen
// pixels tall, and the silhouette (helmet, pack, rifle, boots) is what tells him apart.
#include <cmath>

#include "art/Art.h"
#include "platform/render/MeshLibrary.h"

namespace art {

using namespace platform;

namespace {

using glm::vec3;

// Shades of the tint for what is sewn on a uniform.
constexpr vec3 kWebbing{0.5f, 0.48f, 0.4f};
constexpr vec3 kPouch{0.42f, 0.4f, 0.33f};
constexpr vec3 kCamoDark{0.58f, 0.6f, 0.52f};
constexpr vec3 kCamoMid{0.78f, 0.76f, 0.66f};
constexpr vec3 kSeam{0.82f, 0.82f, 0.8f};
// Colours of their own.
constexpr vec3 kBelt{0.2f, 0.18f, 0.15f};
constexpr vec3 kBrass{0.75f, 0.62f, 0.3f};
constexpr vec3 kGlove{0.2f, 0.18f, 0.16f};
constexpr vec3 kBoot{0.13f, 0.11f, 0.1f};
constexpr vec3 kSole{0.06f, 0.06f, 0.06f};
constexpr vec3 kSkin{0.86f, 0.68f, 0.55f};
constexpr vec3 kSkinShade{0.74f, 0.56f, 0.45f};
constexpr vec3 kEye{0.1f, 0.09f, 0.08f};
constexpr vec3 kHair{0.16f, 0.12f, 0.09f};

MeshBuilder& paint(MeshBuilder& b, vec3 c) {
    return b.color(c.r, c.g, c.b);
}

// An elliptical frustum along Y from y0 to y1: half-widths rx (across) and rz (front to
// back) at the bottom, scaled by `taper` at the top.
void tube(MeshBuilder& b, float y0, float y1, float rx, float rz, float taper, int sides,
          bool caps = true) {
    b.place({0, (y0 + y1) / 2, 0}, {0, 0, 0}, {rx, 1, rz})
        .cylinder(1, taper, std::abs(y1 - y0), sides, caps);
}

// A pouch or pocket on the side of a tube of half-widths rx, rz at height y; `angle` in degrees
// round from the front (-Z) towards +X.
void patch(MeshBuilder& b, float angle, float y, float rx, float rz, vec3 size) {
    const float a = glm::radians(angle);
    const vec3 at{std::sin(a) * (rx + size.z * 0.3f), y, -std::cos(a) * (rz + size.z * 0.3f)};
    b.place(at, {0, -angle, 0}).box(size);
}

// A camouflage blot: one flat quad (two triangles) laid on the face of an eight-sided tube of
// half-widths rx, rz at height y nearest `angle`, a few millimetres proud of it.
void blot(MeshBuilder& b, float angle, float y, float rx, float rz, float w, float h) {
    const float mid = 22.5f + 45.0f * std::round((angle - 22.5f) / 45.0f);
    auto corner = [&](float deg) {
        const float a = glm::radians(deg);
        return glm::vec2(rx * std::sin(a), -rz * std::cos(a));
    };
    const glm::vec2 p1 = corner(mid - 22.5f), p2 = corner(mid + 22.5f);
    const glm::vec2 m = (p1 + p2) * 0.5f, e = p2 - p1;
    glm::vec2 n = glm::normalize(glm::vec2(e.y, -e.x));
    if (glm::dot(n, m) < 0) n = -n;
    const float yaw = glm::degrees(std::atan2(-n.x, -n.y));
    b.place({m.x + n.x * 0.004f, y, m.y + n.y * 0.004f}, {0, yaw, 0});
    const float x = w / 2, z = h / 2;
    b.triangle({x, -z, 0}, {-x, -z, 0}, {-x, z, 0});
    b.triangle({x, -z, 0}, {-x, z, 0}, {x, z, 0});
}

// --- The humanoid ---------------------------------------------------------------------------

// The seat of the trousers and the belt, about the pelvis joint; hips at (+-0.1, -0.05).
Mesh pelvis(bool kit) {
    MeshBuilder b;
    tube(b, -0.14f, 0.08f, 0.175f, 0.11f, 1.04f, 8);
    paint(b, kBelt);
    tube(b, 0.03f, 0.09f, 0.185f, 0.12f, 1.0f, 8, false);
    paint(b, kBrass).place({0, 0.06f, -0.122f}).box({0.05f, 0.04f, 0.01f});
    paint(b, kSeam).place({0, -0.06f, -0.112f}).box({0.012f, 0.1f, 0.01f});  // fly
    if (kit) {
        paint(b, kPouch);
        for (float angle : {80.0f, 280.0f})
            patch(b, angle, 0.01f, 0.185f, 0.12f, {0.08f, 0.09f, 0.05f});
    }
    return b.build();
}

enum class Top { Vest, Tunic, Coat, Shirt };

// Waist at the joint (the spine's base), shoulders at (+-0.2, 0.45), the neck at 0.55.
Mesh torso(Top top, bool camo) {
    MeshBuilder b;
    // The chest widens from the waist to the shoulders; a rounded yoke over them.
    tube(b, 0.0f, 0.4f, 0.165f, 0.105f, 1.22f, 8, false);
    b.place({0, 0.42f, 0}, {0, 0, 0}, {0.4f, 0.12f, 0.25f}).sphere(0.5f, 8, 4);
    paint(b, kSeam).place({0, 0.5f, 0}).cylinder(0.065f, 0.06f, 0.06f, 8, false);  // collar
    if (camo) {
        const struct {
            float angle, y, w, h;
            bool dark;
        } blots[] = {{-40, 0.12f, 0.09f, 0.07f, true}, {30, 0.3f, 0.08f, 0.1f, false},
                     {95, 0.2f, 0.1f, 0.08f, true},    {-100, 0.33f, 0.07f, 0.09f, false},
                     {160, 0.25f, 0.11f, 0.08f, true}, {-150, 0.1f, 0.08f, 0.06f, false},
                     {200, 0.36f, 0.07f, 0.06f, true}, {-10, 0.36f, 0.06f, 0.05f, true}};
        for (const auto& p : blots) {
            paint(b, p.dark ? kCamoDark : kCamoMid);
            const float r = 1 + 0.22f * p.y / 0.4f;
            blot(b, p.angle, p.y, 0.165f * r, 0.105f * r, p.w, p.h);
        }
    }
    switch (top) {
        case Top::Vest:  // load-bearing vest: front panel, magazine pouches, straps, a pack
            paint(b, kWebbing).place({0, 0.24f, -0.12f}).box({0.3f, 0.3f, 0.04f});
            paint(b, kPouch);
            for (float x : {-0.09f, 0.0f, 0.09f})
                b.place({x, 0.15f, -0.15f}).box({0.075f, 0.1f, 0.04f});
            paint(b, kWebbing);
            for (float x : {-0.11f, 0.11f}) {
                b.place({x, 0.42f, -0.02f}, {0, 0, 0}).box({0.06f, 0.03f, 0.28f});
                b.place({x, 0.28f, 0.13f}).box({0.05f, 0.3f, 0.02f});
            }
            paint(b, kPouch).place({0, 0.27f, 0.19f}).box({0.26f, 0.28f, 0.12f});  // pack
            paint(b, kWebbing)
                .place({0, 0.43f, 0.18f}, {90, 0, 0})
                .cylinder(0.05f, 0.05f, 0.26f, 6);
            break;
        case Top::Tunic:  // fatigues: two breast pockets and a row of buttons
            paint(b, kSeam);
            for (float x : {-0.08f, 0.08f}) b.place({x, 0.3f, -0.135f}).box({0.08f, 0.08f, 0.01f});
            paint(b, kBelt);
            for (float y : {0.12f, 0.22f, 0.32f})
                b.place({0, y, -0.128f}).box({0.02f, 0.02f, 0.01f});
            break;
        case Top::Coat:  // an officer's coat: skirt over the hips, Sam Browne belt, brass
            tube(b, -0.2f, 0.02f, 0.19f, 0.125f, 0.9f, 8, false);
            paint(b, kBelt);
            tube(b, 0.02f, 0.07f, 0.17f, 0.11f, 1.0f, 8, false);
            b.place({0.0f, 0.27f, -0.01f}, {0, 0, -38}).box({0.035f, 0.55f, 0.25f});
            paint(b, kBrass);
            for (float y : {0.14f, 0.24f, 0.34f})
                b.place({0, y, -0.135f}).box({0.02f, 0.02f, 0.01f});
            for (float x : {-0.17f, 0.17f}) b.place({x, 0.47f, 0}).box({0.08f, 0.015f, 0.1f});
            break;
        case Top::Shirt:  // an open collar's two flaps and a placket of buttons
            paint(b, kSeam);
            for (float x : {-1.0f, 1.0f})
                b.place({x * 0.04f, 0.5f, -0.07f}, {-35, x * 28.0f, 0})
                    .box({0.075f, 0.05f, 0.012f});
            b.place({0, 0.25f, -0.127f}).box({0.022f, 0.38f, 0.008f});
            break;
    }
    return b.build();
}

// A face on the head sphere: eyes, brows, nose, mouth and ears; the neck below.
void face(MeshBuilder& b, bool stubble) {
    paint(b, kSkin);
    b.place({0, -0.02f, 0}).cylinder(0.058f, 0.06f, 0.1f, 8, false);                    // neck
    b.place({0, 0.12f, 0}, {0, 0, 0}, {0.19f, 0.245f, 0.215f}).sphere(0.5f, 8, 6);      // skull
    b.place({0, 0.045f, -0.04f}, {0, 0, 0}, {0.15f, 0.08f, 0.14f}).sphere(0.5f, 6, 3);  // jaw
    paint(b, kSkinShade);
    b.place({0, 0.115f, -0.112f}, {-12, 0, 0}).box({0.03f, 0.05f, 0.035f});  // nose
    for (float x : {-0.095f, 0.095f}) b.place({x, 0.12f, 0.0f}).box({0.025f, 0.06f, 0.04f});
    paint(b, kEye);
    for (float x : {-0.04f, 0.04f}) b.place({x, 0.145f, -0.098f}).box({0.03f, 0.014f, 0.01f});
    b.place({0, 0.168f, -0.096f}).box({0.11f, 0.01f, 0.012f});  // brows
    paint(b, {0.5f, 0.3f, 0.26f}).place({0, 0.068f, -0.098f}).box({0.045f, 0.012f, 0.012f});
    if (stubble)
        paint(b, {0.45f, 0.36f, 0.3f})
            .place({0, 0.04f, -0.05f}, {0, 0, 0}, {0.152f, 0.07f, 0.142f})
            .sphere(0.5f, 6, 3);
}

enum class Headgear { Helmet, OfficerCap, FieldCap, Hair, BareStubble };

// Head joint at the top of the neck; the head's collider is a 0.16 m sphere at y 0.13.
Mesh head(Headgear gear) {
    MeshBuilder b;
    face(b, gear == Headgear::BareStubble);
    switch (gear) {
        case Headgear::Helmet: {
            const vec3 shell{0.3f, 0.34f, 0.38f};
            paint(b, shell)
                .place({0, 0.17f, 0.005f}, {0, 0, 0}, {0.27f, 0.24f, 0.29f})
                .sphere(0.5f, 8, 4);
            paint(b, shell * 0.85f)
                .place({0, 0.165f, 0.005f}, {0, 0, 0}, {1.0f, 1, 1.07f})
                .cylinder(0.15f, 0.138f, 0.03f, 8, false);  // rim
            paint(b, kBelt);
            for (float x : {-0.088f, 0.088f})
                b.place({x, 0.08f, -0.035f}, {0, 0, x > 0 ? 8.0f : -8.0f})
                    .box({0.012f, 0.14f, 0.02f});
            break;
        }
        case Headgear::OfficerCap: {
            const vec3 cloth{0.32f, 0.13f, 0.11f};
            paint(b, cloth).place({0, 0.245f, 0}).cylinder(0.118f, 0.148f, 0.075f, 8, false);
            paint(b, cloth * 0.9f)
                .place({0, 0.285f, 0}, {0, 0, 0}, {1, 0.2f, 1.06f})
                .sphere(0.15f, 8, 2);
            paint(b, kBelt).place({0, 0.222f, 0}).cylinder(0.121f, 0.122f, 0.03f, 8, false);
            b.place({0, 0.215f, -0.13f}, {14, 0, 0}).box({0.18f, 0.012f, 0.09f});  // peak
            paint(b, kBrass).place({0, 0.255f, -0.142f}).box({0.035f, 0.03f, 0.01f});
            break;
        }
        case Headgear::FieldCap: {
            const vec3 cloth{0.44f, 0.46f, 0.33f};
            paint(b, cloth).place({0, 0.235f, 0.005f}).cylinder(0.112f, 0.108f, 0.07f, 8, false);
            b.place({0, 0.27f, 0.005f}).cylinder(0.108f, 0.108f, 0.01f, 8);
            paint(b, cloth * 0.8f)
                .place({0, 0.205f, -0.13f}, {8, 0, 0})
                .box({0.16f, 0.012f, 0.07f});
            break;
        }
        case Headgear::Hair:
        case Headgear::BareStubble:
            paint(b, kHair)
                .place({0, 0.17f, 0.012f}, {0, 0, 0}, {0.2f, 0.19f, 0.225f})
                .sphere(0.5f, 8, 4);
            b.place({0, 0.13f, 0.07f}, {0, 0, 0}, {0.2f, 0.16f, 0.1f}).sphere(0.5f, 6, 3);
            break;
    }
    return b.build();
}

// Upper arm: shoulder ball and sleeve to the elbow at -0.3.
Mesh upperArm(bool camo) {
    MeshBuilder b;
    b.place({0, -0.015f, 0}).sphere(0.062f, 6, 3);
    tube(b, -0.3f, -0.02f, 0.056f, 0.056f, 1.12f, 8);
    if (camo) {
        paint(b, kCamoDark);
        blot(b, 80, -0.12f, 0.062f, 0.062f, 0.05f, 0.07f);
        paint(b, kCamoMid);
        blot(b, -60, -0.2f, 0.058f, 0.058f, 0.045f, 0.06f);
    }
    return b.build();
}

// Lower arm from the elbow: forearm, cuff, and the hand at -0.28 .. -0.36 (the rifle's grip).
// A bare arm (shirtsleeves) takes the skin tint whole; a soldier's hand is gloved.
Mesh lowerArm(bool bare) {
    MeshBuilder b;
    b.sphere(0.055f, 6, 3);  // elbow
    tube(b, -0.25f, 0.0f, 0.045f, 0.048f, 1.15f, 8);
    if (!bare) paint(b, kSeam).place({0, -0.24f, 0}).cylinder(0.05f, 0.05f, 0.03f, 8, false);
    if (!bare) paint(b, kGlove);
    b.place({0, -0.3f, -0.005f}).box({0.06f, 0.1f, 0.085f});                  // palm
    b.place({0, -0.355f, -0.005f}, {-15, 0, 0}).box({0.055f, 0.04f, 0.08f});  // fingers
    b.place({0.025f, -0.29f, -0.05f}, {0, 0, 20}).box({0.025f, 0.06f, 0.025f});
    return b.build();
}

// Thigh from the hip down to the knee at -0.45 (nothing above the joint: the hip ball is
// the pelvis's).
Mesh upperLeg(bool camo, bool pocket) {
    MeshBuilder b;
    tube(b, -0.45f, 0.0f, 0.07f, 0.07f, 1.25f, 8);
    if (pocket) {
        paint(b, kPouch);
        for (float angle : {90.0f, -90.0f})
            patch(b, angle, -0.2f, 0.078f, 0.078f, {0.1f, 0.12f, 0.035f});
    }
    if (camo) {
        paint(b, kCamoDark);
        blot(b, 20, -0.12f, 0.082f, 0.082f, 0.06f, 0.09f);
        blot(b, 190, -0.3f, 0.078f, 0.078f, 0.06f, 0.08f);
        paint(b, kCamoMid);
        blot(b, -30, -0.33f, 0.076f, 0.076f, 0.05f, 0.07f);
        blot(b, 150, -0.08f, 0.084f, 0.084f, 0.06f, 0.06f);
    }
    return b.build();
}

// Shin from the knee, and the boot: the sole's underside at -0.455, toe forward (-Z).
Mesh lowerLeg() {
    MeshBuilder b;
    b.sphere(0.07f, 6, 3);  // knee
    tube(b, -0.34f, 0.0f, 0.058f, 0.062f, 1.15f, 8);
    paint(b, kBoot);
    tube(b, -0.42f, -0.3f, 0.062f, 0.066f, 1.0f, 8, false);
    b.place({0, -0.415f, -0.06f}).box({0.105f, 0.07f, 0.19f});
    b.place({0, -0.41f, -0.165f}, {-20, 0, 0}).box({0.1f, 0.05f, 0.06f});  // toe cap
    paint(b, kSole).place({0, -0.445f, -0.045f}).box({0.115f, 0.02f, 0.27f});
    return b.build();
}

// The soldiers' rifle, held at the grip (its origin) and hung from the right hand with the
// barrel along -Z: stock, receiver, magazine, barrel with its sight and a sling under it.
Mesh carriedRifle() {
    MeshBuilder b;
    const vec3 wood{0.42f, 0.28f, 0.16f}, steel{0.16f, 0.16f, 0.17f}, sling{0.3f, 0.28f, 0.2f};
    paint(b, wood);
    b.place({0, -0.035f, 0.28f}, {-6, 0, 0}).box({0.045f, 0.11f, 0.26f});  // stock
    b.place({0, -0.005f, 0.12f}).box({0.042f, 0.06f, 0.1f});               // wrist
    b.place({0, 0.02f, -0.32f}).box({0.05f, 0.055f, 0.3f});                // handguard
    b.place({0, -0.06f, 0.02f}, {12, 0, 0}).box({0.035f, 0.09f, 0.045f});  // grip
    paint(b, steel);
    b.place({0, 0.03f, -0.06f}).box({0.052f, 0.07f, 0.24f});                      // receiver
    b.place({0, 0.035f, -0.65f}, {90, 0, 0}).cylinder(0.011f, 0.011f, 0.42f, 6);  // barrel
    b.place({0, 0.035f, -0.87f}, {90, 0, 0}).cylinder(0.016f, 0.016f, 0.05f, 6);  // muzzle
    b.place({0, 0.07f, -0.8f}).box({0.008f, 0.03f, 0.01f});                       // front sight
    b.place({0, 0.075f, -0.02f}).box({0.03f, 0.02f, 0.05f});                      // rear sight
    b.place({0, -0.06f, -0.11f}, {-18, 0, 0}).box({0.035f, 0.15f, 0.06f});        // magazine
    paint(b, sling);
    b.place({0, -0.07f, -0.2f}, {8, 0, 0}).box({0.012f, 0.01f, 0.62f});
    b.place({0, -0.03f, 0.4f}).box({0.014f, 0.06f, 0.012f});
    return b.build();
}

// --- The dog --------------------------------------------------------------------------------
// A lean shepherd: tan with a dark saddle and muzzle, pricked ears, a collar. Parts on the
// dog's joints (art/DogJoints.h), each in its joint's space.

constexpr vec3 kTan{0.62f, 0.46f, 0.28f};
constexpr vec3 kSaddle{0.2f, 0.15f, 0.11f};
constexpr vec3 kTanDark{0.48f, 0.34f, 0.2f};

Mesh dogBody() {
    MeshBuilder b;
    paint(b, kTan);
    b.place({0, 0.02f, -0.2f}, {0, 0, 0}, {0.3f, 0.36f, 0.5f}).sphere(0.5f, 8, 6);  // chest
    b.place({0, 0.0f, 0.05f}, {90, 0, 0}, {0.24f, 1, 0.26f}).cylinder(0.5f, 0.42f, 0.7f, 8);
    b.place({0, 0.02f, 0.32f}, {0, 0, 0}, {0.25f, 0.28f, 0.3f}).sphere(0.5f, 8, 5);  // haunch
    paint(b, kSaddle).place({0, 0.11f, 0.02f}, {0, 0, 0}, {0.22f, 0.1f, 0.62f}).sphere(0.5f, 8, 4);
    paint(b, kTan)
        .place({0, 0.12f, -0.42f}, {-50, 0, 0}, {0.17f, 1, 0.16f})
        .cylinder(0.5f, 0.42f, 0.26f, 8);  // neck
    paint(b, {0.55f, 0.12f, 0.08f})
        .place({0, 0.14f, -0.46f}, {-50, 0, 0})
        .cylinder(0.09f, 0.09f, 0.035f, 8, false);
    return b.build();
}

Mesh dogHead() {
    MeshBuilder b;
    paint(b, kTan).place({0, 0.0f, 0.0f}, {0, 0, 0}, {0.19f, 0.17f, 0.2f}).sphere(0.5f, 8, 5);
    paint(b, kTanDark)
        .place({0, -0.035f, -0.16f}, {90, 0, 0}, {1, 1, 0.8f})
        .cylinder(0.055f, 0.04f, 0.17f, 6);
    paint(b, kSaddle).place({0, -0.015f, -0.25f}).box({0.045f, 0.035f, 0.025f});  // nose
    b.place({0, -0.075f, -0.13f}).box({0.06f, 0.015f, 0.12f});                    // mouth line
    for (float x : {-0.05f, 0.05f}) {
        b.place({x, 0.03f, -0.085f}).box({0.022f, 0.015f, 0.012f});  // eyes
        b.place({x * 1.3f, 0.12f, 0.03f}, {0, 0, x > 0 ? -12.0f : 12.0f})
            .cylinder(0.04f, 0.0f, 0.1f, 4);  // ear
    }
    return b.build();
}

Mesh dogLeg() {
    MeshBuilder b;
    paint(b, kTan);
    tube(b, -0.22f, 0.02f, 0.036f, 0.046f, 1.3f, 6);  // upper leg
    paint(b, kTanDark);
    tube(b, -0.4f, -0.2f, 0.025f, 0.028f, 1.2f, 6);
    b.place({0, -0.41f, -0.025f}).box({0.05f, 0.028f, 0.07f});  // paw
    return b.build();
}

Mesh dogTail() {
    MeshBuilder b;
    paint(b, kTanDark)
        .place({0, -0.04f, 0.14f}, {65, 0, 0}, {1, 1, 1})
        .cylinder(0.035f, 0.018f, 0.32f, 6);
    paint(b, kSaddle).place({0, -0.1f, 0.27f}, {65, 0, 0}).cylinder(0.02f, 0.0f, 0.08f, 6);
    return b.build();
}

// The whole dog in its rest pose, for the corpse: the parts at the joints' rest offsets.
Mesh dog() {
    MeshBuilder b;
    b.place({0, 0.52f, 0}).append(dogBody());
    b.place({0, 0.68f, -0.5f}).append(dogHead());
    b.place({0, 0.55f, 0.42f}).append(dogTail());
    for (float x : {-0.1f, 0.1f})
        for (float z : {-0.3f, 0.3f}) b.place({x, 0.42f, z}).append(dogLeg());
    return b.build();
}

}  // namespace

void addFigureMeshes(MeshLibrary& lib) {
    // The soldier in combat kit (every rifleman) and its variants by role.
    lib.add("soldier_pelvis", pelvis(true));
    lib.add("soldier_torso", torso(Top::Vest, true));
    lib.add("soldier_head", head(Headgear::Helmet));
    lib.add("soldier_upper_arm", upperArm(true));
    lib.add("soldier_lower_arm", lowerArm(false));
    lib.add("soldier_upper_leg", upperLeg(true, true));
    lib.add("soldier_lower_leg", lowerLeg());
    lib.add("soldier_rifle", carriedRifle());
    lib.add("soldier_pelvis_plain", pelvis(false));
    lib.add("soldier_torso_fatigues", torso(Top::Tunic, false));
    lib.add("soldier_torso_officer", torso(Top::Coat, false));
    lib.add("soldier_upper_arm_plain", upperArm(false));
    lib.add("soldier_upper_leg_plain", upperLeg(false, false));
    lib.add("soldier_head_officer", head(Headgear::OfficerCap));
    lib.add("soldier_head_fieldcap", head(Headgear::FieldCap));
    // Civilians and the prisoner: shirts, bare forearms, bare heads.
    lib.add("prisoner_head", head(Headgear::BareStubble));
    lib.add("prisoner_torso", torso(Top::Shirt, false));
    lib.add("civilian_head", head(Headgear::Hair));
    lib.add("bare_lower_arm", lowerArm(true));
    // The dog.
    lib.add("dog", dog());
    lib.add("dog_body", dogBody());
    lib.add("dog_head", dogHead());
    lib.add("dog_leg", dogLeg());
    lib.add("dog_tail", dogTail());
}

}  // namespace art

// The vehicles that drive and fly routes: a military truck, a jeep, a tank, an attack
// helicopter, a transport helicopter and the tank's rocket. The parts that move on their own
// (wheels, turret, barrel, rotors) are meshes of their own so that scenes hang them as
// children and scripts turn them; each turns about its own origin. Bodies face -Z with the
// origin at the middle of the base, sizes in metres.
//
// Through the scope at 300 m a vehicle is a few dozen pixels across, so each has a shape
// and a colour block that reads at that size: the truck's pale canvas, the jeep's sand
// paint, the tank's long barrel, the gunship's narrow dark body and the transport's bulk,
// and wheels and rotor blades with a light mark on them so that a turn shows.
#include <cmath>

#include "art/Art.h"
#include "platform/render/MeshLibrary.h"

namespace art {

using namespace platform;

namespace {

// Panel lines, seams and edges are thin dark strips standing a centimetre proud of a face:
// vertex colour only, no texture, so they cost a few triangles and nothing per pixel.
constexpr float kProud = 0.012f;

MeshBuilder& seam(MeshBuilder& b, glm::vec3 at, glm::vec3 size, float shade = 0.55f,
                  glm::vec3 base = {0.33f, 0.38f, 0.24f}) {
    return b.color(base.x * shade, base.y * shade, base.z * shade).place(at).box(size);
}

// A headlight: dark rim, pale lens, facing -Z.
void headlight(MeshBuilder& b, glm::vec3 at, float r) {
    b.color(0.12f, 0.12f, 0.11f).place(at, {90, 0, 0}).cylinder(r * 1.2f, r * 1.2f, 0.06f, 8);
    b.color(0.92f, 0.9f, 0.78f)
        .place(at - glm::vec3(0, 0, 0.032f), {90, 0, 0})
        .cylinder(r, r, 0.01f, 8);
}

// A road wheel along X (turns about its local x): dark tyre, pale hub with five lugs set
// off-centre, so that a turn of a few degrees shows.
Mesh roadWheel(float radius, float width) {
    MeshBuilder b;
    b.color(0.1f, 0.1f, 0.1f).place({0, 0, 0}, {0, 0, 90}).cylinder(radius, radius, width, 12);
    b.color(0.62f, 0.6f, 0.5f)
        .place({0, 0, 0}, {0, 0, 90})
        .cylinder(radius * 0.5f, radius * 0.5f, width * 1.08f, 8);
    b.color(0.85f, 0.8f, 0.45f);
    for (int i = 0; i < 5; ++i) {
        const float a = glm::radians(72.0f * static_cast<float>(i));
        b.place({0, std::cos(a) * radius * 0.3f, std::sin(a) * radius * 0.3f})
            .box({width * 1.16f, radius * 0.12f, radius * 0.12f});
    }
    // Tread blocks round the tyre, so it reads as a tyre up close.
    b.color(0.07f, 0.07f, 0.07f);
    for (int i = 0; i < 8; ++i) {
        const float deg = 45.0f * static_cast<float>(i) + 22.5f;
        const float a = glm::radians(deg);
        b.place({0, std::cos(a) * radius, std::sin(a) * radius}, {deg, 0, 0})
            .box({width * 0.9f, radius * 0.08f, radius * 0.22f});
    }
    // One bright stripe across the tread, the mark that shows the wheel turning from afar.
    b.color(0.9f, 0.88f, 0.8f)
        .place({0, radius * 0.98f, 0})
        .box({width * 1.02f, 0.05f, radius * 0.35f});
    return b.build();
}

// A rotor about its local y: `blades` blades of `span` metres tip to tip, one tip painted.
Mesh rotor(float span, int blades, float chord) {
    MeshBuilder b;
    b.color(0.12f, 0.12f, 0.12f).cylinder(0.22f, 0.22f, 0.2f, 8);
    for (int i = 0; i < blades; ++i) {
        const float yaw = 180.0f / static_cast<float>(blades) * static_cast<float>(i);
        b.color(0.14f, 0.14f, 0.14f).place({0, 0.05f, 0}, {0, yaw, 0}).box({span, 0.05f, chord});
    }
    b.color(0.95f, 0.85f, 0.2f)
        .place({span * 0.45f, 0.06f, 0})
        .box({span * 0.1f, 0.06f, chord * 1.05f});
    return b.build();
}

// A tail rotor about its local x: two blades crossing, one tip painted.
Mesh tailRotor(float span) {
    MeshBuilder b;
    b.color(0.14f, 0.14f, 0.14f).box({0.06f, span, 0.16f});
    b.place({0, 0, 0}, {90, 0, 0}).box({0.06f, span, 0.16f});
    b.color(0.95f, 0.85f, 0.2f).place({0.01f, span * 0.42f, 0}).box({0.07f, span * 0.16f, 0.17f});
    return b.build();
}

// The army truck without its wheels (six hang from "Wheel" children at y 0.5): a cab with
// doors, side windows, mirrors and lamps, mudguards over the wheels, a fuel tank and an
// exhaust, and the pale canvas over the load with its hoops showing through.
Mesh militaryTruck() {
    const glm::vec3 olive{0.33f, 0.38f, 0.24f};
    MeshBuilder b;
    b.color(0.16f, 0.16f, 0.14f).place({0, 0.75f, 0}).box({1.9f, 0.3f, 7.0f});            // chassis
    b.color(olive.x, olive.y, olive.z).place({0, 1.5f, -2.55f}).box({2.4f, 1.5f, 1.9f});  // cab
    b.color(olive.x * 1.08f, olive.y * 1.08f, olive.z * 1.08f)
        .place({0, 2.3f, -2.5f})
        .box({2.3f, 0.12f, 1.8f});                                                         // roof
    b.color(olive.x, olive.y, olive.z).place({0, 1.05f, -3.65f}).box({2.3f, 0.8f, 0.5f});  // bonnet
    b.place({0, 1.47f, -3.65f}, {-8, 0, 0}).box({2.1f, 0.06f, 0.45f});
    b.color(0.2f, 0.27f, 0.32f).place({0, 1.9f, -3.51f}).box({2.1f, 0.55f, 0.04f});  // windscreen
    b.color(0.1f, 0.1f, 0.1f).place({0, 1.9f, -3.52f}).box({0.06f, 0.56f, 0.05f});   // its pillar
    for (float x : {-1.21f, 1.21f}) {
        b.color(0.2f, 0.27f, 0.32f)
            .place({x, 1.9f, -2.75f})
            .box({0.03f, 0.5f, 0.7f});                                      // side windows
        seam(b, {x * 1.002f, 1.35f, -2.05f}, {0.03f, 0.95f, 0.03f});        // door's back edge
        seam(b, {x * 1.002f, 1.55f, -2.45f}, {0.03f, 0.03f, 0.15f}, 0.3f);  // handle
        b.color(0.12f, 0.12f, 0.12f)
            .place({x * 1.1f, 1.95f, -3.4f})
            .box({0.06f, 0.3f, 0.04f});                                    // mirror
        seam(b, {x * 0.55f, 1.45f, -3.651f}, {0.02f, 0.02f, 0.5f}, 0.6f);  // bonnet seam
    }
    b.color(0.15f, 0.15f, 0.13f).place({0, 0.95f, -3.92f}).box({2.0f, 0.4f, 0.06f});  // grille
    b.color(0.08f, 0.08f, 0.08f);
    for (int i = 0; i < 5; ++i)
        b.place({-0.6f + 0.3f * static_cast<float>(i), 0.95f, -3.955f}).box({0.04f, 0.34f, 0.02f});
    b.color(0.14f, 0.14f, 0.13f).place({0, 0.62f, -4.0f}).box({2.4f, 0.16f, 0.12f});  // bumper
    for (float x : {-0.85f, 0.85f}) headlight(b, {x, 1.15f, -3.93f}, 0.11f);
    // Mudguards over the front wheels and the rear pairs.
    b.color(olive.x * 0.85f, olive.y * 0.85f, olive.z * 0.85f);
    for (float x : {-1.1f, 1.1f}) {
        b.place({x, 1.12f, -2.6f}).box({0.42f, 0.06f, 1.2f});
        b.place({x, 1.22f, 1.5f}).box({0.42f, 0.06f, 2.6f});
    }
    b.color(0.2f, 0.22f, 0.16f)
        .place({1.05f, 0.85f, -1.2f}, {0, 0, 90})
        .cylinder(0.25f, 0.25f, 0.5f, 8);  // fuel tank
    b.color(0.1f, 0.1f, 0.1f)
        .place({-1.15f, 2.3f, -1.75f})
        .cylinder(0.05f, 0.05f, 1.4f, 6);  // exhaust
    // The bed, its drop sides' seams, and the tailgate.
    b.color(0.3f, 0.34f, 0.22f).place({0, 1.15f, 1.0f}).box({2.5f, 0.5f, 4.6f});
    for (float x : {-1.251f, 1.251f})
        for (float z : {-0.5f, 1.0f, 2.5f})
            seam(b, {x, 1.15f, z}, {0.02f, 0.46f, 0.04f}, 0.6f, {0.3f, 0.34f, 0.22f});
    seam(b, {0, 1.15f, 3.301f}, {2.4f, 0.04f, 0.02f}, 0.6f, {0.3f, 0.34f, 0.22f});
    b.color(0.85f, 0.15f, 0.1f);
    for (float x : {-1.05f, 1.05f})
        b.place({x, 1.0f, 3.31f}).box({0.14f, 0.08f, 0.03f});  // tail lamps
    // The pale canvas over the load: the shape that says "truck" from far off.
    const glm::vec3 canvas{0.62f, 0.58f, 0.44f};
    b.color(canvas.x, canvas.y, canvas.z).place({0, 2.25f, 1.0f}).box({2.5f, 1.7f, 4.6f});
    b.color(0.55f, 0.52f, 0.4f)
        .place({0, 3.1f, 1.0f}, {90, 0, 0}, {1, 1, 0.35f})
        .cylinder(1.25f, 1.25f, 4.6f, 10);  // the canvas's round top
    b.color(canvas.x * 0.82f, canvas.y * 0.82f, canvas.z * 0.82f);
    for (float z : {-0.6f, 0.4f, 1.4f, 2.4f}) {  // hoops under the canvas
        for (float x : {-1.255f, 1.255f}) b.place({x, 2.3f, z}).box({0.02f, 1.6f, 0.08f});
        b.place({0, 3.1f, z}, {90, 0, 0}, {1, 1, 0.36f}).cylinder(1.262f, 1.262f, 0.08f, 10, false);
    }
    b.color(0.45f, 0.42f, 0.32f);
    for (float x : {-0.8f, 0.0f, 0.8f})
        b.place({x, 2.3f, 3.31f}).box({0.05f, 1.5f, 0.02f});  // rear ties
    b.color(0.15f, 0.15f, 0.13f);
    for (float x : {-1.05f, 1.05f}) b.place({x, 1.0f, -1.3f}).box({0.5f, 0.3f, 0.6f});  // steps
    return b.build();
}

// The jeep without its wheels: open body in sand paint, roll bar, spare wheel, a windscreen
// frame, a slatted grille with lamps, door cut-outs and a jerrycan; the four wheels hang from
// children at y 0.42.
Mesh jeep(glm::vec3 sand = {0.78f, 0.66f, 0.3f}) {
    MeshBuilder b;
    b.color(sand.x, sand.y, sand.z).place({0, 0.8f, 0}).box({1.7f, 0.6f, 3.6f});  // body
    b.place({0, 1.0f, -1.45f}).box({1.6f, 0.25f, 0.8f});                          // bonnet
    b.color(sand.x * 0.87f, sand.y * 0.85f, sand.z * 0.8f);
    for (float x : {-0.92f, 0.92f})  // wings over the wheels
        for (float z : {-1.2f, 1.2f}) b.place({x, 1.02f, z}).box({0.3f, 0.12f, 1.0f});
    for (float x : {-0.851f, 0.851f}) {
        seam(b, {x, 0.95f, -0.25f}, {0.02f, 0.3f, 0.03f}, 0.55f, sand);  // door cut-outs
        seam(b, {x, 0.95f, 0.45f}, {0.02f, 0.3f, 0.03f}, 0.55f, sand);
        seam(b, {x, 0.81f, 0.1f}, {0.02f, 0.03f, 0.7f}, 0.55f, sand);
    }
    seam(b, {0, 1.126f, -1.45f}, {0.02f, 0.02f, 0.78f}, 0.6f, sand);                // bonnet seam
    b.color(0.2f, 0.2f, 0.18f).place({0, 0.85f, -1.81f}).box({1.2f, 0.4f, 0.03f});  // grille
    b.color(sand.x * 0.7f, sand.y * 0.7f, sand.z * 0.66f);
    for (int i = 0; i < 7; ++i)
        b.place({-0.42f + 0.14f * static_cast<float>(i), 0.85f, -1.83f}).box({0.05f, 0.36f, 0.02f});
    for (float x : {-0.62f, 0.62f}) headlight(b, {x, 0.95f, -1.82f}, 0.08f);
    b.color(0.14f, 0.14f, 0.13f).place({0, 0.5f, -1.86f}).box({1.8f, 0.1f, 0.1f});  // bumper
    b.color(0.2f, 0.2f, 0.18f).place({0, 1.55f, -0.75f}).box({1.6f, 0.7f, 0.05f});  // screen frame
    b.color(0.3f, 0.4f, 0.45f).place({0, 1.55f, -0.76f}).box({1.4f, 0.5f, 0.03f});  // glass
    b.color(0.2f, 0.2f, 0.18f);
    for (float x : {-0.75f, 0.75f}) b.place({x, 1.55f, 0.6f}).box({0.08f, 0.9f, 0.08f});
    b.place({0, 2.0f, 0.6f}).box({1.58f, 0.08f, 0.08f});                          // roll bar
    b.color(0.35f, 0.3f, 0.22f).place({0, 1.15f, 0.3f}).box({1.4f, 0.3f, 0.5f});  // seats
    b.place({0, 1.45f, 0.5f}).box({1.4f, 0.4f, 0.1f});                            // seat backs
    b.color(0.25f, 0.3f, 0.18f).place({0.6f, 1.25f, 1.45f}).box({0.18f, 0.36f, 0.26f});  // jerrycan
    b.color(0.1f, 0.1f, 0.1f)
        .place({0, 0.95f, 1.88f}, {90, 0, 0})
        .cylinder(0.38f, 0.38f, 0.25f, 10);  // spare wheel
    b.color(0.62f, 0.6f, 0.5f).place({0, 0.95f, 2.0f}, {90, 0, 0}).cylinder(0.18f, 0.18f, 0.02f, 8);
    return b.build();
}

// The tank's hull with its tracks. The turret ring is at y 1.6. The tracks are belts round a
// drive sprocket, an idler and six road wheels that show outside them; fenders over the
// tracks, an engine deck with its grilles, tow hooks, lamps and stowage boxes.
Mesh armourHull() {
    const glm::vec3 paint{0.36f, 0.4f, 0.27f};
    MeshBuilder b;
    b.color(paint.x, paint.y, paint.z).place({0, 1.05f, 0}).box({2.6f, 0.8f, 6.4f});
    b.place({0, 1.5f, -0.3f}).box({2.7f, 0.2f, 5.2f});
    b.color(0.32f, 0.36f, 0.24f)
        .place({0, 1.1f, -3.35f}, {-30, 0, 0})
        .box({2.6f, 0.5f, 0.8f});  // sloped glacis
    seam(b, {0, 1.61f, -0.3f}, {2.5f, 0.02f, 0.03f}, 0.55f, paint);
    seam(b, {0, 1.61f, 1.4f}, {2.5f, 0.02f, 0.03f}, 0.55f, paint);
    // Engine deck grilles behind the turret.
    b.color(0.14f, 0.15f, 0.12f);
    for (int i = 0; i < 6; ++i)
        b.place({-0.75f + 0.3f * static_cast<float>(i), 1.61f, 1.95f}).box({0.16f, 0.02f, 0.9f});
    for (float x : {-0.9f, 0.9f}) headlight(b, {x, 1.5f, -2.95f}, 0.09f);
    b.color(0.2f, 0.2f, 0.18f);
    for (float x : {-0.8f, 0.8f}) b.place({x, 0.75f, -3.3f}).box({0.15f, 0.2f, 0.2f});  // tow hooks
    for (float x : {-1.7f, 1.7f}) {
        // Fenders and stowage boxes over the track.
        b.color(paint.x * 0.9f, paint.y * 0.9f, paint.z * 0.9f)
            .place({x, 1.1f, 0})
            .box({0.75f, 0.06f, 6.6f});
        b.color(paint.x * 0.8f, paint.y * 0.8f, paint.z * 0.8f);
        for (float z : {-1.4f, 1.2f}) b.place({x, 1.28f, z}).box({0.55f, 0.3f, 1.0f});
        // The track: top and bottom runs, and the ends round sprocket and idler.
        b.color(0.13f, 0.13f, 0.12f);
        b.place({x, 0.98f, 0}).box({0.66f, 0.08f, 5.9f});
        b.place({x, 0.06f, 0}).box({0.66f, 0.08f, 5.2f});
        for (float z : {-2.95f, 2.95f})
            b.place({x, 0.55f, z}, {0, 0, 90}).cylinder(0.46f, 0.46f, 0.66f, 10);
        // Track links: a darker strip every 0.6 m across the top run.
        b.color(0.07f, 0.07f, 0.07f);
        for (int i = 0; i < 10; ++i)
            b.place({x, 1.025f, -2.7f + 0.6f * static_cast<float>(i)}).box({0.67f, 0.02f, 0.05f});
        for (int i = 0; i < 6; ++i) {
            const float z = -2.3f + 0.92f * static_cast<float>(i);
            b.color(0.24f, 0.25f, 0.2f)
                .place({x, 0.5f, z}, {0, 0, 90})
                .cylinder(0.42f, 0.42f, 0.5f, 10);
            b.color(0.42f, 0.44f, 0.32f)
                .place({x * 1.15f, 0.5f, z}, {0, 0, 90})
                .cylinder(0.16f, 0.16f, 0.12f, 6);
        }
        for (float z : {-2.95f, 2.95f})  // sprocket and idler hubs
            b.color(0.3f, 0.31f, 0.25f)
                .place({x * 1.2f, 0.55f, z}, {0, 0, 90})
                .cylinder(0.25f, 0.25f, 0.1f, 8);
    }
    return b.build();
}

// The turret, about its own centre (origin on the ring), its front faces bevelled: a
// commander's cupola, a loader's hatch, smoke dischargers and a stowage bin on the bustle.
// The barrel hangs from a child at the mantlet (0, 0.45, -1.3) and points along -Z.
Mesh armourTurret() {
    const glm::vec3 paint{0.4f, 0.44f, 0.3f};
    MeshBuilder b;
    b.color(paint.x, paint.y, paint.z).place({0, 0.42f, 0.35f}).box({2.3f, 0.8f, 2.6f});
    for (float x : {-1.0f, 1.0f})  // bevelled cheeks
        b.place({x * 0.82f, 0.42f, -0.95f}, {0, x * 28.0f, 0}).box({0.7f, 0.78f, 0.5f});
    b.place({0, 0.84f, 0.3f}).box({2.0f, 0.06f, 2.4f});                             // roof
    b.color(0.36f, 0.4f, 0.27f).place({0, 0.42f, -1.25f}).box({1.2f, 0.6f, 0.4f});  // mantlet
    b.place({0, 0.42f, 1.9f}).box({2.0f, 0.6f, 0.6f});                              // bustle
    seam(b, {0, 0.42f, 1.6f}, {2.32f, 0.03f, 0.02f}, 0.55f, paint);
    seam(b, {0, 0.1f, 0.35f}, {2.32f, 0.03f, 2.62f}, 0.6f, paint);  // the turret's lower edge
    b.color(0.3f, 0.33f, 0.22f)
        .place({0.55f, 0.98f, 0.6f})
        .cylinder(0.35f, 0.33f, 0.25f, 10);  // cupola
    b.color(0.2f, 0.22f, 0.16f);
    for (int i = 0; i < 5; ++i) {
        const float a = glm::radians(-60.0f + 30.0f * static_cast<float>(i));
        b.place({0.55f + 0.34f * std::sin(a), 1.0f, 0.6f - 0.34f * std::cos(a)})
            .box({0.1f, 0.06f, 0.02f});
    }
    b.color(0.32f, 0.35f, 0.24f)
        .place({-0.5f, 0.9f, 0.7f})
        .cylinder(0.3f, 0.3f, 0.06f, 8);  // hatch
    b.color(0.18f, 0.19f, 0.15f);
    for (float x : {-1.1f, 1.1f})
        for (int i = 0; i < 3; ++i)
            b.place({x, 0.75f, -0.3f + 0.18f * static_cast<float>(i)}, {-30, 0, 0})
                .cylinder(0.05f, 0.05f, 0.25f, 6);  // smoke dischargers
    b.color(0.34f, 0.36f, 0.25f).place({0, 0.42f, 2.3f}).box({1.8f, 0.45f, 0.25f});      // bin
    b.color(0.15f, 0.15f, 0.14f).place({-0.6f, 1.15f, 0.4f}).box({0.03f, 0.6f, 0.03f});  // aerial
    return b.build();
}

Mesh armourBarrel() {
    MeshBuilder b;
    b.color(0.33f, 0.36f, 0.25f).place({0, 0, -2.0f}, {90, 0, 0}).cylinder(0.12f, 0.11f, 4.0f, 8);
    b.color(0.2f, 0.22f, 0.16f).place({0, 0, -4.0f}, {90, 0, 0}).cylinder(0.18f, 0.18f, 0.4f, 8);
    b.place({0, 0, -1.4f}, {90, 0, 0}).cylinder(0.17f, 0.17f, 0.5f, 8);  // bore evacuator
    return b.build();
}

// The attack helicopter: a narrow dark body with a stepped canopy, stub wings with rocket
// pods and a chin gun. Main rotor at (0, 2.55, 0), tail rotor at (0.25, 2.1, 6.2).
Mesh gunship() {
    MeshBuilder b;
    b.color(0.2f, 0.24f, 0.2f)
        .place({0, 1.4f, 0}, {0, 0, 0}, {0.75f, 0.8f, 2.0f})
        .sphere(1.1f, 12, 8);
    b.color(0.14f, 0.2f, 0.26f)
        .place({0, 1.95f, -1.0f}, {0, 0, 0}, {0.55f, 0.5f, 1.3f})
        .sphere(0.7f, 10, 6);  // canopy
    b.color(0.2f, 0.24f, 0.2f)
        .place({0, 1.7f, 3.9f}, {90, 0, 0})
        .cylinder(0.35f, 0.12f, 4.4f, 8);                             // tail boom
    b.place({0, 2.25f, 6.05f}, {-15, 0, 0}).box({0.1f, 1.1f, 0.7f});  // fin
    b.place({0, 1.75f, 5.7f}).box({1.6f, 0.06f, 0.45f});              // tailplane
    b.place({0, 1.4f, 0.1f}).box({3.0f, 0.1f, 0.7f});                 // stub wings
    b.color(0.12f, 0.13f, 0.12f);
    for (float x : {-1.35f, 1.35f})
        b.place({x, 1.2f, 0}, {90, 0, 0}).cylinder(0.18f, 0.18f, 1.1f, 8);   // rocket pods
    b.place({0, 0.75f, -1.6f}, {90, 0, 0}).cylinder(0.05f, 0.05f, 1.0f, 6);  // chin gun
    b.place({0, 2.35f, 0}).cylinder(0.14f, 0.14f, 0.45f, 6);                 // mast
    for (float x : {-0.55f, 0.55f}) b.place({x, 0.55f, 0.2f}).box({0.12f, 0.5f, 0.12f});
    b.place({0, 0.3f, 0.2f}).box({1.2f, 0.08f, 0.08f});  // wheel strut
    // Panel lines round the nose and the engine bay, exhausts, a pale serial on the boom.
    b.color(0.12f, 0.14f, 0.12f);
    for (float z : {-0.9f, 0.9f})
        b.place({0, 1.4f, z}, {0, 0, 0}, {0.76f, 0.8f, 1.0f})
            .cylinder(1.0f, 1.0f, 0.03f, 12, false);
    for (float x : {-0.45f, 0.45f})
        b.color(0.08f, 0.08f, 0.08f)
            .place({x, 2.0f, 0.9f}, {90, 0, 0})
            .cylinder(0.12f, 0.12f, 0.3f, 8);
    b.color(0.7f, 0.7f, 0.62f).place({0.27f, 1.7f, 3.2f}).box({0.02f, 0.12f, 0.6f});
    return b.build();
}

// The transport helicopter: a long boxy cabin in olive with a rear ramp, windows and a
// big main rotor at (0, 3.35, -0.4); tail rotor at (0.35, 2.9, 7.6).
Mesh transportHeli() {
    MeshBuilder b;
    b.color(0.42f, 0.44f, 0.3f).place({0, 1.55f, -0.3f}).box({2.4f, 2.3f, 5.6f});  // cabin
    b.place({0, 1.4f, -3.4f}, {0, 0, 0}, {1, 0.8f, 0.8f}).sphere(1.25f, 12, 8);    // nose
    b.color(0.16f, 0.22f, 0.28f)
        .place({0, 2.0f, -3.85f}, {0, 0, 0}, {0.9f, 0.45f, 0.4f})
        .sphere(1.1f, 10, 6);  // cockpit glass
    b.color(0.42f, 0.44f, 0.3f)
        .place({0, 2.3f, 4.8f}, {90, 0, 0})
        .cylinder(0.55f, 0.25f, 5.2f, 8);                             // tail boom
    b.place({0, 3.1f, 7.35f}, {-10, 0, 0}).box({0.14f, 1.7f, 0.9f});  // fin
    b.place({0, 2.9f, -0.4f}).box({1.6f, 0.7f, 2.6f});                // engine housing
    b.color(0.16f, 0.22f, 0.28f);
    for (float x : {-1.21f, 1.21f})
        for (int i = 0; i < 4; ++i)
            b.place({x, 1.95f, -1.8f + 1.1f * static_cast<float>(i)}).box({0.04f, 0.45f, 0.55f});
    b.color(0.3f, 0.32f, 0.22f)
        .place({0, 0.95f, 2.75f}, {25, 0, 0})
        .box({2.2f, 0.12f, 1.2f});  // ramp
    b.color(0.12f, 0.12f, 0.12f);
    for (float x : {-1.1f, 1.1f})
        for (float z : {-2.2f, 1.6f}) b.place({x, 0.25f, z}).cylinder(0.25f, 0.25f, 0.2f, 8);
    b.place({0, 3.35f - 0.2f, -0.4f}).cylinder(0.16f, 0.16f, 0.4f, 6);  // mast
    // The side door's outline and its rail, panel seams along the cabin, a pale stripe.
    const glm::vec3 olive{0.42f, 0.44f, 0.3f};
    for (float x : {-1.211f, 1.211f}) {
        seam(b, {x, 1.35f, -2.35f}, {0.02f, 1.7f, 0.04f}, 0.55f, olive);
        seam(b, {x, 1.35f, -0.95f}, {0.02f, 1.7f, 0.04f}, 0.55f, olive);
        seam(b, {x, 2.2f, -1.65f}, {0.02f, 0.04f, 1.4f}, 0.55f, olive);
        seam(b, {x, 0.55f, -0.3f}, {0.02f, 0.04f, 5.5f}, 0.55f, olive);
        seam(b, {x * 1.01f, 2.35f, -1.0f}, {0.04f, 0.05f, 2.6f}, 0.4f, olive);  // door rail
        b.color(0.78f, 0.76f, 0.6f).place({x, 1.3f, 1.6f}).box({0.02f, 0.18f, 1.2f});
    }
    b.color(0.1f, 0.1f, 0.1f);
    for (float x : {-0.55f, 0.55f})
        b.place({x, 3.05f, 0.95f}, {90, 0, 0}).cylinder(0.16f, 0.16f, 0.3f, 8);
    return b.build();
}

// The tank's rocket, nose along -Z, origin at its middle: a slim olive body, a red band,
// fins, and the exhaust's flame at the back.
Mesh rocket() {
    MeshBuilder b;
    b.color(0.4f, 0.42f, 0.3f).place({0, 0, 0}, {90, 0, 0}).cylinder(0.09f, 0.09f, 1.0f, 8);
    b.place({0, 0, -0.65f}, {-90, 0, 0}).cylinder(0.09f, 0.0f, 0.3f, 8);  // nose cone
    b.color(0.75f, 0.15f, 0.1f).place({0, 0, -0.3f}, {90, 0, 0}).cylinder(0.095f, 0.095f, 0.08f, 8);
    b.color(0.3f, 0.32f, 0.22f);
    b.place({0, 0, 0.42f}).box({0.4f, 0.02f, 0.18f});
    b.place({0, 0, 0.42f}).box({0.02f, 0.4f, 0.18f});
    b.color(1.0f, 0.75f, 0.25f).place({0, 0, 0.62f}, {90, 0, 0}).cylinder(0.08f, 0.02f, 0.3f, 6);
    return b.build();
}

// The smoke behind a rocket, along +Z from its origin: puffs growing and paling with
// distance, nine metres of trail, so a rocket's path shows across a valley.
Mesh rocketSmoke() {
    MeshBuilder b;
    for (int i = 0; i < 9; ++i) {
        const float t = static_cast<float>(i) / 8.0f;
        const float grey = 0.55f + 0.35f * t;
        b.color(grey, grey, grey * 0.97f)
            .place({0.08f * std::sin(3.0f * t * 6.28f), 0.06f * std::cos(2.0f * t * 6.28f),
                    0.5f + 1.05f * static_cast<float>(i)})
            .sphere(0.14f + 0.42f * t, 8, 5);
    }
    return b.build();
}

// A vehicle parked for good, its wheels on: the props that never drive (their scenes' colliders
// are the old blocks', which these fill).
Mesh parked(const Mesh& body, const Mesh& wheel, float x, float y, float front, float rear) {
    MeshBuilder b;
    b.append(body);
    for (float side : {-x, x})
        for (float z : {front, rear}) b.place({side, y, z}).append(wheel);
    return b.build();
}

}  // namespace

void addVehicleMeshes(MeshLibrary& lib) {
    lib.add("military_truck", militaryTruck());
    lib.add("truck_wheel", roadWheel(0.5f, 0.35f));
    lib.add("jeep", jeep());
    lib.add("jeep_wheel", roadWheel(0.42f, 0.28f));
    lib.add("armour_hull", armourHull());
    lib.add("armour_turret", armourTurret());
    lib.add("armour_barrel", armourBarrel());
    lib.add("gunship", gunship());
    lib.add("gunship_rotor", rotor(12.0f, 2, 0.5f));
    lib.add("gunship_tail_rotor", tailRotor(2.0f));
    lib.add("transport_heli", transportHeli());
    lib.add("transport_rotor", rotor(15.0f, 3, 0.6f));
    lib.add("transport_tail_rotor", tailRotor(2.8f));
    lib.add("parked_truck",
            parked(militaryTruck(), roadWheel(0.5f, 0.35f), 1.1f, 0.5f, -2.6f, 1.8f));
    lib.add("parked_jeep",
            parked(jeep({0.4f, 0.43f, 0.29f}), roadWheel(0.42f, 0.28f), 0.92f, 0.42f, -1.2f, 1.2f));
    lib.add("tank_rocket", rocket());
    lib.add("rocket_smoke", rocketSmoke());
}

}  // namespace art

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

// The army truck without its wheels (six hang from "Wheel" children at y 0.5).
Mesh militaryTruck() {
    MeshBuilder b;
    b.color(0.16f, 0.16f, 0.14f).place({0, 0.75f, 0}).box({1.9f, 0.3f, 7.0f});        // chassis
    b.color(0.33f, 0.38f, 0.24f).place({0, 1.55f, -2.55f}).box({2.4f, 1.6f, 1.9f});   // cab
    b.place({0, 1.05f, -3.65f}).box({2.3f, 0.8f, 0.5f});                              // bonnet
    b.color(0.2f, 0.27f, 0.32f).place({0, 1.95f, -3.51f}).box({2.1f, 0.6f, 0.04f});   // windscreen
    b.color(0.15f, 0.15f, 0.13f).place({0, 0.95f, -3.92f}).box({2.0f, 0.4f, 0.06f});  // grille
    b.color(0.3f, 0.34f, 0.22f).place({0, 1.15f, 1.0f}).box({2.5f, 0.5f, 4.6f});      // bed
    // The pale canvas over the load: the shape that says "truck" from far off.
    b.color(0.62f, 0.58f, 0.44f).place({0, 2.25f, 1.0f}).box({2.5f, 1.7f, 4.6f});
    b.color(0.55f, 0.52f, 0.4f)
        .place({0, 3.1f, 1.0f}, {90, 0, 0}, {1, 1, 0.35f})
        .cylinder(1.25f, 1.25f, 4.6f, 10);  // the canvas's round top
    b.color(0.15f, 0.15f, 0.13f);
    for (float x : {-1.05f, 1.05f}) b.place({x, 1.0f, -1.3f}).box({0.5f, 0.3f, 0.6f});  // steps
    return b.build();
}

// The jeep without its wheels: open body in sand paint, roll bar, spare wheel and a
// windscreen frame; the four wheels hang from children at y 0.42.
Mesh jeep() {
    MeshBuilder b;
    b.color(0.78f, 0.66f, 0.3f).place({0, 0.8f, 0}).box({1.7f, 0.6f, 3.6f});  // body
    b.place({0, 1.0f, -1.45f}).box({1.6f, 0.25f, 0.8f});                      // bonnet
    b.color(0.68f, 0.56f, 0.24f);
    for (float x : {-0.92f, 0.92f})  // wings over the wheels
        for (float z : {-1.2f, 1.2f}) b.place({x, 1.02f, z}).box({0.3f, 0.12f, 1.0f});
    b.color(0.2f, 0.2f, 0.18f).place({0, 1.55f, -0.75f}).box({1.6f, 0.7f, 0.05f});  // screen frame
    b.color(0.3f, 0.4f, 0.45f).place({0, 1.55f, -0.76f}).box({1.4f, 0.5f, 0.03f});  // glass
    b.color(0.2f, 0.2f, 0.18f);
    for (float x : {-0.75f, 0.75f}) b.place({x, 1.55f, 0.6f}).box({0.08f, 0.9f, 0.08f});
    b.place({0, 2.0f, 0.6f}).box({1.58f, 0.08f, 0.08f});                          // roll bar
    b.color(0.35f, 0.3f, 0.22f).place({0, 1.15f, 0.3f}).box({1.4f, 0.3f, 0.5f});  // seats
    b.color(0.1f, 0.1f, 0.1f)
        .place({0, 0.95f, 1.88f}, {90, 0, 0})
        .cylinder(0.38f, 0.38f, 0.25f, 10);  // spare wheel
    return b.build();
}

// The tank's hull with its tracks. The turret ring is at y 1.6.
Mesh armourHull() {
    MeshBuilder b;
    b.color(0.36f, 0.4f, 0.27f).place({0, 1.05f, 0}).box({3.2f, 0.8f, 6.4f});
    b.place({0, 1.5f, -0.3f}).box({2.7f, 0.2f, 5.2f});
    b.color(0.32f, 0.36f, 0.24f)
        .place({0, 1.1f, -3.35f}, {-30, 0, 0})
        .box({3.1f, 0.5f, 0.8f});  // sloped glacis
    b.color(0.14f, 0.14f, 0.13f);
    for (float x : {-1.7f, 1.7f}) {
        b.place({x, 0.55f, 0}).box({0.7f, 1.05f, 6.6f});  // track
        for (int i = 0; i < 6; ++i)
            b.color(0.24f, 0.24f, 0.22f)
                .place({x * 1.04f, 0.5f, -2.6f + 1.04f * static_cast<float>(i)}, {0, 0, 90})
                .cylinder(0.42f, 0.42f, 0.2f, 10);  // road wheels
    }
    return b.build();
}

// The turret, about its own centre (origin on the ring). The barrel hangs from a child at
// the mantlet (0, 0.45, -1.3) and points along -Z.
Mesh armourTurret() {
    MeshBuilder b;
    b.color(0.4f, 0.44f, 0.3f).place({0, 0.42f, 0.2f}).box({2.3f, 0.8f, 2.9f});
    b.color(0.36f, 0.4f, 0.27f).place({0, 0.42f, -1.25f}).box({1.2f, 0.6f, 0.4f});  // mantlet
    b.place({0, 0.42f, 1.9f}).box({2.0f, 0.6f, 0.6f});                              // bustle
    b.color(0.3f, 0.33f, 0.22f).place({0.55f, 0.95f, 0.6f}).cylinder(0.35f, 0.35f, 0.25f, 8);
    b.color(0.15f, 0.15f, 0.14f).place({-0.6f, 1.0f, 0.4f}).box({0.1f, 0.35f, 0.1f});  // aerial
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
    lib.add("tank_rocket", rocket());
    lib.add("rocket_smoke", rocketSmoke());
}

}  // namespace art

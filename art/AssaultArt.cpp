// The rescue yard's art: the cell block (bar panels, a door that swings on its hinge, the
// padlock) and the attack dog's clips. The dog is jointed like this below its root (it stands
// on its origin and faces -Z, as the soldiers do), using the dog parts of FigureMeshes.cpp:
//
//   Body              (0, 0.52, 0)     dog_body
//   Body/Head         (0, 0.16, -0.5)  dog_head
//   Body/Tail         (0, 0.03, 0.42)  dog_tail
//   Body/LegFL, LegFR (-/+0.1, -0.1, -0.3)   dog_leg, hanging from the joint
//   Body/LegRL, LegRR (-/+0.1, -0.1, 0.3)
//
// Every dog track is relative to that rest pose. Clips: dogIdle, dogWalk, dogRun, dogBark
// and Attack (the route mover plays it when the dog reaches the player's end of its path);
// and for the prisoner afraidIdle, a cowering stance with the hands over the head.
#include <initializer_list>

#include "art/Art.h"
#include "art/ClipBuilder.h"
#include "art/DogJoints.h"
#include "art/HumanoidClips.h"
#include "platform/anim/ClipLibrary.h"
#include "platform/render/MeshLibrary.h"

namespace art {

using namespace platform;

namespace {

// --- Meshes ---------------------------------------------------------------------------------

constexpr float kBarRadius = 0.025f;

// A panel of vertical bars between two rails, `width` wide and `height` tall, standing on its
// origin and spanning x from -width/2 to width/2.
Mesh cellBars(float width, float height) {
    MeshBuilder b;
    b.color(0.3f, 0.31f, 0.32f);
    for (float y : {0.05f, height - 0.05f}) b.place({0, y, 0}).box({width, 0.08f, 0.08f});
    const int bars = static_cast<int>(width / 0.16f);
    for (int i = 0; i <= bars; ++i) {
        const float x = -width / 2 + width * static_cast<float>(i) / static_cast<float>(bars);
        b.place({x, height / 2, 0}).cylinder(kBarRadius, kBarRadius, height, 6, false);
    }
    return b.build();
}

// The cell door: hinged on its origin, spanning x from 0 to `width`, with the lock plate on
// its free edge. The clip "DoorOpening" turns it about the hinge.
Mesh cellDoor(float width, float height) {
    MeshBuilder b;
    b.color(0.26f, 0.27f, 0.28f);
    for (float y : {0.06f, height / 2, height - 0.06f})
        b.place({width / 2, y, 0}).box({width, 0.07f, 0.07f});
    for (float x : {0.03f, width - 0.03f}) b.place({x, height / 2, 0}).box({0.06f, height, 0.07f});
    const int bars = 9;
    for (int i = 1; i < bars; ++i) {
        const float x = width * static_cast<float>(i) / static_cast<float>(bars);
        b.place({x, height / 2, 0}).cylinder(kBarRadius, kBarRadius, height, 6, false);
    }
    b.color(0.22f, 0.2f, 0.18f).place({width - 0.1f, height / 2, 0}).box({0.2f, 0.3f, 0.09f});
    return b.build();
}

// A brass padlock hanging on its shackle; origin at the middle of its body.
Mesh padlock() {
    MeshBuilder b;
    b.color(0.78f, 0.62f, 0.22f).box({0.16f, 0.14f, 0.07f});
    b.color(0.55f, 0.56f, 0.58f);
    for (float x : {-0.05f, 0.05f}) b.place({x, 0.1f, 0}).box({0.025f, 0.08f, 0.025f});
    b.place({0, 0.14f, 0}).box({0.125f, 0.025f, 0.025f});
    b.color(0.2f, 0.16f, 0.1f).place({0, -0.02f, -0.037f}).box({0.03f, 0.05f, 0.005f});  // keyhole
    return b.build();
}

// --- Clips ----------------------------------------------------------------------------------

using Clip = clipbuild::Make;
using clipbuild::K;

void addDogClips(ClipLibrary& lib) {
    using namespace dogjoint;
    // Standing, breathing, the tail swinging slowly.
    Clip("dogIdle", 2.0f, WrapMode::Loop)
        .pos(Body, {{0, 0, 0, 0}, {1, 0, -0.012f, 0}, {2, 0, 0, 0}})
        .rot(Head, {{0, 0, 0, 0}, {1, -4, 6, 0}, {2, 0, 0, 0}})
        .rot(Tail,
             {{0, 0, -20, 0}, {0.5f, 0, 20, 0}, {1, 0, -20, 0}, {1.5f, 0, 20, 0}, {2, 0, -20, 0}})
        .into(lib);

    // A trot: diagonal pairs swing together.
    Clip("dogWalk", 0.8f, WrapMode::Loop)
        .pos(Body, {{0, 0, 0, 0},
                    {0.2f, 0, 0.02f, 0},
                    {0.4f, 0, 0, 0},
                    {0.6f, 0, 0.02f, 0},
                    {0.8f, 0, 0, 0}})
        .rot(LegFL, {{0, 22, 0, 0}, {0.4f, -22, 0, 0}, {0.8f, 22, 0, 0}})
        .rot(LegRR, {{0, 22, 0, 0}, {0.4f, -22, 0, 0}, {0.8f, 22, 0, 0}})
        .rot(LegFR, {{0, -22, 0, 0}, {0.4f, 22, 0, 0}, {0.8f, -22, 0, 0}})
        .rot(LegRL, {{0, -22, 0, 0}, {0.4f, 22, 0, 0}, {0.8f, -22, 0, 0}})
        .rot(Head, {{0, 3, 0, 0}, {0.4f, -2, 0, 0}, {0.8f, 3, 0, 0}})
        .rot(Tail, {{0, 0, -12, 0}, {0.4f, 0, 12, 0}, {0.8f, 0, -12, 0}})
        .into(lib);

    // A gallop: the front legs reach together, then the hind legs drive; the back rocks.
    Clip("dogRun", 0.42f, WrapMode::Loop)
        .pos(Body, {{0, 0, 0.06f, 0},
                    {0.105f, 0, 0, 0},
                    {0.21f, 0, 0.06f, 0},
                    {0.315f, 0, 0.01f, 0},
                    {0.42f, 0, 0.06f, 0}})
        .rot(Body, {{0, -6, 0, 0}, {0.21f, 6, 0, 0}, {0.42f, -6, 0, 0}})
        .rot(LegFL, {{0, 50, 0, 0}, {0.21f, -45, 0, 0}, {0.42f, 50, 0, 0}})
        .rot(LegFR, {{0, 40, 0, 0}, {0.21f, -50, 0, 0}, {0.42f, 40, 0, 0}})
        .rot(LegRL, {{0, -50, 0, 0}, {0.21f, 40, 0, 0}, {0.42f, -50, 0, 0}})
        .rot(LegRR, {{0, -40, 0, 0}, {0.21f, 45, 0, 0}, {0.42f, -40, 0, 0}})
        .rot(Head, {{0, 8, 0, 0}, {0.21f, -4, 0, 0}, {0.42f, 8, 0, 0}})
        .rot(Tail, {{0, -25, 0, 0}, {0.21f, -10, 0, 0}, {0.42f, -25, 0, 0}})
        .into(lib);

    // Braced on its front legs, the head thrown up at each bark.
    Clip("dogBark", 0.5f, WrapMode::Loop)
        .rot(Body, {{0, -4, 0, 0}, {0.5f, -4, 0, 0}})
        .rot(LegFL, {{0, -12, 0, 0}, {0.5f, -12, 0, 0}})
        .rot(LegFR, {{0, -12, 0, 0}, {0.5f, -12, 0, 0}})
        .rot(Head, {{0, 0, 0, 0}, {0.1f, -25, 0, 0}, {0.2f, 8, 0, 0}, {0.5f, 0, 0, 0}})
        .rot(Tail, {{0, -30, 0, 0}, {0.5f, -30, 0, 0}})
        .into(lib);

    // Biting: the body dips forward, the head snaps up and down, the hind legs push. The
    // body (the dog's hit box) moves little: the head does the biting.
    Clip("Attack", 0.6f, WrapMode::Loop)
        .pos(Body, {{0, 0, 0, 0}, {0.2f, 0, -0.02f, -0.03f}, {0.6f, 0, 0, 0}})
        .rot(Body, {{0, 0, 0, 0}, {0.2f, 4, 0, 0}, {0.6f, 0, 0, 0}})
        .rot(Head, {{0, -10, 0, 0},
                    {0.2f, 20, 0, 0},
                    {0.3f, -15, 0, 0},
                    {0.4f, 18, 0, 0},
                    {0.6f, -10, 0, 0}})
        .rot(LegFL, {{0, 0, 0, 0}, {0.2f, -35, 0, 0}, {0.6f, 0, 0, 0}})
        .rot(LegFR, {{0, 0, 0, 0}, {0.2f, -30, 0, 0}, {0.6f, 0, 0, 0}})
        .rot(LegRL, {{0, 0, 0, 0}, {0.2f, 30, 0, 0}, {0.6f, 0, 0, 0}})
        .rot(LegRR, {{0, 0, 0, 0}, {0.2f, 35, 0, 0}, {0.6f, 0, 0, 0}})
        .rot(Tail, {{0, -35, 0, 0}, {0.6f, -35, 0, 0}})
        .into(lib);
}

void addPrisonerClips(ClipLibrary& lib) {
    using namespace joint;
    // Cowering: bent over, knees giving, both hands over the head, trembling.
    Clip("afraidIdle", 0.4f, WrapMode::Loop)
        .pos(Pelvis, {{0, 0, -0.1f, 0}, {0.2f, 0, -0.11f, 0}, {0.4f, 0, -0.1f, 0}})
        .rot(Torso, {{0, -28, 0, 0},
                     {0.1f, -29, 1.5f, 0},
                     {0.2f, -28, 0, 0},
                     {0.3f, -29, -1.5f, 0},
                     {0.4f, -28, 0, 0}})
        .rot(Head, {{0, -20, 0, 0}, {0.4f, -20, 0, 0}})
        .rot(ShoulderL, {{0, 150, 0, 20}, {0.2f, 146, 0, 22}, {0.4f, 150, 0, 20}})
        .rot(ShoulderR, {{0, 150, 0, -20}, {0.2f, 146, 0, -22}, {0.4f, 150, 0, -20}})
        .rot(ElbowL, {{0, 110, 0, 0}, {0.4f, 110, 0, 0}})
        .rot(ElbowR, {{0, 110, 0, 0}, {0.4f, 110, 0, 0}})
        .rot(HipL, {{0, 25, 0, 0}, {0.4f, 25, 0, 0}})
        .rot(HipR, {{0, 22, 0, 0}, {0.4f, 22, 0, 0}})
        .rot(KneeL, {{0, -35, 0, 0}, {0.4f, -35, 0, 0}})
        .rot(KneeR, {{0, -30, 0, 0}, {0.4f, -30, 0, 0}})
        .into(lib);
}

}  // namespace

void addAssaultMeshes(MeshLibrary& lib) {
    lib.add("cell_bars", cellBars(4, 2.4f));
    lib.add("cell_door", cellDoor(1.8f, 2.2f));
    lib.add("padlock", padlock());
}

void addAssaultClips(ClipLibrary& lib) {
    addDogClips(lib);
    addPrisonerClips(lib);
}

}  // namespace art

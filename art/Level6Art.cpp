// The celebration's crowd moves: a soldier cheering with both arms up, hopping on his heels,
// and one clapping over his head. Both loop, so the idle cycle can hold either for as long as
// the scene likes. And a slower firing loop for men shooting at a muzzle flash in the dark:
// one aimed round every 2 s instead of the standing loop's burst. And the fireworks' shell
// opening: its sparks thrown out from the centre, fast at first, then drifting.
#include "art/ClipBuilder.h"
#include "art/HumanoidClips.h"
#include "platform/anim/ClipLibrary.h"

namespace art {

using namespace platform;

namespace {
using namespace clipbuild;
using namespace joint;
}  // namespace

void addLevel6Clips(ClipLibrary& lib) {
    // Fists punched up twice a second, the body bobbing with them.
    Make("celebrationCheer", 1.0f, WrapMode::Loop)
        .pos(Pelvis, {{0, 0, 0, 0},
                      {0.25f, 0, 0.07f, 0},
                      {0.5f, 0, 0, 0},
                      {0.75f, 0, 0.07f, 0},
                      {1, 0, 0, 0}})
        .rotX(Torso, {{0, 4}, {0.25f, 8}, {0.5f, 4}, {0.75f, 8}, {1, 4}})
        .rotX(Head, {{0, 10}, {0.5f, 16}, {1, 10}})
        .rot(ShoulderL, {{0, 150, 0, -25},
                         {0.25f, 172, 0, -15},
                         {0.5f, 150, 0, -25},
                         {0.75f, 172, 0, -15},
                         {1, 150, 0, -25}})
        .rot(ShoulderR, {{0, 150, 0, 25},
                         {0.25f, 172, 0, 15},
                         {0.5f, 150, 0, 25},
                         {0.75f, 172, 0, 15},
                         {1, 150, 0, 25}})
        .rotX(ElbowL, {{0, 40}, {0.25f, 10}, {0.5f, 40}, {0.75f, 10}, {1, 40}})
        .rotX(ElbowR, {{0, 40}, {0.25f, 10}, {0.5f, 40}, {0.75f, 10}, {1, 40}})
        .rotX(KneeL, {{0, -12}, {0.25f, 0}, {0.5f, -12}, {0.75f, 0}, {1, -12}})
        .rotX(KneeR, {{0, -12}, {0.25f, 0}, {0.5f, -12}, {0.75f, 0}, {1, -12}})
        .into(lib);
    // Hands meeting above the head, three claps in 1.2 s.
    Make("celebrationClap", 1.2f, WrapMode::Loop)
        .rotX(Head, {{0, 8}, {0.6f, 12}, {1.2f, 8}})
        .rot(ShoulderL, {{0, 140, 0, -35},
                         {0.2f, 145, 0, -8},
                         {0.4f, 140, 0, -35},
                         {0.6f, 145, 0, -8},
                         {0.8f, 140, 0, -35},
                         {1.0f, 145, 0, -8},
                         {1.2f, 140, 0, -35}})
        .rot(ShoulderR, {{0, 140, 0, 35},
                         {0.2f, 145, 0, 8},
                         {0.4f, 140, 0, 35},
                         {0.6f, 145, 0, 8},
                         {0.8f, 140, 0, 35},
                         {1.0f, 145, 0, 8},
                         {1.2f, 140, 0, 35}})
        .hold(ElbowL, 25)
        .hold(ElbowR, 25)
        .into(lib);
    // The rifle at the shoulder, the kick of the round at the start of each cycle, then a
    // long steady look along the sights.
    Make("aimedFire", 2.0f, WrapMode::Loop)
        .rot(ShoulderR,
             {{0, 80, 0, -20}, {0.05f, 94, 0, -20}, {0.3f, 80, 0, -20}, {2.0f, 80, 0, -20}})
        .rot(ShoulderL, {{0, 70, 0, 25}, {0.05f, 82, 0, 25}, {0.3f, 70, 0, 25}, {2.0f, 70, 0, 25}})
        .hold(ElbowR, 30)
        .hold(ElbowL, 25)
        .rotX(Torso, {{0, -5}, {0.05f, 2}, {0.35f, -5}, {2.0f, -5}})
        .hold(Head, -4)
        .into(lib);
    Make("fireworkBurst", 1.4f, WrapMode::ClampForever)
        .scale("", {{0, 0.1f, 0.1f, 0.1f}, {0.35f, 0.75f, 0.75f, 0.75f}, {1.4f, 1, 1, 1}})
        .pos("", {{0, 0, 0, 0}, {1.4f, 0, -1.5f, 0}})
        .into(lib);
}

}  // namespace art

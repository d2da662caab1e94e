/*
 * Builds keyframed animation clips for a jointed figure and for props that move as one body, and
 * puts them into a clip library. A clip starts with its name, length in seconds and wrap mode,
 * gathers tracks joint by joint, and is handed over by into(lib) as the last call. Each key begins
 * with its time, followed by x, y and z, or by a single angle for rotX. Small helpers add limb
 * poses that several clips share. Looping clips end on the values they began with, so the repeat
 * shows no jump.
 */
#include "art/HumanoidClips.h"

#include <initializer_list>

#include "art/ClipBuilder.h"
#include "platform/anim/ClipLibrary.h"

namespace art {

using namespace platform;

namespace {
using namespace clipbuild;

using namespace joint;

// Rifle held at the shoulder, used by aim and fire.
Make& aimArms(Make& m) {
    // Returns the same Make so the caller can go on chaining. The fire clips key these same
    // shoulder and elbow angles as their resting pose, so a change here must be copied there.
    return m.hold(ShoulderR, 80, 0, -20)
        .hold(ElbowR, 30)
        .hold(ShoulderL, 70, 0, 25)
        .hold(ElbowL, 25);
}
// Seated on the ground, knees up.
Make& seatedLegs(Make& m, float hip, float knee) {
    // Drops the pelvis 0.8 m and bends both legs alike. Positive hip angles lift the thigh forward
    // and negative knee angles fold the shin back, so knee is passed as a negative number.
    return m.pos(Pelvis, {{0, 0, -0.8f, 0}})
        .hold(HipL, hip)
        .hold(HipR, hip)
        .hold(KneeL, knee)
        .hold(KneeR, knee);
}
// Crouched on the heels.
Make& crouchLegs(Make& m) {
    // The two legs differ by 5 degrees so the pose is not perfectly symmetrical. The pelvis drops
    // only half as far as in seatedLegs.
    return m.pos(Pelvis, {{0, 0, -0.4f, 0}})
        .hold(HipL, 75)
        .hold(HipR, 70, 0, 5)
        .hold(KneeL, -110)
        .hold(KneeR, -105);
}
}  // namespace

// Angles are in degrees and the figure faces -Z: a negative rotX leans the torso or pelvis
// forward, a positive one leans it back. Pelvis positions are offsets from the standing pose, so
// 0, 0, 0 is upright.
void addHumanoidClips(ClipLibrary& lib) {
    Make("idle", 3.0f, WrapMode::Loop)
        .pos(Pelvis, {{0, 0, 0, 0}, {1.5f, 0, -0.01f, 0}, {3, 0, 0, 0}})
        .rotX(Torso, {{0, 0}, {1.5f, -2}, {3, 0}})
        .rotX(Head, {{0, 0}, {1.5f, 1.5f}, {3, 0}})
        .hold(ShoulderL, 0, 0, -5)
        .hold(ShoulderR, 0, 0, 5)
        .hold(ElbowL, 10)
        .hold(ElbowR, 10)
        .into(lib);

    // Left foot forward at 0; each knee folds while its leg swings through.
    Make("walk", 1.0f, WrapMode::Loop)
        .pos(Pelvis, {{0, 0, 0, 0},
                      {0.25f, 0, 0.03f, 0},
                      {0.5f, 0, 0, 0},
                      {0.75f, 0, 0.03f, 0},
                      {1, 0, 0, 0}})
        .rot(Torso, {{0, -3, 4, 0}, {0.5f, -3, -4, 0}, {1, -3, 4, 0}})
        .hold(Head, 2)
        .rotX(HipL, {{0, 25}, {0.5f, -25}, {1, 25}})
        .rotX(HipR, {{0, -25}, {0.5f, 25}, {1, -25}})
        .rotX(KneeL, {{0, -5}, {0.25f, -5}, {0.5f, -15}, {0.75f, -50}, {1, -5}})
        .rotX(KneeR, {{0, -15}, {0.25f, -50}, {0.5f, -5}, {0.75f, -5}, {1, -15}})
        .rotX(ShoulderL, {{0, -20}, {0.5f, 20}, {1, -20}})
        .rotX(ShoulderR, {{0, 20}, {0.5f, -20}, {1, 20}})
        .rotX(ElbowL, {{0, 15}, {0.5f, 25}, {1, 15}})
        .rotX(ElbowR, {{0, 25}, {0.5f, 15}, {1, 25}})
        .into(lib);

    // The right leg repeats the left one's keys half a cycle (0.33 s) later: KneeL folds to -95 at
    // 0.495 and KneeR at 0.165. Edit both sides together, or the gait limps. Each arm swings
    // against the leg on its own side, and the pelvis rises twice per cycle, once for each stride.
    Make("run", 0.66f, WrapMode::Loop)
        .pos(Pelvis, {{0, 0, 0, 0},
                      {0.165f, 0, 0.05f, 0},
                      {0.33f, 0, 0, 0},
                      {0.495f, 0, 0.05f, 0},
                      {0.66f, 0, 0, 0}})
        .rot(Torso, {{0, -12, 6, 0}, {0.33f, -12, -6, 0}, {0.66f, -12, 6, 0}})
        .hold(Head, 8)
        .rotX(HipL, {{0, 45}, {0.33f, -35}, {0.66f, 45}})
        .rotX(HipR, {{0, -35}, {0.33f, 45}, {0.66f, -35}})
        .rotX(KneeL, {{0, -20}, {0.165f, -15}, {0.33f, -30}, {0.495f, -95}, {0.66f, -20}})
        .rotX(KneeR, {{0, -30}, {0.165f, -95}, {0.33f, -20}, {0.495f, -15}, {0.66f, -30}})
        .rotX(ShoulderL, {{0, -40}, {0.33f, 40}, {0.66f, -40}})
        .rotX(ShoulderR, {{0, 40}, {0.33f, -40}, {0.66f, 40}})
        .hold(ElbowL, 80)
        .hold(ElbowR, 80)
        .into(lib);

    {
        Make m("aim", 2.0f, WrapMode::Loop);
        // The shoulder's own keys begin at 1 s, as aimArms has already set the starting angles.
        // They return to 80, 0, -20 at 2 s, which closes the loop.
        aimArms(m)
            .rot(ShoulderR, {{1, 82, 0, -20}, {2, 80, 0, -20}})
            .rotX(Torso, {{0, -3}, {1, -4}, {2, -3}})
            .hold(Head, -4)
            .hold(HipL, 8)
            .hold(HipR, -8)
            .hold(KneeL, -5)
            .hold(KneeR, -3)
            .into(lib);
    }
    {
        // Aim with a kick at the start of every cycle.
        Make m("fire", 0.6f, WrapMode::Loop);
        // The kick takes 0.05 s and fades by 0.25 s, lifting the right arm 12 degrees and the left
        // 10; torso and head recover slightly later, at 0.3 s. The first keys match the start of
        // the aim clip, so changing from one to the other at that point causes no jump.
        m.rot(ShoulderR,
              {{0, 80, 0, -20}, {0.05f, 92, 0, -20}, {0.25f, 80, 0, -20}, {0.6f, 80, 0, -20}})
            .rot(ShoulderL,
                 {{0, 70, 0, 25}, {0.05f, 80, 0, 25}, {0.25f, 70, 0, 25}, {0.6f, 70, 0, 25}})
            .hold(ElbowR, 30)
            .hold(ElbowL, 25)
            .rotX(Torso, {{0, -3}, {0.05f, 3}, {0.3f, -3}, {0.6f, -3}})
            .rotX(Head, {{0, -4}, {0.05f, 0}, {0.3f, -4}, {0.6f, -4}})
            .hold(HipL, 8)
            .hold(HipR, -8)
            .hold(KneeL, -5)
            .hold(KneeR, -3)
            .into(lib);
    }

    // The peaks are staggered: torso and head snap back at 0.08 s, pelvis and arms follow at 0.1,
    // and the knee gives at 0.15. Every track is back at zero by 0.5 s, leaving the figure
    // upright.
    Make("hit", 0.5f, WrapMode::Once)
        .pos(Pelvis, {{0, 0, 0, 0}, {0.1f, 0, -0.02f, 0.08f}, {0.5f, 0, 0, 0}})
        .rotX(Torso, {{0, 0}, {0.08f, 18}, {0.5f, 0}})
        .rotX(Head, {{0, 0}, {0.08f, 20}, {0.5f, 0}})
        .rot(ShoulderL, {{0, 0, 0, 0}, {0.1f, -30, 0, -20}, {0.5f, 0, 0, 0}})
        .rot(ShoulderR, {{0, 0, 0, 0}, {0.1f, -25, 0, 20}, {0.5f, 0, 0, 0}})
        .rotX(KneeL, {{0, 0}, {0.15f, -15}, {0.5f, 0}})
        .into(lib);

    // Deaths. Index order of a corpse's list is the scene's choice; these are the kinds.
    Make("die", 1.2f, WrapMode::Once)  // backwards, onto the back
        .pos(Pelvis, {{0, 0, 0, 0},
                      {0.4f, 0, -0.3f, 0.15f},
                      {1.0f, 0, -0.8f, 0.35f},
                      {1.2f, 0, -0.8f, 0.35f}})
        .rotX(Pelvis, {{0, 0}, {0.4f, 15}, {1.0f, 90}, {1.2f, 88}})
        .rotX(Torso, {{0, 0}, {0.5f, 10}, {1.2f, 0}})
        .rotX(Head, {{0, 0}, {0.6f, 20}, {1.2f, -10}})
        .rot(ShoulderL, {{0, 0, 0, 0}, {0.6f, -60, 0, -20}, {1.2f, -120, 0, -30}})
        .rot(ShoulderR, {{0, 0, 0, 0}, {0.6f, -60, 0, 20}, {1.2f, -110, 0, 30}})
        .rotX(HipL, {{0, 0}, {0.5f, 30}, {1.2f, 5}})
        .rotX(HipR, {{0, 0}, {0.5f, 20}, {1.2f, 0}})
        .rotX(KneeL, {{0, 0}, {0.5f, -40}, {1.2f, -20}})
        .rotX(KneeR, {{0, 0}, {0.5f, -30}, {1.2f, -5}})
        .into(lib);

    // Pelvis pitch and travel have the opposite sign to those of the backward fall. The pitch
    // reaches -90 at 1.0 s and eases to -88, a small settling after the body lands.
    Make("dieForward", 1.2f, WrapMode::Once)  // onto the face
        .pos(Pelvis, {{0, 0, 0, 0},
                      {0.4f, 0, -0.25f, -0.1f},
                      {1.0f, 0, -0.8f, -0.35f},
                      {1.2f, 0, -0.8f, -0.35f}})
        .rotX(Pelvis, {{0, 0}, {0.4f, -15}, {1.0f, -90}, {1.2f, -88}})
        .rotX(Torso, {{0, 0}, {0.4f, -15}, {1.2f, 0}})
        .rotX(Head, {{0, 0}, {0.6f, -10}, {1.2f, 15}})
        .rot(ShoulderL, {{0, 0, 0, 0}, {0.5f, 60, 0, -10}, {1.2f, 100, 0, -20}})
        .rot(ShoulderR, {{0, 0, 0, 0}, {0.5f, 55, 0, 10}, {1.2f, 90, 0, 20}})
        .rotX(HipL, {{0, 0}, {0.4f, 15}, {1.2f, 0}})
        .rotX(HipR, {{0, 0}, {0.4f, 10}, {1.2f, 0}})
        .rotX(KneeL, {{0, 0}, {0.4f, -30}, {1.2f, 0}})
        .rotX(KneeR, {{0, 0}, {0.4f, -25}, {1.2f, -5}})
        .into(lib);

    // The pelvis needs full rot keys here because the final fall is a roll about Z. Its zero key
    // at 0.6 s holds the body level until the slump is done; without it the roll would start at
    // once.
    Make("dieSitting", 1.0f, WrapMode::Once)  // slumps down, then over to the right
        .pos(Pelvis, {{0, 0, 0, 0}, {0.6f, 0, -0.75f, 0.05f}, {1.0f, 0.25f, -0.8f, 0.05f}})
        .rot(Pelvis, {{0, 0, 0, 0}, {0.6f, 0, 0, 0}, {1.0f, 0, 0, -70}})
        .rotX(Torso, {{0, 0}, {0.6f, -30}, {1.0f, -20}})
        .rotX(Head, {{0, 0}, {0.6f, -30}, {1.0f, -20}})
        .rotX(HipL, {{0, 0}, {0.6f, 85}, {1.0f, 80}})
        .rotX(HipR, {{0, 0}, {0.6f, 85}, {1.0f, 75}})
        .rotX(KneeL, {{0, 0}, {0.6f, -80}, {1.0f, -70}})
        .rotX(KneeR, {{0, 0}, {0.6f, -80}, {1.0f, -60}})
        .rotX(ShoulderL, {{0, 0}, {0.6f, 20}, {1.0f, 10}})
        .rotX(ShoulderR, {{0, 0}, {0.6f, 20}, {1.0f, -10}})
        .into(lib);

    // The knees are keyed at -90 at both 0.5 and 1.0 s to hold the kneeling pose while the torso
    // tips from 10 to -15. With only the first key they would begin to straighten at 0.5 s, before
    // the fall.
    Make("dieKnees", 1.6f, WrapMode::Once)  // to the knees, then forward
        .pos(Pelvis, {{0, 0, 0, 0},
                      {0.5f, 0, -0.45f, 0.1f},
                      {1.0f, 0, -0.5f, 0.1f},
                      {1.6f, 0, -0.8f, -0.4f}})
        .rotX(Pelvis, {{0, 0}, {1.0f, -10}, {1.6f, -85}})
        .rotX(Torso, {{0, 0}, {0.5f, 10}, {1.0f, -15}, {1.6f, 0}})
        .rotX(Head, {{0, 0}, {0.5f, 15}, {1.6f, 0}})
        .rotX(HipL, {{0, 0}, {0.5f, 10}, {1.6f, 0}})
        .rotX(HipR, {{0, 0}, {0.5f, 10}, {1.6f, 0}})
        .rotX(KneeL, {{0, 0}, {0.5f, -90}, {1.0f, -90}, {1.6f, -10}})
        .rotX(KneeR, {{0, 0}, {0.5f, -90}, {1.0f, -90}, {1.6f, -15}})
        .rotX(ShoulderL, {{0, 0}, {0.5f, -20}, {1.6f, 20}})
        .rotX(ShoulderR, {{0, 0}, {0.5f, -20}, {1.6f, 25}})
        .into(lib);

    {
        Make m("sit", 4.0f, WrapMode::Loop);
        seatedLegs(m, 85, -50)
            .rotX(Torso, {{0, -8}, {2, -10}, {4, -8}})
            .rotX(Head, {{0, 0}, {2, -3}, {4, 0}})
            .hold(ShoulderL, 35, 0, -5)
            .hold(ShoulderR, 35, 0, 5)
            .hold(ElbowL, 40)
            .hold(ElbowR, 40)
            .into(lib);
    }
    // Shoulder and elbow peak together at 0.75 and 2.25 s, with slightly different heights so the
    // two gestures don't look identical. The head turns at 1 and 2 s, out of step with the torso.
    Make("talk", 3.0f, WrapMode::Loop)  // standing, gesturing with the right hand
        .rot(Torso, {{0, 0, 0, 0}, {1.5f, -2, 5, 0}, {3, 0, 0, 0}})
        .rot(Head, {{0, 0, 0, 0}, {1, -5, 10, 0}, {2, 2, -8, 0}, {3, 0, 0, 0}})
        .rot(ShoulderR, {{0, 20, 0, -5},
                         {0.75f, 45, 0, -10},
                         {1.5f, 30, 0, -5},
                         {2.25f, 50, 0, -15},
                         {3, 20, 0, -5}})
        .rotX(ElbowR, {{0, 50}, {0.75f, 80}, {1.5f, 60}, {2.25f, 85}, {3, 50}})
        .hold(ShoulderL, 0, 0, -5)
        .hold(ElbowL, 10)
        .into(lib);
    {
        // Seated, leaning in, hands busy in front.
        Make m("work", 2.0f, WrapMode::Loop);
        // The arms work in opposite phase, swapping 55 and 70 degrees every half second. Each
        // elbow opens to 35 as its shoulder rises to 70, so the hand reaches forward as well as
        // up.
        seatedLegs(m, 80, -60)
            .rotX(Torso, {{0, -25}, {1, -28}, {2, -25}})
            .hold(Head, -20)
            .rotX(ShoulderL, {{0, 55}, {0.5f, 70}, {1, 55}, {1.5f, 70}, {2, 55}})
            .rotX(ShoulderR, {{0, 70}, {0.5f, 55}, {1, 70}, {1.5f, 55}, {2, 70}})
            .rotX(ElbowL, {{0, 50}, {0.5f, 35}, {1, 50}, {1.5f, 35}, {2, 50}})
            .rotX(ElbowR, {{0, 35}, {0.5f, 50}, {1, 35}, {1.5f, 50}, {2, 35}})
            .into(lib);
    }
    {
        // Crouched behind cover, looking left and right.
        Make m("crouch", 4.0f, WrapMode::Loop);
        // Torso and head yaw the same way at the same times, left at 1 s and right at 3 s. The
        // zero keys at 2 s bring both through the centre between the looks.
        crouchLegs(m)
            .rot(
                Torso,
                {{0, -15, 0, 0}, {1, -15, 25, 0}, {2, -15, 0, 0}, {3, -15, -25, 0}, {4, -15, 0, 0}})
            .rot(Head, {{0, 0, 0, 0}, {1, 0, 20, 0}, {2, 0, 0, 0}, {3, 0, -20, 0}, {4, 0, 0, 0}})
            .hold(ShoulderR, 40, 0, -15)
            .hold(ElbowR, 50)
            .hold(ShoulderL, 45, 0, 20)
            .hold(ElbowL, 50)
            .into(lib);
    }
    {
        Make m("crouchFire", 0.6f, WrapMode::Loop);
        // The arm keys repeat those of the fire clip, so the recoil should be changed in both
        // places. The torso kicks by the same 6 degrees, from -5 to 1, but the head stays still.
        crouchLegs(m)
            .rot(ShoulderR,
                 {{0, 80, 0, -20}, {0.05f, 92, 0, -20}, {0.25f, 80, 0, -20}, {0.6f, 80, 0, -20}})
            .rot(ShoulderL,
                 {{0, 70, 0, 25}, {0.05f, 80, 0, 25}, {0.25f, 70, 0, 25}, {0.6f, 70, 0, 25}})
            .hold(ElbowR, 30)
            .hold(ElbowL, 25)
            .rotX(Torso, {{0, -5}, {0.05f, 1}, {0.3f, -5}, {0.6f, -5}})
            .hold(Head, -4)
            .into(lib);
    }
}

// In the spin, 0 and 360 degrees are the same orientation, so those two keys alone would give no
// turn at all, and a 180 degree step would have no definite direction.
void addPropClips(ClipLibrary& lib) {
    // Quarter turns so each slerp takes the intended way round.
    Make("spin", 2.0f, WrapMode::Loop)
        .rot("",
             {{0, 0, 0, 0}, {0.5f, 0, 90, 0}, {1, 0, 180, 0}, {1.5f, 0, 270, 0}, {2, 0, 360, 0}})
        .into(lib);
    Make("bob", 2.0f, WrapMode::Loop)
        .pos("", {{0, 0, 0, 0}, {1, 0, 0.1f, 0}, {2, 0, 0, 0}})
        .into(lib);
    // The scale is equal on all three axes, so the shape swells by 10% without distortion. Rest is
    // 1 here, not 0 as in the position and rotation clips.
    Make("pulse", 1.0f, WrapMode::Loop)
        .scale("", {{0, 1, 1, 1}, {0.5f, 1.1f, 1.1f, 1.1f}, {1, 1, 1, 1}})
        .into(lib);
    Make("sway", 3.0f, WrapMode::Loop)
        .rot("", {{0, 0, 0, 0}, {1.5f, 0, 0, 3}, {3, 0, 0, 0}})
        .into(lib);
    // Animals and vehicles without joints: the whole body moves.
    Make("lunge", 0.6f, WrapMode::Loop)
        .pos("", {{0, 0, 0, 0}, {0.2f, 0, 0.05f, -0.3f}, {0.6f, 0, 0, 0}})
        .rotX("", {{0, 0}, {0.2f, 10}, {0.6f, 0}})
        .into(lib);
    // The body bounces 4 cm twice per cycle but pitches up on the first bounce and down on the
    // second, so the two halves differ and the full motion takes 0.4 s.
    Make("trot", 0.4f, WrapMode::Loop)
        .pos("", {{0, 0, 0, 0},
                  {0.1f, 0, 0.04f, 0},
                  {0.2f, 0, 0, 0},
                  {0.3f, 0, 0.04f, 0},
                  {0.4f, 0, 0, 0}})
        .rotX("", {{0, 0}, {0.1f, 2}, {0.2f, 0}, {0.3f, -2}, {0.4f, 0}})
        .into(lib);
}

}  // namespace art

#pragma once
// The game's generated clips: the soldiers' moves and the props' loops, made in code.
//
// Humanoid figure (the soldier template builds its parts to match). Joints are children
// named by these paths below the animated object; each joint's rest rotation is the
// identity, the figure stands on its origin, Y is up, it faces local -Z, +X is its right.
// Limb meshes hang from their joint along -Y. Suggested rest offsets (metres, parent-local):
//
//   Pelvis                              (0, 0.95, 0)
//   Pelvis/Torso                        (0, 0.10, 0)    spine base
//   Pelvis/Torso/Head                   (0, 0.55, 0)
//   Pelvis/Torso/ShoulderL              (-0.20, 0.45, 0)
//   Pelvis/Torso/ShoulderL/ElbowL       (0, -0.30, 0)
//   Pelvis/Torso/ShoulderR              (0.20, 0.45, 0)
//   Pelvis/Torso/ShoulderR/ElbowR       (0, -0.30, 0)
//   Pelvis/HipL                         (-0.10, -0.05, 0)
//   Pelvis/HipL/KneeL                   (0, -0.45, 0)
//   Pelvis/HipR                         (0.10, -0.05, 0)
//   Pelvis/HipR/KneeR                   (0, -0.45, 0)
//
// Every humanoid track is relative (rotations about the joint's rest pose, the pelvis's
// position as an offset), so figures of other sizes still move sensibly; the falls drop
// the pelvis by about 0.8 m, right for the suggested height.
//
// Humanoid clips: idle, walk, run, aim, fire, hit (Once), die, dieForward, dieSitting,
// dieKnees (Once; corpses set them to ClampForever), sit, talk, work, crouch, crouchFire.
// Prop clips (on the object itself, relative): spin, bob, pulse, sway, lunge, trot.
namespace platform {
class ClipLibrary;
}

namespace art {

namespace joint {
inline constexpr const char* Pelvis = "Pelvis";
inline constexpr const char* Torso = "Pelvis/Torso";
inline constexpr const char* Head = "Pelvis/Torso/Head";
inline constexpr const char* ShoulderL = "Pelvis/Torso/ShoulderL";
inline constexpr const char* ElbowL = "Pelvis/Torso/ShoulderL/ElbowL";
inline constexpr const char* ShoulderR = "Pelvis/Torso/ShoulderR";
inline constexpr const char* ElbowR = "Pelvis/Torso/ShoulderR/ElbowR";
inline constexpr const char* HipL = "Pelvis/HipL";
inline constexpr const char* KneeL = "Pelvis/HipL/KneeL";
inline constexpr const char* HipR = "Pelvis/HipR";
inline constexpr const char* KneeR = "Pelvis/HipR/KneeR";
inline constexpr const char* all[] = {Pelvis, Torso, Head,  ShoulderL, ElbowL, ShoulderR,
                                      ElbowR, HipL,  KneeL, HipR,      KneeR};
}  // namespace joint

void addHumanoidClips(platform::ClipLibrary& lib);
void addPropClips(platform::ClipLibrary& lib);

}  // namespace art

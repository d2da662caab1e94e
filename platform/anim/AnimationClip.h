#pragma once
// A clip: keyframed transforms of an object's parts over a length in seconds, plus
// keyframed float properties (an image's alpha, a rect's anchored position) that other
// modules bind by name (see AnimProperty.h). Clips are immutable once built; players
// share them through shared_ptr<const AnimationClip>.
#include <glm/glm.hpp>
#include <glm/gtc/quaternion.hpp>

#include <memory>
#include <string>
#include <vector>

#include "platform/core/ClassInfo.h"

namespace platform {

// How time past the clip's end is read.
//   Default       use the clip's own mode (on a player state) / Once (on a clip)
//   Once          play to the end, hold the last frame, then the state stops
//   Loop          wrap to the start
//   PingPong      run back and forth
//   ClampForever  hold the last frame and keep playing (is-playing stays true)
enum class WrapMode { Default, Once, Loop, PingPong, ClampForever };
const char* wrapModeName(WrapMode m);
bool parseWrapMode(std::string_view text, WrapMode& out);

template <>
struct EnumNames<WrapMode> {
    static std::vector<std::string> get() {
        return {"Default", "Once", "Loop", "PingPong", "ClampForever"};
    }
};

enum class Interpolation { Linear, Step };  // Linear: lerp positions and scales, slerp rotations

template <class V>
struct Key {
    float time = 0;  // seconds from the clip's start
    V value{};
};

// The animation of one part, found by its path below the animated object ("" is the
// object itself, "Pelvis/Torso" a grandchild). Empty key lists leave that channel alone.
struct TransformTrack {
    std::string path;
    std::vector<Key<glm::vec3>> position;
    std::vector<Key<glm::quat>> rotation;
    std::vector<Key<glm::vec3>> scale;
    Interpolation interpolation = Interpolation::Linear;
    // Relative tracks are offsets from the part's pose when the player first bound it:
    // position is added, rotation and scale multiply. So one clip fits figures of any
    // placement (a prop's bob, a joint's swing) without knowing their rest values.
    bool relative = false;
};

// A float property of a part, applied through the binding registered under `property`.
struct PropertyTrack {
    std::string path;
    std::string property;
    std::vector<Key<float>> keys;
    Interpolation interpolation = Interpolation::Linear;
};

struct AnimationClip {
    std::string name;
    float length = 1.0f;  // seconds; > 0
    WrapMode wrapMode = WrapMode::Once;
    std::vector<TransformTrack> tracks;
    std::vector<PropertyTrack> properties;

    // Clip-local time for a player time under wrap mode `m` (Default: the clip's own).
    float localTime(float time, WrapMode m = WrapMode::Default) const;
    // The length as the last key time, when `length` was left at 0.
    void fitLength();
};

// Sample a key list at clip-local time t (clamped to the first and last key).
glm::vec3 sampleKeys(const std::vector<Key<glm::vec3>>& keys, float t, Interpolation in);
glm::quat sampleKeys(const std::vector<Key<glm::quat>>& keys, float t, Interpolation in);
float sampleKeys(const std::vector<Key<float>>& keys, float t, Interpolation in);

// Euler degrees to a rotation, in the engine's order (yaw Y, then pitch X, then roll Z).
glm::quat eulerDegrees(const glm::vec3& deg);

}  // namespace platform

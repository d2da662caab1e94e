/*
 * Maps a running time to a time inside the clip and reads key tracks at a given time. The
 * sampleKeys overloads share locate, which finds the key pair and the fraction between them, and
 * differ in how they blend and in what an empty track gives. Keys must be sorted by time: locate
 * searches them by halves, and fitLength looks only at the last key of each track.
 */
#include "platform/anim/AnimationClip.h"

#include <algorithm>
#include <cmath>

namespace platform {

const char* wrapModeName(WrapMode m) {
    switch (m) {
        case WrapMode::Default:
            return "Default";
        case WrapMode::Once:
            return "Once";
        case WrapMode::Loop:
            return "Loop";
        case WrapMode::PingPong:
            return "PingPong";
        case WrapMode::ClampForever:
            return "ClampForever";
    }
    return "?";
}

// The match is case-sensitive, and `out` keeps its value when nothing matches.
bool parseWrapMode(std::string_view text, WrapMode& out) {
    static const std::pair<const char*, WrapMode> names[] = {
        {"Default", WrapMode::Default},
        {"Once", WrapMode::Once},
        {"Loop", WrapMode::Loop},
        {"PingPong", WrapMode::PingPong},
        {"ClampForever", WrapMode::ClampForever},
    };
    for (auto& [n, m] : names)
        if (text == n) {
            out = m;
            return true;
        }
    return false;
}

float AnimationClip::localTime(float time, WrapMode m) const {
    if (m == WrapMode::Default) m = wrapMode;
    // Also keeps a zero length away from fmod, which would give NaN.
    if (length <= 0) return 0;
    switch (m) {
        case WrapMode::Loop: {
            float t = std::fmod(time, length);
            // fmod keeps the sign of the time: with length 2, time -0.5 stays -0.5 and becomes
            // 1.5.
            return t < 0 ? t + length : t;
        }
        case WrapMode::PingPong: {
            // One cycle is there and back. With length 2, time 3 is past the turn and gives 4 - 3
            // = 1.
            float t = std::fmod(time, 2 * length);
            if (t < 0) t += 2 * length;
            return t > length ? 2 * length - t : t;
        }
        default:
            // Once and ClampForever are alike here, as is a clip whose own mode is Default: the
            // time holds at either end.
            return std::clamp(time, 0.0f, length);
    }
}

void AnimationClip::fitLength() {
    float last = 0;
    for (auto& tr : tracks) {
        if (!tr.position.empty()) last = std::max(last, tr.position.back().time);
        if (!tr.rotation.empty()) last = std::max(last, tr.rotation.back().time);
        if (!tr.scale.empty()) last = std::max(last, tr.scale.back().time);
    }
    for (auto& p : properties)
        if (!p.keys.empty()) last = std::max(last, p.keys.back().time);
    // A clip with no key after time 0 gets one second, so localTime doesn't take its zero-length
    // exit.
    length = last > 0 ? last : 1.0f;
}

namespace {
// Index i of the last key with time <= t (keys sorted), and the fraction towards key i+1.
template <class V>
std::pair<size_t, float> locate(const std::vector<Key<V>>& keys, float t) {
    // Finds the first key later than t, so of several keys at the same time the last one wins. For
    // keys at 1 and 3, t = 1.5 gives index 0 and fraction 0.25.
    auto it = std::upper_bound(keys.begin(), keys.end(), t,
                               [](float v, const Key<V>& k) { return v < k.time; });
    if (it == keys.begin()) return {0, 0.f};
    size_t i = static_cast<size_t>(it - keys.begin()) - 1;
    // Fraction 0 tells the callers to use this key alone; they test it before touching key i+1,
    // which doesn't exist here.
    if (i + 1 >= keys.size()) return {keys.size() - 1, 0.f};
    float span = keys[i + 1].time - keys[i].time;
    return {i, span > 0 ? (t - keys[i].time) / span : 0.f};
}
}  // namespace

glm::vec3 sampleKeys(const std::vector<Key<glm::vec3>>& keys, float t, Interpolation in) {
    // Zero suits an offset but would collapse a scale, so check for an empty scale track before
    // sampling it.
    if (keys.empty()) return glm::vec3(0);
    auto [i, f] = locate(keys, t);
    if (f <= 0 || in == Interpolation::Step) return keys[i].value;
    return glm::mix(keys[i].value, keys[i + 1].value, f);
}

glm::quat sampleKeys(const std::vector<Key<glm::quat>>& keys, float t, Interpolation in) {
    if (keys.empty()) return glm::quat(1, 0, 0, 0);
    auto [i, f] = locate(keys, t);
    if (f <= 0 || in == Interpolation::Step) return keys[i].value;
    return glm::slerp(keys[i].value, keys[i + 1].value, f);  // takes the short way
}

float sampleKeys(const std::vector<Key<float>>& keys, float t, Interpolation in) {
    if (keys.empty()) return 0;
    auto [i, f] = locate(keys, t);
    if (f <= 0 || in == Interpolation::Step) return keys[i].value;
    return keys[i].value + (keys[i + 1].value - keys[i].value) * f;
}

glm::quat eulerDegrees(const glm::vec3& deg) {
    glm::vec3 r = glm::radians(deg);
    // The rightmost factor acts first: a vector is turned about z, then x, then y, all fixed axes.
    // Swapping factors changes the result.
    return glm::angleAxis(r.y, glm::vec3(0, 1, 0)) * glm::angleAxis(r.x, glm::vec3(1, 0, 0)) *
           glm::angleAxis(r.z, glm::vec3(0, 0, 1));
}

}  // namespace platform

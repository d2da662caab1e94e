#pragma once
// A small builder for the game's generated clips: one relative clip, one track per part, keys
// given as time and three values (Euler degrees, a position or a scale).
#include <initializer_list>

#include "platform/anim/AnimationClip.h"
#include "platform/anim/ClipLibrary.h"

namespace art::clipbuild {

using namespace platform;

struct K {  // a key: time, then three values (Euler degrees, a position or a scale)
    float t, x, y, z;
};
struct KX {  // a rotation key about X only
    float t, deg;
};

// Builds one relative clip; each part has one track.
class Make {
  public:
    Make(const char* name, float length, WrapMode wrap) {
        clip_.name = name;
        clip_.length = length;
        clip_.wrapMode = wrap;
    }
    Make& rot(const char* path, std::initializer_list<K> keys) {
        for (auto& k : keys) track(path).rotation.push_back({k.t, eulerDegrees({k.x, k.y, k.z})});
        return *this;
    }
    Make& rotX(const char* path, std::initializer_list<KX> keys) {
        for (auto& k : keys) track(path).rotation.push_back({k.t, eulerDegrees({k.deg, 0, 0})});
        return *this;
    }
    Make& hold(const char* path, float x, float y = 0, float z = 0) {
        return rot(path, {{0, x, y, z}});
    }
    Make& pos(const char* path, std::initializer_list<K> keys) {
        for (auto& k : keys) track(path).position.push_back({k.t, {k.x, k.y, k.z}});
        return *this;
    }
    Make& scale(const char* path, std::initializer_list<K> keys) {
        for (auto& k : keys) track(path).scale.push_back({k.t, {k.x, k.y, k.z}});
        return *this;
    }
    void into(ClipLibrary& lib) { lib.add(std::move(clip_)); }

  private:
    TransformTrack& track(const char* path) {
        for (auto& t : clip_.tracks)
            if (t.path == path) return t;
        clip_.tracks.push_back({});
        clip_.tracks.back().path = path;
        clip_.tracks.back().relative = true;
        return clip_.tracks.back();
    }
    AnimationClip clip_;
};

}  // namespace art::clipbuild

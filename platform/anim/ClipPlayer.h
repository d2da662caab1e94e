#pragma once
// The playing core shared by Animation and Animator: a set of clip states with times,
// speeds and weights, linear weight fades, and the blend that writes the animated
// parts' local transforms. Deterministic: the same calls and frame times give the same
// transforms bit for bit.
//
// Blending, per part and channel (position, rotation, scale): the weighted mean of the
// states that animate it; when their weights add up to less than 1 the rest of the
// weight goes to the part's rest pose (its pose when the player first bound it), so a
// fade in from nothing starts from where the part stood. Parts no state animates are
// left alone, and a player with nothing playing writes nothing: the last pose holds.
#include <cstdint>
#include <memory>
#include <string>
#include <string_view>
#include <vector>

#include "platform/anim/ClipLibrary.h"
#include "platform/core/Object.h"

namespace platform {

class GameObject;
struct PropertyBinding;

class AnimationState {
  public:
    AnimationState(ClipPtr clip, std::string name)
        : clip_(std::move(clip)), name_(std::move(name)) {}

    const std::string& name() const { return name_; }
    const AnimationClip& clip() const { return *clip_; }
    float length() const { return clip_->length; }

    // Seconds since the state started, times its speed. Not wrapped: a loop at 2.5 cycles
    // reads 2.5 × length, so normalizedTime() > 1 tells that a cycle has passed.
    float time() const { return time_; }
    void setTime(float t) { time_ = t; }
    float normalizedTime() const { return time_ / clip_->length; }
    void setNormalizedTime(float n) { time_ = n * clip_->length; }

    float speed() const { return speed_; }
    void setSpeed(float s) { speed_ = s; }
    // Default uses the clip's own mode.
    WrapMode wrapMode() const { return wrap_; }
    void setWrapMode(WrapMode m) { wrap_ = m; }
    WrapMode effectiveWrapMode() const {
        return wrap_ == WrapMode::Default ? clip_->wrapMode : wrap_;
    }

    float weight() const { return weight_; }
    bool playing() const { return enabled_; }
    // Clip-local seconds the state samples at now.
    float localTime() const { return clip_->localTime(time_, effectiveWrapMode()); }

  private:
    friend class ClipPlayer;
    ClipPtr clip_;
    std::string name_;
    float time_ = 0;
    float speed_ = 1;
    WrapMode wrap_ = WrapMode::Default;
    float weight_ = 0;
    bool enabled_ = false;
    // Fade towards target at `fadeRate` weight per second; stop on reaching 0 when asked.
    float fadeTarget_ = 0;
    float fadeRate_ = 0;
    bool stopAtZero_ = false;
    bool endReached_ = false;  // a Once state passed its end this frame: stop after the blend
    size_t index_ = 0;         // in the player's list
    // Channel indices, by track (-1: the part is missing), filled on first blend.
    bool bound_ = false;
    // Each bound part and property once: alone at full weight the state may write its samples
    // straight to the parts, visiting its tracks in the order of their channels (the order the
    // blend writes the parts in, so the parts' watchers hear of them in the same order).
    bool direct_ = false;
    std::vector<int> trackChannel_, propertyChannel_;
    struct DirectTrack {
        std::uint32_t track, channel;
    };
    std::vector<DirectTrack> directTracks_, directProperties_;  // by channel
};

class ClipPlayer {
  public:
    // The state for `name`, made from `clip` on first use. The pointer lives as long as
    // the player.
    AnimationState& add(ClipPtr clip, const std::string& name);
    AnimationState* find(std::string_view name);
    const AnimationState* find(std::string_view name) const;
    const std::vector<std::unique_ptr<AnimationState>>& states() const { return states_; }

    // Play `s` at full weight and stop every other state. A state already playing goes on
    // from its time; a stopped one starts from the beginning.
    void play(AnimationState& s);
    // Fade `s` in to weight 1 and every other playing state out over `seconds` (0: play).
    void crossFade(AnimationState& s, float seconds);
    // Fade `s` to `weight` over `seconds`, leaving the others alone.
    void blend(AnimationState& s, float weight, float seconds);
    void stop(AnimationState& s);
    void stopAll();
    bool anyPlaying() const { return !playing_.empty(); }
    // A Once state passed its end in the last advance and waits for apply() to stop it.
    bool endReached() const;

    // Advance times and fades by `dt` seconds (game time, already scaled by the caller).
    void advance(float dt);
    // Write the blended pose onto `root`'s parts. `missing` receives a phrase for each part
    // or property the clips name but `root` lacks ("part 'Pelvis/HipL'"), once each.
    void apply(GameObject& root, std::vector<std::string>* missing = nullptr);
    // Put every part the player has bound back to its rest pose.
    void restoreRest();

    // A cache hint for a walk over many figures, issued a few figures ahead: the player's
    // playing states and (when it poses) its part records. It reads nothing a destroyed part
    // could have freed.
    void prefetchState(bool posing) const;

  private:
    // What the blend reads for every part each frame, one cache line a part (the path it
    // was bound by is kept apart, in channelPaths_).
    struct alignas(64) Channel {
        Ref<GameObject> target;
        glm::quat restRot{1, 0, 0, 0};
        glm::vec3 restPos{0}, restScale{1};
        bool animPos = false, animRot = false, animScale = false;  // ever written
    };
    struct PropChannel {
        std::string path, property;
        Ref<GameObject> target;
        const PropertyBinding* binding = nullptr;
        float rest = 0;
        bool animated = false;
    };
    void bind(AnimationState& s, GameObject& root, std::vector<std::string>* missing);
    void applyDirect(AnimationState& s);
    void enable(AnimationState& s);
    void disable(AnimationState& s);
    int channelFor(const std::string& path, GameObject& root, std::vector<std::string>* missing);
    int propChannelFor(const std::string& path, const std::string& property, GameObject& root,
                       std::vector<std::string>* missing);

    std::vector<std::unique_ptr<AnimationState>> states_;
    std::vector<std::uint64_t> nameKeys_;  // of states_[i]'s name (see ClipPlayer.cpp)
    // The enabled states, in the order of states_ (the blend adds them up in that order).
    // Most figures play one or two of their clips: the frame's walks go through these only.
    std::vector<AnimationState*> playing_;
    // The state the last crossFade() faded in, and over how long, while nothing has changed
    // what a repeat of that call would set (scripts repeat it every frame).
    const AnimationState* fadedIn_ = nullptr;
    float fadedInSeconds_ = 0;
    std::vector<Channel> channels_;
    std::vector<std::string> channelPaths_;
    std::vector<PropChannel> props_;
    // Scratch accumulators, kept to avoid allocations each frame.
    struct Acc {
        glm::vec3 pos{0}, scale{0};
        glm::vec4 rot{0};
        float wPos = 0, wRot = 0, wScale = 0;
    };
    std::vector<Acc> acc_;
    std::vector<float> propAcc_, propW_;
};

}  // namespace platform

#pragma once
// The clip player of one object and its parts (the "legacy" animation component): a set
// of named states, one per clip, played, cross-faded and blended by weight.
//
//   anim.play("walk");                 // full weight now, every other state stops
//   anim.crossFade("run", 0.2f);       // run fades in, the rest fade out and stop
//   anim.state("run")->setSpeed(0.85f);
//   if (anim.state("fire")->normalizedTime() > 1) ...   // a loop's cycle has passed
//
// A state is named like its clip. Clips come from `clips` (and `clip`, the default), and
// any other clip of the library may be played by name as well; an unknown name logs one
// error and does nothing. States advance by game time in stage 3 of the frame.
// Disabling the component stops its states and leaves the parts where they are.
#include <string>
#include <string_view>
#include <vector>

#include "platform/anim/AnimationSystem.h"

namespace platform {

class Animation : public AnimPlayerComponent {
    KV_COMPONENT(Animation)
  public:
    ClipRef clip;                           // the default clip
    std::vector<ClipRef> clips;             // the clips this object plays
    bool playAutomatically = true;          // play `clip` whenever the component is enabled
    WrapMode wrapMode = WrapMode::Default;  // for every state; Default keeps each clip's own

    static void describe(ClassBuilder<Animation>& b);

    // False (and nothing changes) if the clip is unknown. An empty name means `clip`.
    bool play(std::string_view name = {});
    bool crossFade(std::string_view name, float fadeSeconds = 0.3f);
    bool blend(std::string_view name, float targetWeight = 1.0f, float fadeSeconds = 0.3f);
    bool play(const ClipRef& c) { return play(std::string_view(c.name)); }
    bool crossFade(const ClipRef& c, float fadeSeconds = 0.3f) {
        return crossFade(std::string_view(c.name), fadeSeconds);
    }
    void stop();
    void stop(std::string_view name);
    // Put a state back to its start (it keeps playing if it was).
    void rewind(std::string_view name);

    bool isPlaying() const { return player_.anyPlaying(); }
    bool isPlaying(std::string_view name) const;
    bool isPlaying(const ClipRef& c) const { return isPlaying(std::string_view(c.name)); }

    // The state of that clip, made on first use; null if the clip is unknown. Valid while
    // this component lives.
    AnimationState* state(std::string_view name) { return stateFor(name); }
    AnimationState* state(const ClipRef& c) { return stateFor(c.name); }
    void setWrapMode(WrapMode m);

    void awake() override;
    void onEnable() override;
    void onDisable() override;
    void tick(const Time& time) override;

  protected:
    void initState(AnimationState& s) override;

  private:
    void playOperation(const std::string& name);  // "Play" by name; empty plays `clip`
};

}  // namespace platform

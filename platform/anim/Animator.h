#pragma once
// A state animator for one object and its parts: states by name (one per clip in
// `clips`, named like the clip), one current state, a speed and the enable flag.
//
// Enabling the component (or its object) enters `defaultState` (or the first clip) from
// its start; disabling stops it and puts the animated parts back to their rest pose, so
// a hint animation that is switched off leaves its button as it was. A clip whose mode
// is Once holds its last frame while its state is current. Playing a state that is
// current and still running goes on from its time; a finished or other state starts over.
#include <string>
#include <string_view>
#include <vector>

#include "platform/anim/AnimationSystem.h"

namespace platform {

class Animator : public AnimPlayerComponent {
    KV_COMPONENT(Animator)
  public:
    std::vector<ClipRef> clips;  // the states
    std::string defaultState;    // entered on enable; empty: the first of `clips`
    float speed = 1.0f;          // multiplies every state's own speed
    bool unscaledTime = false;   // run on real time (menus that animate while paused)

    static void describe(ClassBuilder<Animator>& b);

    // Enter a state. normalizedTime >= 0 sets its start point; negative keeps the rule above.
    // False (with one error line) if no clip has that name.
    bool play(std::string_view stateName, float normalizedTime = -1.0f);
    bool crossFade(std::string_view stateName, float fadeSeconds, float normalizedTime = -1.0f);
    bool hasState(std::string_view stateName);
    const std::string& currentState() const { return current_; }
    bool isInState(std::string_view stateName) const { return current_ == stateName; }
    // The current state's normalized time (0 with no state).
    float normalizedTime() const;
    void setSpeed(float s) { speed = s; }

    void onEnable() override;
    void onDisable() override;
    void tick(const Time& time) override;

  protected:
    void initState(AnimationState& s) override;

  private:
    bool enter(std::string_view stateName, float fadeSeconds, float normalizedTime);
    void playOperation(const std::string& name) { play(name); }
    std::string current_;
};

}  // namespace platform

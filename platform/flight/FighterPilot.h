#pragma once
// A simple fighter pilot for computer-flown aircraft: it pursues the object tagged
// TargetTag, lines up on it, fires its current weapon when the target lies within FireAngle
// and AttackRange, and breaks off for BreakTime once closer than BreakDistance (climbing
// away to one side) before it pursues again. With no target it holds a gentle circle.
// It flies through the FlightSystem and fires through the WeaponController on its object.
#include <glm/glm.hpp>

#include <string>

#include "platform/core/Component.h"
#include "platform/core/GameObject.h"

namespace platform::flight {

class FighterPilot : public Component {
    KV_COMPONENT(FighterPilot)
  public:
    enum class State { Pursue, BreakOff };

    std::string TargetTag = "Untagged";
    float AttackRange = 700;
    float FireAngle = 8;  // degrees
    float FireInterval = 3;
    float BreakDistance = 150;
    float BreakTime = 3.5f;

    static void describe(ClassBuilder<FighterPilot>& c);
    void start() override;
    void update() override;

    State state() const { return state_; }

  private:
    State state_ = State::Pursue;
    double stateSince_ = 0;
    double lastFire_ = -1e9;
    float breakSide_ = 1;
};

}  // namespace platform::flight

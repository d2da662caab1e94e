#pragma once
// A marker over a target: it spins about its own forward axis and grows with its distance
// from "Player", so it keeps the same apparent size through the scope.
#include "platform/core/Component.h"

namespace enemies {

class TargetIndicatorScript : public platform::Component {
    KV_COMPONENT(TargetIndicatorScript)
  public:
    float Speed = 0;  // degrees per second

    static constexpr float kScalePerMetre = 0.045f;

    static void describe(platform::ClassBuilder<TargetIndicatorScript>& c);
    void update() override;

  private:
    float distance = 0;  // the last measured distance to "Player"
};

}  // namespace enemies

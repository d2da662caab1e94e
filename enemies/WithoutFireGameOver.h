#pragma once
// A goal that a watched mover must not reach: when `mover` comes within 3 units of this
// object the mission is lost. A mover that is missing or gone (shot, say) is skipped, and a
// mission already won stays won.
#include "platform/core/Component.h"
#include "platform/core/GameObject.h"

namespace enemies {

class WithoutFireGameOver : public platform::Component {
    KV_COMPONENT(WithoutFireGameOver)
  public:
    platform::Ref<platform::GameObject> mover;

    static constexpr float kReach = 3;

    static void describe(platform::ClassBuilder<WithoutFireGameOver>& c);
    void update() override;
};

}  // namespace enemies

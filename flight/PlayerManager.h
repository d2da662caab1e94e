#pragma once
// On the player's aircraft: registers the indicator's cockpit camera with the flight view.
#include "flight/PlayerController.h"
#include "platform/core/Component.h"
#include "platform/flight/TargetIndicator.h"

namespace flight {

class PlayerManager : public platform::Component {
    KV_COMPONENT(PlayerManager)
  public:
    platform::Ref<PlayerController> PlayerControl;
    platform::Ref<platform::flight::TargetIndicator> Indicate;

    static void describe(platform::ClassBuilder<PlayerManager>& c);
    void awake() override;
    void start() override;
};

}  // namespace flight

#pragma once
// The sniper controls on "Player": they turn input into commands for the rifle holder and
// raise the mission-wide alarm on the first shot. This is the seed of the component: the
// flag and the switch the mission controller uses to freeze the controls (pause, mission
// end). The input handling itself is added with the rifle.
#include "platform/core/Component.h"

namespace mission {

class FPSInputController : public platform::Component {
    KV_COMPONENT(FPSInputController)
public:
    // Set by the player's first shot (and by a watchful soldier); cleared when the controls
    // start, by the briefing intro and when the mission is lost. Every enemy and scripted
    // trigger polls it. Outlives scenes.
    static bool firstFire;

    static void describe(platform::ClassBuilder<FPSInputController>&) {}

    void start() override;
};

}  // namespace mission

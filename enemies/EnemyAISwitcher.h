#pragma once
// Switches a soldier between his patrol behaviour (EnemypetrolAI) and his assault behaviour
// (MobileAttackEnemyAI), both on the same object. With `OnlyOneTimeSwitchAI` he turns
// assault soldier at the player's first shot, for good; without it he stays a patrol
// soldier. With `BothAIAlternateSwitch` the flag flips at start and then every
// AIswitchMinTime .. AIswitchMaxTime seconds, so after the first shot he swaps between the
// two. A behaviour missing from the object is skipped.
#include "enemies/EnemyKit.h"
#include "platform/core/Component.h"

namespace enemies {

class EnemyAISwitcher : public platform::Component {
    KV_COMPONENT(EnemyAISwitcher)
  public:
    bool OnlyOneTimeSwitchAI = false;  // assault mode once the player has fired
    bool BothAIAlternateSwitch = false;
    float AIswitchMinTime = 0, AIswitchMaxTime = 0;  // seconds between flips, both inclusive

    static void describe(platform::ClassBuilder<EnemyAISwitcher>& c);

    void start() override;
    void update() override;

    void AlternateAIswitch();
};

}  // namespace enemies

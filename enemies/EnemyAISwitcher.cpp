/*
 * Decides each frame which of a soldier's two behaviours is enabled. AlternateAIswitch only flips
 * the flag and books its own next call; update is what acts on the flag.
 */
#include "enemies/EnemyAISwitcher.h"

#include <algorithm>

#include "enemies/EnemypetrolAI.h"
#include "enemies/MobileAttackEnemyAI.h"
#include "mission/FPSInputController.h"
#include "platform/core/World.h"

namespace enemies {

void EnemyAISwitcher::describe(platform::ClassBuilder<EnemyAISwitcher>& c) {
    c.field("OnlyOneTimeSwitchAI", &EnemyAISwitcher::OnlyOneTimeSwitchAI)
        .field("BothAIAlternateSwitch", &EnemyAISwitcher::BothAIAlternateSwitch)
        .field("AIswitchMinTime", &EnemyAISwitcher::AIswitchMinTime)
        .field("AIswitchMaxTime", &EnemyAISwitcher::AIswitchMaxTime)
        .op("AlternateAIswitch", &EnemyAISwitcher::AlternateAIswitch);
}

void EnemyAISwitcher::start() {
    if (BothAIAlternateSwitch) AlternateAIswitch();
}

void EnemyAISwitcher::AlternateAIswitch() {
    // Both ends inclusive: a draw in [min, max].
    const float lo = AIswitchMinTime, hi = std::max(AIswitchMinTime, AIswitchMaxTime);
    // With a minimum of 5 and a maximum of 3, hi is raised to 5 and the flip comes after 5 s.
    invoke("AlternateAIswitch", world().random().range(lo, hi));
    // start runs this too, so with alternation on, a flag saved as true begins as false.
    OnlyOneTimeSwitchAI = !OnlyOneTimeSwitchAI;
}

void EnemyAISwitcher::update() {
    auto* patrol = getComponent<EnemypetrolAI>();
    auto* assault = getComponent<MobileAttackEnemyAI>();
    if (OnlyOneTimeSwitchAI) {
        // Leaves the patrol behaviour as it is before the first shot, and also when there is no
        // assault behaviour to take over.
        if (!assault || !mission::FPSInputController::firstFire) return;
        if (patrol) patrol->setEnabled(false);
        assault->setEnabled(true);
        return;
    }
    if (patrol) patrol->setEnabled(true);
    if (assault) assault->setEnabled(false);
}

}  // namespace enemies

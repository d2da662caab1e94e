#pragma once
// The watchful soldier, next to his patrol behaviour (EnemypetrolAI, kept off meanwhile).
// If the player waits 35 s without firing, he walks to the lookout "SeePlayerPoint", looks
// around for 7 s, turns to the player with a warning for 2 s, and raises the alarm
// (FPSInputController::firstFire) exactly as a shot would: every soldier is alerted and his
// own patrol behaviour takes over. The player's first shot at any stage skips straight to
// that hand-over.
//
// His clock runs from his own first frame, so scenes keep him inactive until the mission
// starts (switched on with the player, e.g. by an OnEnableEventExecutor on "ImpFunctions").
// While he walks to the lookout his agent stops at no distance, so that he arrives there.
// No lookout: he stays, with one error line.
#include "enemies/EnemyKit.h"
#include "platform/core/Component.h"
#include "platform/core/GameObject.h"

namespace platform {
class NavMeshAgent;
}

namespace enemies {

class SpecificGameOverCondition : public platform::Component {
    KV_COMPONENT(SpecificGameOverCondition)
  public:
    platform::Ref<platform::GameObject> activationPoint;  // runtime: "SeePlayerPoint"
    platform::Ref<platform::NavMeshAgent> myAgent;        // runtime
    platform::ClipRef casualWalk, lookAround, warning;
    bool toPlayLookaround = true;    // the look-around is still to come
    bool toPlayWarningAnim = false;  // runtime: the warning is due
    float myTimer = 0;               // runtime: seconds since his first frame

    static constexpr float kPatience = 35;  // seconds without a shot before he goes
    static constexpr float kWalkSpeed = 2;
    static constexpr float kArrived = 0.2f;
    static constexpr double kLookAroundSeconds = 7;
    static constexpr double kWarningSeconds = 2;
    static constexpr const char* kLookout = "SeePlayerPoint";

    static void describe(platform::ClassBuilder<SpecificGameOverCondition>& c);

    void start() override;
    void update() override;

    void StopLookAround();
    void ActivateMyAI();

  private:
    void setPatrol(bool on);
    void turnTowardsPlayer(float dt);
    OnceLog reported_;
    platform::Ref<platform::GameObject> player_;
};

}  // namespace enemies

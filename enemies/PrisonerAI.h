#pragma once
// The prisoner in his cell, on his root object (named "Prisoner", never tagged "EnemyRoot")
// next to his NavMeshAgent and his Animation.
//
// Before the first shot he waits at inside point 0, frightened. Once the fight is on he
// panics: every 5 s he runs to another inside point at random. When no enemy is left the
// cell's lock (`lockGO`, inactive until then) is switched on for the player to shoot; the
// lock hit sets `lockBroken`, the door swings open and stays open, and he walks out at 1.8
// to `AfterMissionCompletePoint`, where he stands frightened. The mission controller turns
// that lock shot into the win.
//
// The lock goes 0.01 s after its hit, and any reference here may be missing or destroyed:
// each is tested before use, and what is missing is skipped.
#include <vector>

#include "enemies/EnemyKit.h"
#include "platform/core/Component.h"
#include "platform/core/GameObject.h"

namespace platform {
class Animation;
class NavMeshAgent;
}  // namespace platform

namespace enemies {

class PrisonerAI : public platform::Component {
    KV_COMPONENT(PrisonerAI)
  public:
    // The lock has been shot. Cleared when a prisoner starts, so every mission begins with
    // the lock whole whatever the last one left.
    static bool lockBroken;

    std::vector<platform::Ref<platform::GameObject>> patrolPointsInsidePrison;  // 0: waiting spot
    bool selectNextPt = true;                       // a new inside point may be picked
    platform::Ref<platform::NavMeshAgent> myAgent;  // runtime
    platform::ClipRef runInside;                    // running in panic
    std::vector<platform::ClipRef> afraidAnims;     // 0: the frightened idle
    int currentDest = 0;                            // runtime: inside point run to
    platform::Ref<platform::GameObject> AfterMissionCompletePoint;
    platform::Ref<platform::GameObject> door;  // carries the clip "DoorOpening"
    platform::Ref<platform::GameObject> lockGO;

    static constexpr const char* kWalk = "maleWalk";
    static constexpr const char* kDoorOpening = "DoorOpening";
    static constexpr float kWalkOutSpeed = 1.8f;
    static constexpr float kReach = 0.5f;
    static constexpr double kPanicPeriod = 5;

    static void describe(platform::ClassBuilder<PrisonerAI>& c);

    void start() override;
    void update() override;

    void AllowNextPoint();  // scheduled: a new inside point may be picked

  private:
    void moveTo(const platform::GameObject& point);
    bool near(const platform::GameObject& point) const;
    void frightenedIdle(platform::Animation* anim);
    platform::GameObject* insidePoint(int index) const;
};

}  // namespace enemies

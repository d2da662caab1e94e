#pragma once
// An ordinary enemy soldier, on the enemy's root object next to its NavMeshAgent, its
// Animation, its gun (FiringScript) and its Hit_Body.
//
// Before the player's first shot (mission::FPSInputController::firstFire) the soldier walks
// its patrol points, in order once (isLinearPathPatrol) or at random for ever, and idles a
// few seconds at each. A static soldier stands where it is. From the first shot on, every
// enabled soldier is alerted for the rest of the mission: a mobile one runs to `firePos`,
// turns to face "Player" and fires; a static one turns and fires where it stands; a
// sit-stand soldier at its firing position crouches for 4.4 s and stands up to fire until
// 6 s, over and over. The gun is only ever enabled while the soldier is firing; while the
// hit reaction "HitFromFront" plays the soldier holds fire and keeps its pose.
//
// Nothing happens while no mission controller is running. A fault inside the per-frame
// update (a missing patrol point, firing position, agent or "Player") ends that frame's
// update with one "Exception Caught: <message>" line per distinct cause, and leaves the
// soldier with its gun off.
#include <cstdint>
#include <vector>

#include "enemies/EnemyKit.h"
#include "platform/core/Component.h"
#include "platform/core/GameObject.h"

namespace platform {
class Animation;
class NavMeshAgent;
}  // namespace platform

namespace enemies {

class FiringScript;

class EnemypetrolAI : public platform::Component {
    KV_COMPONENT(EnemypetrolAI)
  public:
    std::vector<platform::Ref<platform::GameObject>> AllDestinations;  // patrol points
    platform::Ref<platform::NavMeshAgent> navAgent;                    // runtime: this object's
    platform::Ref<platform::GameObject> currentDest;                   // runtime
    bool getInDestSelection = false;                  // runtime: random patrol, arrival not handled
    bool getInDestSelectionSequential = false;        // runtime: the same for linear patrol
    std::vector<platform::ClipRef> StaticAnimations;  // idles at a patrol point
    platform::ClipRef runAnim, walkAnim, fireAnim;
    int patrolPointLeastDelay = 0, patrolPointMostDelay = 0;  // wait: least .. most-1 whole seconds
    float patrolspeed = 1.5f;
    float patrolPointDist = 3;  // arrival distance, also the agent's stopping distance
    platform::Ref<platform::GameObject> target;  // runtime: "Player"
    bool doTurn = false;                         // runtime
    platform::Ref<platform::GameObject> firePos;
    bool isStaticEnemy = false;
    float myTimer = 0;  // runtime: seconds at the firing position (sit-stand cycle)
    bool isLinearPathPatrol = false;
    int nextPoint = 0;  // runtime
    float runningSpeed = 4;
    bool isSitStandEnemy = false;
    platform::ClipRef mp40LookingAroundSquat;
    platform::Ref<platform::GameObject> healthDecreaserGO;
    platform::Ref<platform::GameObject> myFireEffect;
    bool ActivateForFire = false;              // runtime: alerted
    platform::Ref<FiringScript> myFireScript;  // runtime

    static void describe(platform::ClassBuilder<EnemypetrolAI>& c);

    void onEnable() override;
    void start() override;
    void update() override;

    // Operations reached by name (scheduling) and by other components.
    void SelectFirstDest();
    void SequentialPatrol();
    void ActivateHealthDecreaser();
    void ActivationForFire();

    // The name the hit reaction plays under; no shot and no change of gait while it plays.
    static constexpr const char* kHitReaction = "HitFromFront";
    // Arrival slack: the agent brakes to exactly its stopping distance, and rounding must not
    // leave a soldier running on the spot just outside it.
    static constexpr float kArrivalSlack = 0.01f;

  private:
    void think();
    void alertedStatic(platform::Animation* anim);
    void alertedMobile(platform::Animation* anim, float dt);
    void linearPatrol(platform::Animation* anim);
    void randomPatrol(platform::Animation* anim);
    void walkTowards(platform::Animation* anim, platform::GameObject& point);
    void sitStandCycle(platform::Animation* anim);
    // hitPlaying: what hitReactionPlaying(anim) says.
    void fireRule(platform::Animation* anim, bool hitPlaying);
    void turnTowardsTarget(float dt);
    double patrolWait();
    bool hitReactionPlaying(platform::Animation* anim);
    bool within(const platform::GameObject& point) const;
    bool within(const glm::vec3& point) const;
    bool sitStand() const;
    void gunOn();
    void gunOff();
    void fireEffectOff();
    platform::NavMeshAgent& agent();
    platform::GameObject& need(const platform::Ref<platform::GameObject>& ref,
                               const char* what) const;
    void caught(const char* message);

    OnceLog reported_;
    ClipStates clips_;
    ClipStates::Slot hitSlot_, runSlot_, walkSlot_, fireSlot_, squatSlot_;
    // The transforms' versions when he was last found facing `target`: while neither moves,
    // he still does.
    platform::Ref<platform::GameObject> facing_;
    std::uint64_t facingVersion_ = 0, facingTargetVersion_ = 0;
};

}  // namespace enemies

#pragma once
// An assault soldier: instead of holding one firing position he runs between attack points
// and fires from each one, on the root object next to his NavMeshAgent, his Animation, his
// gun (FiringScript) and his Hit_Body. Usually disabled in the scene next to a patrol
// behaviour, and switched on by an EnemyAISwitcher.
//
// At a point he stops, plays one of `AttackAnimations` at random, faces "Player", plays
// `fireSound` and fires for a random stay of AttackPointLeastDelay .. AttackPointMostDelay-1
// whole seconds; then he runs to the next point (in order and looping, or at random). A hit
// reaction ("HitFromFront") makes him move on to a random point 0.5 s later. His gun is on
// only while he stands at a point: it is off while he runs and while this behaviour is off.
// He freezes once the mission is lost. With no attack points he stays where he is.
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

class MobileAttackEnemyAI : public platform::Component {
    KV_COMPONENT(MobileAttackEnemyAI)
  public:
    std::vector<platform::Ref<platform::GameObject>> attackPoints;
    platform::Ref<platform::NavMeshAgent> navAgent;   // runtime: this object's
    platform::Ref<platform::GameObject> currentDest;  // runtime: the point being approached
    std::vector<platform::ClipRef> AttackAnimations;  // firing clips, one picked per stop
    platform::ClipRef runAnim;
    int AttackPointLeastDelay = 0, AttackPointMostDelay = 0;  // stay: least .. most-1 seconds
    bool getInDestSelection = false;            // runtime: random mode, arrival not handled
    bool getInDestSelectionSequential = false;  // runtime: the same in linear mode
    float patrolspeed = 1.5f;
    float patrolPointDist = 3;                   // arrival distance
    platform::Ref<platform::GameObject> target;  // runtime: "Player"
    bool doTurn = false;                         // runtime: face the player
    bool isLinearPathFollow = false;             // the points in order, looping
    int nextPoint = 0;                           // runtime: linear mode's next index
    platform::SoundRef fireSound;
    bool startFireAudioLoop = true;  // the fire sound may play

    static void describe(platform::ClassBuilder<MobileAttackEnemyAI>& c);

    void start() override;
    void update() override;
    void onDisable() override;

    // Operations reached by name (scheduling).
    void SelectRandomAttackPoint();
    void SelectLinearAttackPoint();
    void CallFireSound();
    void RearmFireSound();

    // The firing clip he plays at his current point (empty while he has not stopped yet):
    // what his gun keeps time with.
    const platform::ClipRef& firingClip() const { return firingClip_; }

    static constexpr float kArrivalSlack = 0.01f;  // as the patrol soldier's
    static constexpr double kHitRelocation = 0.5;  // seconds after a hit before he moves on

  private:
    void think(float dt);
    void arrive(platform::Animation* anim);
    void runTo(platform::Animation* anim, platform::GameObject& point);
    void turnTowardsTarget(float dt);
    void gunOn();
    void gunOff();
    bool& arrivalFlag() {
        return isLinearPathFollow ? getInDestSelectionSequential : getInDestSelection;
    }

    OnceLog reported_;
    platform::ClipRef firingClip_;
};

}  // namespace enemies

#pragma once
// The attack dog, on its root object (named "Dog", tagged "EnemyRoot") next to its
// NavMeshAgent, its Animation, an AudioSource and a disabled WaypointMover that holds its
// attack path (a fifth-point route: it attacks 7.5 units past waypoint 4).
//
// Before the alarm it follows its handler (`target`), walking, and idles beside him. At the
// player's first shot, or as soon as the handler is gone, it runs at speed 7 to
// `attackPathStart`, barking; there it hands itself to its route mover, which carries it
// along the attack path and makes it attack near the end, and this behaviour goes. A dog
// with `goAfterPlayer` clear only barks at the alarm.
//
// While it heads for the path start its agent stops at no distance: the stopping distance
// it keeps beside the handler would halt it short of the 0.3 units the hand-over needs.
// A scene must give `attackPathStart` (checked when scenes are validated); without one the
// dog stays where it is at the alarm, with one error line.
#include "enemies/EnemyKit.h"
#include "platform/core/Component.h"
#include "platform/core/GameObject.h"

namespace platform {
class NavMeshAgent;
}

namespace enemies {

class DogFollowAI : public platform::Component {
    KV_COMPONENT(DogFollowAI)
  public:
    platform::Ref<platform::GameObject> target;       // the handler
    platform::Ref<platform::NavMeshAgent> myNavmesh;  // runtime
    float stopHereDist = 0;  // runtime: the agent's stopping distance on the first frame
    platform::ClipRef walkAnim, idleAnim, attakAnim, runAnim, barkAnim;
    platform::Ref<platform::GameObject> attackPathStart;
    bool goAfterPlayer = true;  // attack after the alarm; otherwise only bark
    platform::SoundRef dogBark;
    bool isPlaybarkSound = true;  // a bark may start

    static constexpr float kRunSpeed = 7;
    static constexpr float kPathReach = 0.3f;  // this close to attackPathStart the route starts

    static void describe(platform::ClassBuilder<DogFollowAI>& c);

    void start() override;
    void update() override;

    void Bark();
    void RearmBark();
    void RemoveMe();

  private:
    void startAttackPath();
    bool onPath_ = false;
    bool alarmed_ = false;
    OnceLog reported_;
};

}  // namespace enemies

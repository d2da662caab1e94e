#pragma once
// The route mover of the missions' scripted soldiers, vehicles, helicopters and the attack
// dog: the engine's PathMover with what the game adds to each frame, chosen by the name of
// the mover's object:
//   "ClimbingSlodier"       stops for good at waypoint 3 and turns to face "Player"
//   "MovingTank"            stops for good at waypoint 3 and switches its turret on
//   "military_jeep_yellow"  spins its four wheels while its index is 2 or less
//   "Commanche"             spins its rotor (FR) while its index is 2 or less
//   "SoldierBaseReleaseA1"  walks with "mp40WalkWithGun" from waypoint 2
// (the first two only in third-point mode), the fifth-point halt and attack (the dog), and
// a wheel spin for any mover whose four wheels are set. The turns are fixed angles a frame.
//
// Other components drive it only through ChangeSpeed, Stop and its enabled switch.
#include "platform/core/GameObject.h"
#include "platform/path/PathMover.h"

namespace enemies {

class FiringScript;

class WaypointMover : public platform::PathMover {
    KV_COMPONENT(WaypointMover)
  public:
    bool isStopAtThirdPoint = false;  // halt for good at waypoint index 3
    bool isStopAtFifthPoint = false;  // halt 7.5 units past waypoint index 4 and attack
    platform::Ref<platform::GameObject> BloodScreenDog;  // the overlay while the dog attacks
    platform::Ref<platform::GameObject> enemyFlash;      // muzzle flash, on while idle
    platform::Ref<FiringScript> myFireScript;            // runtime: the object's own gun
    platform::Ref<platform::GameObject> FR, FL, RR, RL;  // wheels; FR is a helicopter's rotor
    platform::Ref<platform::GameObject> target;          // runtime: "Player"
    float originSpeed = 0;                               // runtime: `speed` when the route began

    static constexpr int kThirdPoint = 3, kFifthPoint = 4;
    static constexpr float kHaltPast = 7.5f;
    static constexpr float kWheelTurn = 50, kRotorTurn = 20;  // degrees a frame

    static void describe(platform::ClassBuilder<WaypointMover>& c);

    void start() override;
    void update() override;

    // Sets `speed`, and the running tween's pace relative to the route's start: value ÷
    // originSpeed in speed mode, originSpeed ÷ value in time mode. 0 holds the tween in
    // either mode; with no start speed to compare to, the pace stays as it is.
    void ChangeSpeed(float value);
    void PlayIdle() { playIdle(); }
    void playIdle() override;  // the idle clip, then the muzzle flash on

  protected:
    void routeStarting() override { originSpeed = speed; }

  private:
    void turnToPlayer(platform::GameObject& player, float factor);
    void enableTurret();

    platform::Ref<platform::GameObject> player_;  // "Player" as last found
    bool attacking_ = false;                      // halted past waypoint 4 (logged once)
};

}  // namespace enemies

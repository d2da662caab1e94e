#pragma once
// The escape helicopter of a mission: a soldier runs to it and boards (SoldierReachHeli),
// its rotors start (StartHeli), and two seconds later it lifts off and flies its course
// (FlyHeliAtPath). If it reaches its escape point the mission is lost: the target escaped.
#include <vector>

#include "platform/core/Component.h"
#include "platform/core/GameObject.h"

namespace enemies {

// On the helicopter's boarding spot: once `heliSoldier` comes within 0.6 units, the soldier
// is taken off the map (he is aboard), the rotor component on `rotator` starts, and 2 s
// later the helicopter's FlyHeliAtPath is enabled. A soldier killed on the way (his object
// gone or going) never boards, and nobody boards a helicopter that is gone.
class SoldierReachHeli : public platform::Component {
    KV_COMPONENT(SoldierReachHeli)
  public:
    platform::Ref<platform::GameObject> heliSoldier;
    platform::Ref<platform::GameObject> Heli;     // carries FlyHeliAtPath
    platform::Ref<platform::GameObject> rotator;  // carries StartHeli

    static constexpr float kBoardingDistance = 0.6f;
    static constexpr double kTakeOffDelay = 2.0;

    static void describe(platform::ClassBuilder<SoldierReachHeli>& c);
    void update() override;
    void FlyHeli();

  private:
    bool boarded_ = false;
};

// Spins a helicopter's rotors: `topFan` about its local y and `backFan` about its local x,
// by fixed angles a frame. On its first frame it switches on its root object's engine sound
// when sound is on and `activeMyRootSound` is set.
class StartHeli : public platform::Component {
    KV_COMPONENT(StartHeli)
  public:
    platform::Ref<platform::GameObject> topFan, backFan;
    float speedTopFan = 0, speedBackFan = 0;  // degrees a frame
    bool activeMyRootSound = true;

    static void describe(platform::ClassBuilder<StartHeli>& c);
    void start() override;
    void update() override;
};

// The escape flight. While `currentPoint` is 0 it climbs straight up at 2 units a second
// until within 1 unit of target point 0; then it turns towards point 1, and once its forward
// ray has met a collider tagged "HelIForwardPoint" it flies on at `heliMovmentSpeed`,
// showing `BaseCommanderInfo`. Within 1 unit of point 1 the target has escaped and the
// mission is lost (unless it was already decided). It logs the tag its ray meets each frame.
// Scene files must give it both points.
class FlyHeliAtPath : public platform::Component {
    KV_COMPONENT(FlyHeliAtPath)
  public:
    std::vector<platform::Ref<platform::GameObject>> targetPoints;  // 0 climb, 1 escape
    float heliMovmentSpeed = 10;                                    // units a second
    int currentPoint = 0;
    platform::Ref<platform::GameObject> BaseCommanderInfo;
    bool moveTrue = false;  // runtime: the forward marker was seen

    static constexpr float kClimbSpeed = 2, kReach = 1, kRayLift = 0.3f;

    static void describe(platform::ClassBuilder<FlyHeliAtPath>& c);
    void update() override;

  private:
    platform::GameObject* point(int index) const;
    void move(const glm::vec3& delta);
};

}  // namespace enemies

#pragma once
// Hands an enemy walking a waypoint route over to its patrol AI: once `endPoint` (the enemy,
// with a route mover "WaypointMover" and a disabled EnemypetrolAI) comes within 3.7 of this
// object, its patrol AI is switched on, the route mover is stopped and removed, and this
// component removes itself. Until then it logs the distance every frame.
#include "enemies/EnemyKit.h"
#include "platform/core/Component.h"
#include "platform/core/GameObject.h"

namespace enemies {

class ActivateAI : public platform::Component {
    KV_COMPONENT(ActivateAI)
  public:
    platform::Ref<platform::GameObject> endPoint;

    static constexpr float kHandOverDistance = 3.7f;

    static void describe(platform::ClassBuilder<ActivateAI>& c);
    void update() override;

    // A distance as the game's log lines print numbers: up to seven significant digits.
    static std::string formatNumber(float v);

  private:
    OnceLog reported_;
};

}  // namespace enemies

#pragma once
// The gunship. When created it takes one of two paths for its WaypointMover, each with
// probability one half; it waits until the player's first shot, then flies it. Within 1 unit
// of either firing point (`target1`, `target2`) it opens fire while the mission is on: the
// three fire effects and `healthDecreaser` (what hurts the player) come on, with the gun
// sound when sound is on. Elsewhere `healthDecreaser` goes off; the fire effects stay as
// they are. Once the mission is lost the gun falls silent.
#include "platform/core/Component.h"
#include "platform/core/GameObject.h"

namespace platform {
class PathContainer;
}

namespace enemies {

class WaypointMover;

class EnemyHeliAI : public platform::Component {
    KV_COMPONENT(EnemyHeliAI)
  public:
    platform::Ref<platform::GameObject> target1, target2;  // firing points on the path
    platform::Ref<platform::PathContainer> pathcon1, pathcon2;
    platform::Ref<platform::GameObject> fireEffect1, fireEffect2, fireEffect3;
    platform::Ref<platform::GameObject> healthDecreaser;  // on while the gunship fires
    platform::Ref<platform::GameObject> fireSound;        // the gun's audio source

    static constexpr float kFireRange = 1;

    static void describe(platform::ClassBuilder<EnemyHeliAI>& c);

    void awake() override;
    void update() override;

  private:
    bool near(const platform::Ref<platform::GameObject>& point) const;
};

}  // namespace enemies

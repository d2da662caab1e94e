#pragma once
// A patrolling ground vehicle on the navigation mesh: it drives to one of `AllDestinations`
// picked at random, waits there a whole number of seconds from patrolPointLeastDelay to
// patrolPointMostDelay − 1, and picks again. A static vehicle never moves, and one with no
// destination stays where it is.
#include <vector>

#include "platform/core/Component.h"
#include "platform/core/GameObject.h"

namespace platform {
class NavMeshAgent;
}

namespace enemies {

class VehiclesAi : public platform::Component {
    KV_COMPONENT(VehiclesAi)
  public:
    std::vector<platform::Ref<platform::GameObject>> AllDestinations;
    int patrolPointLeastDelay = 0, patrolPointMostDelay = 0;  // whole seconds
    float patrolspeed = 1.5f;
    float patrolPointDist = 3;
    bool isStaticEnemy = false;
    // Runtime.
    platform::Ref<platform::NavMeshAgent> navAgent;
    platform::Ref<platform::GameObject> currentDest;
    bool getInDestSelection = false;

    static void describe(platform::ClassBuilder<VehiclesAi>& c);

    void start() override;
    void update() override;
    void SelectFirstDest();
};

}  // namespace enemies

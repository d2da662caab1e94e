#pragma once
// Removes a child enemy (a crew member on a vehicle) the moment its object starts: a
// stand-in body takes its place for 0.1 s and a blood burst rises 1.5 m above it for 0.5 s.
// With `stopTank` the vehicle's route mover stops too.
#include <glm/glm.hpp>

#include "platform/core/Component.h"
#include "platform/core/GameObject.h"

namespace combat {

class ChildEnemyDeathCode : public platform::Component {
    KV_COMPONENT(ChildEnemyDeathCode)
  public:
    platform::Ref<platform::GameObject> enemyToBeDestroyed;
    platform::TemplateRef DeadBodyReplacement;
    bool stopTank = false;
    platform::TemplateRef bloodPrefab;

    // Runtime.
    glm::vec3 myScale{1};
    platform::Ref<platform::GameObject> bloodEffect;

    static void describe(platform::ClassBuilder<ChildEnemyDeathCode>& c);
    void start() override;
};

}  // namespace combat

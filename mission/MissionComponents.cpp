/*
 * Adds the mission's component types to the registry one by one; the scope's types go through a
 * template, so their own header keeps that part of the list.
 */
#include "mission/MissionComponents.h"

#include "mission/FPSInputController.h"
#include "mission/GameController.h"
#include "mission/HealthHandler.h"
#include "mission/ImpFunctions.h"
#include "mission/KitHint.h"

namespace mission {

void registerMissionComponents(platform::ComponentRegistry& registry) {
    registry.add<GameController>();
    registry.add<HealthHandler>();
    registry.add<startDecreasingHealth>();
    registry.add<FPSInputController>();
    registry.add<KitHint>();
    registerScopeComponents(registry);
}

}  // namespace mission

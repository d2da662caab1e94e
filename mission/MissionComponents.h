#pragma once
// Registers the mission runtime's components with the component registry, under the exact
// names the scene files use.
#include "platform/scene/ComponentRegistry.h"

namespace mission {

void registerMissionComponents(platform::ComponentRegistry& registry);

}  // namespace mission

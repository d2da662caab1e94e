#pragma once
// Every component class the game's scene files may name, and every asset name they may use.
#include "platform/scene/AssetCatalog.h"
#include "platform/scene/ComponentRegistry.h"

namespace app {

void registerAllComponents(platform::ComponentRegistry& registry);

}  // namespace app

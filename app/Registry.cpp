/*
 * Passes one component registry through the engine's modules and then the game's, each adding its
 * own component classes to it. Nothing is registered by merely linking a module in: a new one
 * needs its header and its call here before scene files can name its components. The registry
 * belongs to the caller and is only borrowed for the call.
 */
#include "app/Registry.h"

#include "ads/AdsComponents.h"
#include "combat/CombatComponents.h"
#include "combat/HitComponents.h"
#include "enemies/EnemyComponents.h"
#include "flight/FlightComponents.h"
#include "frontend/FrontendComponents.h"
#include "mission/MissionComponents.h"
#include "platform/anim/AnimComponents.h"
#include "platform/audio/AudioComponents.h"
#include "platform/flight/FlightComponents.h"
#include "platform/input/Controls.h"
#include "platform/nav/NavMesh.h"
#include "platform/path/PathComponents.h"
#include "platform/physics/PhysicsWorld.h"
#include "platform/render/RenderComponents.h"
#include "platform/scene/demo/DemoComponents.h"
#include "platform/sdk/SdkComponents.h"
#include "platform/ui/UiComponents.h"
#include "screens/ScreensComponents.h"
#include "scripting/ScriptingComponents.h"

namespace app {

void registerAllComponents(platform::ComponentRegistry& r) {
    // Engine.
    platform::registerPhysicsComponents(r);
    platform::registerNavComponents(r);
    platform::registerPathComponents(r);
    platform::registerAnimComponents(r);
    platform::registerAudioComponents(r);
    platform::registerRenderComponents(r);
    platform::registerInputComponents(r);
    platform::registerUiComponents(r);
    platform::registerSdkComponents(r);
    platform::demo::registerSceneDemo(r);
    // Shares its function name with the game's own flight module, registered last; the namespaces
    // keep the two apart, and both calls are needed.
    platform::flight::registerFlightComponents(r);
    // Game.
    mission::registerMissionComponents(r);
    combat::registerCombatComponents(r);
    combat::registerHitComponents(r);
    enemies::registerEnemyComponents(r);
    scripting::registerScriptingComponents(r);
    frontend::registerFrontendComponents(r);
    ads::registerAdsComponents(r);
    Qor::registerScreensComponents(r);
    flight::registerFlightComponents(r);
}

}  // namespace app

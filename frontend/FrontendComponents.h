/*
 * Gathers the front end's component headers and hands each component type to a registry through
 * its add<T>(). The registry is a template parameter, so this header depends on no particular
 * registry class. One call to registerFrontendComponents is enough, as it ends by calling the
 * mission map's own function.
 */
#pragma once
// Every front-end component, for the scene loader's registry (anything with add<T>()).
#include "frontend/BindingsText.h"
#include "frontend/ControlsPage.h"
#include "frontend/Menu.h"
#include "frontend/MenuController.h"
#include "frontend/MissionMap.h"
#include "frontend/SelectionLevel.h"
#include "frontend/SplashScreens.h"
#include "frontend/StoreController.h"
#include "frontend/TypedText.h"

namespace frontend {

// The map form of mission selection and the pieces of its scene.
template <class Reg>
void registerMissionMapComponents(Reg& r) {
    r.template add<LevelPlanesFuncs>();
    r.template add<MissionActivator>();
    r.template add<MissionSelection_CS>();
    r.template add<MagnifierController>();
    r.template add<UnlockedMissionImageSelector>();
    r.template add<movment>();
    r.template add<LevelSelectionController>();
    r.template add<MapDrag>();
    r.template add<MarkerPulse>();
    r.template add<MarkerBlink>();
    r.template add<MarkerSpin>();
    r.template add<MapLabel>();
}

// Covers the map components too through the last call, so calling registerMissionMapComponents as
// well on the same registry would add those types twice.
template <class Reg>
void registerFrontendComponents(Reg& r) {
    r.template add<PellixSplash>();
    r.template add<SplashScreen>();
    r.template add<SplashLoadScene>();
    r.template add<MenuController>();
    r.template add<ControlsPage>();
    r.template add<BindingsText>();
    r.template add<KeyHint>();
    r.template add<menu>();
    r.template add<SelectionLevel>();
    r.template add<StoreController>();
    r.template add<GObuttons>();
    r.template add<TypedText>();
    registerMissionMapComponents(r);
}

}  // namespace frontend

/*
 * Hands a registry the component types of the menu screens in one call, so the caller needs only
 * this header.
 */
#pragma once
// Every component of the menu-screen framework, for the scene loader's registry.
#include "screens/GameManager.h"
#include "screens/LevelSelectionManager.h"
#include "screens/Loading.h"
#include "screens/MenuManager.h"
#include "screens/MenuScreenGeneric.h"
#include "screens/PrefsManager.h"
#include "screens/SplashManager.h"

namespace Qor {

template <class Reg>
void registerScreensComponents(Reg& r) {
    // The type of r depends on Reg, so the template keyword is needed for add to parse as a
    // template.
    r.template add<MenuScreenGeneric>();
    r.template add<FullScreen>();
    r.template add<PanelScreen>();
    r.template add<GunSelection>();
    r.template add<ItemSelection>();
    r.template add<ItemStats>();
    r.template add<SelectableItem>();
    r.template add<MenuManager>();
    r.template add<Loading>();
    r.template add<SplashManager>();
    r.template add<LevelSelectionManager>();
    r.template add<GameManager>();
    r.template add<PrefsManager>();
}

}  // namespace Qor

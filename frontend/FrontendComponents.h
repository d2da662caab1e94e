/*
 * Adds the front end's component types to whatever registry the caller passes in; a type missing
 * from this list is not added.
 */
#pragma once
// Every front-end component, for the scene loader's registry (anything with add<T>()).
#include "frontend/Menu.h"
#include "frontend/MenuController.h"
#include "frontend/SelectionLevel.h"
#include "frontend/SplashScreens.h"
#include "frontend/StoreController.h"
#include "frontend/TypedText.h"

namespace frontend {

template <class Reg>
void registerFrontendComponents(Reg& r) {
    // The template keyword is needed because r's type depends on Reg; without it the < would parse
    // as less-than.
    r.template add<PellixSplash>();
    r.template add<SplashScreen>();
    r.template add<SplashLoadScene>();
    r.template add<MenuController>();
    r.template add<menu>();
    r.template add<SelectionLevel>();
    r.template add<StoreController>();
    r.template add<GObuttons>();
    r.template add<TypedText>();
}

}  // namespace frontend

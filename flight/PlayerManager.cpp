/*
 * Finds the target indicator and the player controller of its own aircraft, then hands the
 * indicator's cockpit camera to the scene's flight view.
 */
#include "flight/PlayerManager.h"

#include "platform/core/World.h"
#include "platform/flight/FlightView.h"

namespace flight {

void PlayerManager::describe(platform::ClassBuilder<PlayerManager>& c) {
    c.field("PlayerControl", &PlayerManager::PlayerControl)
        .field("Indicate", &PlayerManager::Indicate);
}

void PlayerManager::awake() {
    Indicate = platform::Ref<platform::flight::TargetIndicator>(
        gameObject().getComponentInChildren<platform::flight::TargetIndicator>(true));
    PlayerControl = platform::Ref<PlayerController>(getComponent<PlayerController>());
}

void PlayerManager::start() {
    if (!Indicate) awake();  // added by code before the indicator was
    auto* indicator = Indicate.get();
    // The camera is dereferenced below, so an indicator without one ends here and nothing is added
    // to the view.
    if (!indicator || !indicator->CockpitCamera) return;
    if (auto* view = world().findObjectOfType<platform::flight::FlightView>())
        view->AddCamera(*indicator->CockpitCamera);
}

}  // namespace flight

/*
 * Reads the input once a frame and passes it on to the FlightSystem, WeaponController and
 * FlightView. start looks up the flight system on the same object; update does nothing without it,
 * without input, or while Active is off, which is how GameUI's menus freeze the controls. Turning,
 * boosting and firing each accept a bound action or a named button, so keys and on-screen controls
 * work side by side.
 */
#include "flight/PlayerController.h"

#include <algorithm>

#include "game/Bindings.h"
#include "platform/core/World.h"
#include "platform/flight/FlightSystem.h"
#include "platform/flight/FlightView.h"
#include "platform/flight/Weapons.h"
#include "platform/input/Input.h"
#include "platform/prefs/Prefs.h"

namespace flight {

void PlayerController::describe(platform::ClassBuilder<PlayerController>& c) {
    c.field("Active", &PlayerController::Active)
        .field("MouseSensitivity", &PlayerController::MouseSensitivity);
}

void PlayerController::start() {
    flight_ = platform::Ref<platform::flight::FlightSystem>(
        getComponent<platform::flight::FlightSystem>());
}

void PlayerController::update() {
    auto* flight = flight_.get();
    auto* input = world().service<platform::Input>();
    if (!flight || !Active || !input) return;
    const auto* prefs = world().service<platform::Prefs>();
    const glm::vec2 look{input->getAxis("Mouse X"), input->getAxis("Mouse Y")};
    const glm::vec2 stick{input->getAxis("Horizontal"), -input->getAxis("Vertical")};
    // Mouse movement is scaled, the stick is not: 2 units of mouse at 0.25 plus a full stick of 1
    // give 1.5.
    flight->AxisControl(look * MouseSensitivity + stick);
    if (game::actionHeld(*input, prefs, "FlightLeft") || input->getButton("TurnLeft"))
        flight->TurnControl(-1);
    if (game::actionHeld(*input, prefs, "FlightRight") || input->getButton("TurnRight"))
        flight->TurnControl(+1);
    if (game::actionHeld(*input, prefs, "FlightBoost") || input->getButton("Boost"))
        flight->SpeedUp();
    if (auto* weapons = getComponent<platform::flight::WeaponController>()) {
        if (input->getButton("Fire1") || game::actionHeld(*input, prefs, "FlightFire"))
            weapons->LaunchWeapon();
        // Firing goes on while held, but switching needs a new press, or one tap could step
        // through several weapons.
        if (game::actionDown(*input, prefs, "FlightWeapon") || input->getKeyDown("tab"))
            weapons->SwitchWeapon();
    }
    if (input->getKeyDown("c"))
        if (auto* view = world().findObjectOfType<platform::flight::FlightView>())
            view->SwitchCamera();
}

}  // namespace flight

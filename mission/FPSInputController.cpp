#include "mission/FPSInputController.h"

#include "combat/FPSController.h"
#include "combat/Gun.h"
#include "combat/GunHanddle.h"
#include "game/Bindings.h"
#include "game/MissionState.h"
#include "game/Settings.h"
#include "platform/core/Screen.h"
#include "platform/core/World.h"
#include "platform/input/Input.h"
#include "platform/prefs/Prefs.h"

namespace mission {

bool FPSInputController::firstFire = false;

void FPSInputController::describe(platform::ClassBuilder<FPSInputController>& c) {
    c.field("gunHanddle", &FPSInputController::gunHanddle)
        .field("FPSmotor", &FPSInputController::FPSmotor)
        .field("ImgButton", &FPSInputController::ImgButton)
        .field("imgbg", &FPSInputController::imgbg)
        .field("firebtn", &FPSInputController::firebtn)
        .field("scopebtn", &FPSInputController::scopebtn)
        .field("TouchSensMult", &FPSInputController::TouchSensMult)
        .op("zoombtnpress", &FPSInputController::zoombtnpress);
}

// A reference set in the scene wins; only an empty one is looked up on this object.
void FPSInputController::awake() {
    if (!FPSmotor) FPSmotor = getComponent<combat::FPSController>();
    if (!gunHanddle) gunHanddle = getComponent<combat::GunHanddle>();
}

void FPSInputController::start() {
    const auto* screen = world().service<platform::Screen>();
    const int width = screen ? screen->width : 1280;
    // The division is between integers, so fractions are dropped before the cast: 1280 gives 160
    // and 128, while 1366 gives 170 and 136.
    const float fire = static_cast<float>(width / 8), zoom = static_cast<float>(width / 10);
    rec = {-25, -10, fire, fire};
    touchShoot = combat::TouchScreenVal(rec, combat::TouchScreenPosition::BottomRight, 8);
    rec1 = {-15, -3, zoom, zoom};
    touchZoom = combat::TouchScreenVal(rec1, combat::TouchScreenPosition::MiddleRight, 6);
    world().time().targetFrameRate = 60;
    // A new mission starts quiet, whatever the last one left behind.
    firstFire = false;
}

void FPSInputController::update() {
    auto* input = world().service<platform::Input>();
    if (!input) return;
    // An ad over the mission wants the pointer (its close button) and stands for a pause.
    if (game::adShowing(world())) return;
    // Aiming with a mouse: the pointer is held while the controls are on (desktop play).
    input->holdPointer();
    auto* motor = FPSmotor.get();
    auto* holder = gunHanddle.get();

    auto* prefs = world().service<platform::Prefs>();
    glm::vec2 look{input->getAxis("Mouse X"), input->getAxis("Mouse Y")};
    if (prefs) {
        const combat::Gun* gun = holder ? holder->CurrentGun.get() : nullptr;
        look *= game::lookFactor(*prefs, gun && gun->Zooming);
    }
    if (motor) motor->mouseDirection = look;
    const bool steady = game::actionHeld(*input, prefs, "HoldBreath");
    if (motor) {
        if (steady)
            if (auto* cm = motor->characterMotor()) cm->boostMults = 1.4f;
        motor->breathHolderValtarget = steady ? 0.0f : 1.0f;
    }

    // A click that went down and up within one frame is still a shot.
    if (input->getButton("Fire1") || input->getButtonDown("Fire1")) {
        if (holder) holder->Shoot();
        firstFire = true;
        // Sent on every frame fire is held; the receiver takes repeats.
        if (auto* imp = world().find("ImpFunctions")) imp->sendMessage("FirstFireDone");
        startRouteMover("ClimbingSlodier");
        startRouteMover("MovingTank");
    }
    if (!holder) return;
    if (input->getButtonDown("Fire2")) holder->Zoom();
    const float wheel = input->getAxis("Mouse ScrollWheel");
    if (wheel < 0)
        holder->ZoomAdjust(-1);
    else if (wheel > 0)
        holder->ZoomAdjust(1);
    if (game::actionDown(*input, prefs, "Reload")) holder->Reload();
    if (game::actionDown(*input, prefs, "NextRifle")) holder->SwitchGun();
}

void FPSInputController::onDisable() {
    if (auto* input = world().service<platform::Input>()) input->letPointerGo();
}

void FPSInputController::zoombtnpress() {
    if (gunHanddle) gunHanddle->Zoom();
}

// The route mover belongs to the enemies; it is reached by its class name so the controls
// need nothing of it but that.
void FPSInputController::startRouteMover(const char* objectName) {
    // Missions without this object are normal, so a missing one is passed over. Fire being held
    // repeats the call each frame, which only enables the mover again.
    auto* o = world().find(objectName);
    if (!o) return;
    for (auto& c : o->components())
        if (c->className() == "WaypointMover") c->setEnabled(true);
}

}  // namespace mission

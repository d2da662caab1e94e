/*
 * Keeps the zoom slider, its label and the rifle's scope in step, refreshes the health percentage,
 * stops route vehicles after a shot, and draws a help box that also cycles camera presets. Zoom
 * flows both ways: sliderMoved pushes the slider's value to the gun, while followTheRifle, run at
 * the end of each update, pulls changes made elsewhere back to the slider. Both record the gun's
 * state with noteRifleZoom, so neither answers its own change. The start method must run first, as
 * it finds the objects and sets the label's divisor.
 */
#include "mission/ImpFunctions.h"

#include <algorithm>
#include <charconv>
#include <cmath>

#include "combat/AS_ActionCamera.h"
#include "combat/Gun.h"
#include "combat/GunHanddle.h"
#include "game/ProfileKeys.h"
#include "game/SceneHelpers.h"
#include "mission/GameController.h"
#include "platform/core/World.h"
#include "platform/input/Controls.h"
#include "platform/input/Input.h"
#include "platform/prefs/Prefs.h"
#include "platform/ui/Gui.h"
#include "platform/ui/Selectables.h"

namespace mission {

namespace {
// Without preferences this gives 0, which start treats like rifle 0, so the divisor becomes 4.
int equippedRifle(const platform::World& w) {
    const auto* prefs = w.service<platform::Prefs>();
    return prefs ? game::read(*prefs, game::ProfileKeys::GunEquipped) : 0;
}
}  // namespace

void ImpFunctions::describe(platform::ClassBuilder<ImpFunctions>& c) {
    c.field("pathMovers", &ImpFunctions::pathMovers)
        .field("gunScript", &ImpFunctions::gunScript)
        .field("gunActive", &ImpFunctions::gunActive)
        .field("zoomSlider", &ImpFunctions::zoomSlider)
        .field("zoomStrip", &ImpFunctions::zoomStrip)
        .field("prevSliderValue", &ImpFunctions::prevSliderValue)
        .field("nextSliderValue", &ImpFunctions::nextSliderValue)
        .field("gunHanddle", &ImpFunctions::gunHanddle)
        .field("isZoomIn", &ImpFunctions::isZoomIn)
        .field("isZoomOut", &ImpFunctions::isZoomOut)
        .field("justAlock", &ImpFunctions::justAlock)
        .field("ZoomLevel", &ImpFunctions::ZoomLevel)
        .field("healthText", &ImpFunctions::healthText)
        .field("healthBar", &ImpFunctions::healthBar)
        .field("zoomDivisor", &ImpFunctions::zoomDivisor)
        .field("leftGlow", &ImpFunctions::leftGlow)
        .field("RightGlow", &ImpFunctions::RightGlow)
        .field("leftArrow", &ImpFunctions::leftArrow)
        .field("RightArrow", &ImpFunctions::RightArrow)
        .field("armourHealthText", &ImpFunctions::armourHealthText)
        .field("deleteme", &ImpFunctions::deleteme)
        .op("sliderMoved", &ImpFunctions::sliderMoved)
        .op("FirstFireDone", &ImpFunctions::FirstFireDone)
        .op("StopTheVehicles", &ImpFunctions::StopTheVehicles);
}

float ImpFunctions::Round(float value, int digits) {
    const double scale = std::pow(10.0, digits);
    // nearbyint rounds a half to the even neighbour in the default rounding mode.
    return static_cast<float>(std::nearbyint(static_cast<double>(value) * scale) / scale);
}

std::string ImpFunctions::shortest(float value) {
    char buf[32];
    auto r = std::to_chars(buf, buf + sizeof buf, value);
    return std::string(buf, r.ptr);
}

void ImpFunctions::start() {
    auto& w = world();
    pathMovers.clear();
    for (auto* o : w.findAllWithTag(kRouteVehicleTag)) pathMovers.emplace_back(o);
    if (auto* g = w.findWithTag("gun")) {
        gunActive = g;
        gunScript = g->getComponent<combat::Gun>();
    }
    // A slider already assigned is kept. This must precede the sliderValue call below, which would
    // otherwise read 0 when nothing was assigned.
    if (auto* s = w.find("Slider")) {
        if (!zoomSlider) zoomSlider = s->getComponent<platform::Slider>();
        if (!zoomStrip) zoomStrip = s->getComponent<platform::ZoomSlider>();
    }
    prevSliderValue = static_cast<int>(sliderValue());
    if (auto* p = w.find("Player")) gunHanddle = p->getComponent<combat::GunHanddle>();
    justAlock = false;
    ZoomLevel = w.find("ZoomValueText");

    const int rifle = equippedRifle(w);
    // Other rifle numbers leave zoomDivisor as it was.
    if (rifle >= 0 && rifle <= 3)
        zoomDivisor = 4;
    else if (rifle == 4)
        zoomDivisor = 3;

    healthBar = w.find("HealthBar");
    healthText = w.find("HealthText");
    // Rounded to tenths first, so a bar at 0.834 shows 80% here; update truncates instead and
    // shows 83%.
    game::setText(healthText, shortest(Round(game::barScale(healthBar), 1) * 100) + "%");

    // How many hits the worn armour absorbs.
    if (const auto* prefs = w.service<platform::Prefs>()) {
        // One more than the counter HealthHandler::armourFor returns, because that counter still
        // absorbs a hit at 0: armour 0 starts at 2 and takes hits at 2, 1 and 0, hence "3". Change
        // the two tables together.
        switch (game::read(*prefs, game::ProfileKeys::ArmourEquipped)) {
            case 0:
                game::setText(armourHealthText, "3");
                break;
            case 1:
                game::setText(armourHealthText, "4");
                break;
            case 2:
            case 3:
                game::setText(armourHealthText, "5");
                break;
            case 4:
                game::setText(armourHealthText, "6");
                break;
            default:
                break;
        }
    }
    leftGlow = w.find("LeftGlow");
    RightGlow = w.find("RightGlow");
    leftArrow = w.find("LeftArrow");
    RightArrow = w.find("RightArrow");
}

void ImpFunctions::update() {
    // Zoom is a toggle, so it is called only while the scope is up; without the gunIsZoomed test
    // it would be flipped on every frame after the mission ends.
    if ((GameController::isMissionComplete || GameController::isGameOver) &&
        combat::Gun::gunIsZoomed) {
        if (gunHanddle) gunHanddle->Zoom();
        // Quietly: a slider binding seeing 0 here would toggle the scope straight back up.
        setSliderQuietly(0);
        isZoomIn = true;
        isZoomOut = false;
    }
    if (auto* input = world().service<platform::Input>(); input && input->getKeyUp("w"))
        sliderMoved();
    game::setText(healthText,
                  std::to_string(static_cast<int>(game::barScale(healthBar) * 100)) + "%");
    // Last, so a scope change made above reaches the slider and label in the same frame.
    followTheRifle();
}

void ImpFunctions::noteRifleZoom() {
    auto* gun = currentGun();
    seenGun_ = gun;
    seenIndex_ = gun ? gun->IndexZoom : 0;
    seenUp_ = gun && gun->Zooming;
}

// Compares the gun, its step and its scope state with the last record, so switching guns also
// moves the slider. When no earlier gun is on record the state is only noted and the slider stays
// where it is.
void ImpFunctions::followTheRifle() {
    auto* gun = currentGun();
    if (!gun) return;
    if (gun == seenGun_.get() && gun->IndexZoom == seenIndex_ && gun->Zooming == seenUp_) return;
    const bool first = !seenGun_;
    noteRifleZoom();
    if (first) return;
    // Scope down reads 0; up, its step (1 at the least, the slider's lowest raised value).
    const float v = gun->Zooming ? static_cast<float>(std::max(1, gun->IndexZoom)) : 0.0f;
    setSliderQuietly(v);
    // The flags must move with the slider: a raised slider with isZoomIn still true would make the
    // next sliderMoved toggle the scope down.
    isZoomIn = !gun->Zooming;
    isZoomOut = gun->Zooming;
    writeZoomLabel(v);
}

// With divisor 4, step 6 reads "1.5x" and step 5 reads "1.2x", since 1.25 is a tie; with divisor
// 3, step 5 reads "1.7x".
void ImpFunctions::writeZoomLabel(float v) {
    // Without a known rifle there is no divisor, and no sensible label to write.
    if (zoomDivisor != 0) game::setText(ZoomLevel, shortest(Round(v / zoomDivisor, 1)) + "x");
}

// The gun in hand wins and is cached in gunScript, so the last known gun still serves when
// gunHanddle has none.
combat::Gun* ImpFunctions::currentGun() {
    if (gunHanddle && gunHanddle->CurrentGun) gunScript = gunHanddle->CurrentGun;
    return gunScript.get();
}

float ImpFunctions::sliderValue() const {
    if (zoomSlider) return zoomSlider->value;
    if (zoomStrip) return zoomStrip->value;
    return 0;
}

// Writes both widgets, as sliderValue reads zoomStrip only when there is no zoomSlider.
void ImpFunctions::setSliderQuietly(float v) {
    if (zoomSlider) zoomSlider->setValueWithoutNotify(v);
    if (zoomStrip) zoomStrip->value = v;
}

// Leaving 0 raises the scope and returning to 0 lowers it. The flags remember which of the two is
// due, so dragging from 2 to 5 changes the step without toggling again.
void ImpFunctions::sliderMoved() {
    const float v = sliderValue();
    if (v > 0 && isZoomIn) {
        if (gunHanddle) gunHanddle->Zoom();
        isZoomIn = false;
        isZoomOut = true;
    }
    if (v == 0 && isZoomOut) {
        if (gunHanddle) gunHanddle->Zoom();
        isZoomIn = true;
        isZoomOut = false;
    }
    if (auto* gun = currentGun()) {
        // Takes the whole part: 3.7 selects step 3. At 0 nothing matches, so the gun keeps its
        // last step while the scope is down.
        for (int k = 1; k <= 11; ++k)
            if (k <= v && v < k + 1) gun->IndexZoom = k;
        // Step 12 belongs to rifle 4 alone; with another rifle a slider at 12 leaves the step
        // unchanged.
        if (equippedRifle(world()) == 4 && v == 12) gun->IndexZoom = 12;
    }
    writeZoomLabel(v);
    noteRifleZoom();  // the slider's own change: nothing for the slider to follow
}

void ImpFunctions::FirstFireDone() {
    // Fire held for many frames sends this every frame; one pending stop is enough.
    if (!isInvoking("StopTheVehicles")) invoke("StopTheVehicles", 1.5);
}

// May run again after a later shot: vehicles that are gone and movers already marked for
// destruction are skipped. The speed is zeroed before the mover is destroyed, while it can still
// take the call.
void ImpFunctions::StopTheVehicles() {
    for (auto& vehicle : pathMovers) {
        if (!vehicle) continue;
        for (auto& c : vehicle->components()) {
            if (c->destroyRequested_ || c->className() != "WaypointMover") continue;
            world().call(*c, "ChangeSpeed", 0.0f);
            world().destroy(*c);
        }
    }
    if (auto* driver = world().find("DrivingSoldier")) world().destroy(*driver);
}

// --- GunActivator, HowTo ---------------------------------------------------------------------

void GunActivator::awake() {
    world().log().info("Gun Active krwa di hai");
}

std::string HowTo::helpText() const {
    return "\n  How to play\n\n   - Shoot :Left Mouse\n   - Zoom :Right Mouse\n   - Zoom "
           "Scale:Scroll Mouse\n"
           "   - Keep Breath :Hold Left Shift\n   - Switch Guns :Q \n   - Change Bullet Action :F "
           "\n     " +
           presetname;
}

void HowTo::update() {
    // Read once a frame here: the GUI pass may run several times a frame.
    if (auto* input = world().service<platform::Input>(); input && input->getKeyDown("f"))
        nextPreset();
}

void HowTo::onGUI() {
    platform::Gui::textArea({20, 20, 300, 170}, helpText());
}

// With three presets, presses from -1 give 0, 1, 2 and then -1 again, where the label reads
// "Random Presets". Without a camera neither index nor label changes.
void HowTo::nextPreset() {
    auto* cam = world().findObjectOfType<combat::AS_ActionCamera>();
    if (!cam) return;
    cam->PresetIndex += 1;
    presetname = "Preset " + std::to_string(cam->PresetIndex);
    if (cam->PresetIndex >= cam->presetCount()) {
        cam->PresetIndex = -1;
        presetname = "Random Presets";
    }
}

}  // namespace mission

/*
 * Selects one rifle from a list and passes the player's controls to it. start() fills the gaps in
 * the scene's setup, hands the shared camera to the rifles and selects the stored one.
 * SwitchGun(index) is the one place that changes CurrentGun, which the forwarding methods test
 * before use.
 */
#include "combat/GunHanddle.h"

#include "game/ProfileKeys.h"
#include "platform/core/World.h"
#include "platform/prefs/Prefs.h"
#include "platform/render/RenderComponents.h"

namespace combat {

void GunHanddle::describe(platform::ClassBuilder<GunHanddle>& c) {
    c.field("FPScamera", &GunHanddle::FPScamera)
        .field("Guns", &GunHanddle::Guns)
        .field("GunIndex", &GunHanddle::GunIndex)
        .op("Shoot", &GunHanddle::Shoot)
        .op("Zoom", &GunHanddle::Zoom)
        .op("ZoomAdjust", &GunHanddle::ZoomAdjust)
        .op("Reload", &GunHanddle::Reload)
        .op("SwitchGun", static_cast<void (GunHanddle::*)()>(&GunHanddle::SwitchGun));
}

void GunHanddle::start() {
    if (!FPScamera) FPScamera = gameObject().getComponentInChildren<platform::Camera>(true);
    if (Guns.empty())
        for (auto* g : gameObject().getComponentsInChildren<Gun>(true)) Guns.emplace_back(g);
    for (auto& g : Guns) {
        if (!g) continue;
        g->NormalCamera = FPScamera;
        // Must be set before SwitchGun() below, because SetActive() uses fovTemp to reset the
        // camera.
        if (FPScamera) g->fovTemp = FPScamera->fieldOfView;
    }
    const auto* prefs = world().service<platform::Prefs>();
    SwitchGun(prefs ? game::read(*prefs, game::ProfileKeys::GunEquipped) : 0);
}

void GunHanddle::SwitchGun(int index) {
    // With the camera off nothing changes, so the current rifle stays selected.
    if (!FPScamera || !FPScamera->isActiveAndEnabled()) return;
    // Dropping all rifles first leaves at most one active. An index out of range then selects
    // none, while GunIndex keeps its last value.
    for (auto& g : Guns)
        if (g) g->SetActive(false);
    CurrentGun = nullptr;
    if (index < 0 || static_cast<size_t>(index) >= Guns.size()) return;
    GunIndex = index;
    CurrentGun = Guns[static_cast<size_t>(index)];
    if (CurrentGun) CurrentGun->SetActive(true);
}

void GunHanddle::SwitchGun() {
    if (Guns.empty()) return;
    // With three rifles, index 2 is followed by 0.
    SwitchGun((GunIndex + 1) % static_cast<int>(Guns.size()));
}

void GunHanddle::Shoot() {
    if (CurrentGun) CurrentGun->Shoot();
}
void GunHanddle::Zoom() {
    if (CurrentGun) CurrentGun->Zoom();
}
void GunHanddle::ZoomAdjust(int delta) {
    if (CurrentGun) CurrentGun->ZoomDelta(delta);
}
void GunHanddle::Reload() {
    if (CurrentGun) CurrentGun->Reload();
}

}  // namespace combat

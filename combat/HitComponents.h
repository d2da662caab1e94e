#pragma once
// Registers the hit, death and bullet-camera components with a component registry (anything
// with add<T>()), under the exact names the scene files use.
#include "combat/BloodSpread.h"
#include "combat/BulletCamera.h"
#include "combat/CameraShake.h"
#include "combat/ChildEnemyDeathCode.h"
#include "combat/Hit_Body.h"
#include "combat/Hit_Head.h"
#include "combat/RandomDeathAnims.h"

namespace combat {

template <class Reg>
void registerHitComponents(Reg& r) {
    r.template add<Hit_Body>();
    r.template add<Hit_Head>();
    r.template add<RandomDeathAnims>();
    r.template add<BloodSpread>();
    r.template add<ChildEnemyDeathCode>();
    r.template add<myActionCam>();
    r.template add<smoothlookAtCS>();
    r.template add<CameraAfterHitObject>();
    r.template add<CanvasHideOnAcCam>();
    r.template add<OnlyForActionCameraNew>();
    r.template add<ShakerJS>();
    r.template add<ShakeScreen>();
}

}  // namespace combat

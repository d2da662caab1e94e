#pragma once
// Registers the weapon kit's and the rifle's components with a component registry
// (anything with add<T>()), under the exact names the scene files use.
#include "combat/AS_ActionCamera.h"
#include "combat/AS_Bullet.h"
#include "combat/AS_BulletHiter.h"
#include "combat/AddForce.h"
#include "combat/DamageManager.h"
#include "combat/FPSController.h"
#include "combat/FxEmitter.h"
#include "combat/FxShowcase.h"
#include "combat/Gun.h"
#include "combat/GunHanddle.h"
#include "combat/ImpactEffect.h"
#include "combat/ObjectHit.h"
#include "combat/Status.h"

namespace combat {

template <class Reg>
void registerCombatComponents(Reg& r) {
    r.template add<CharacterMotor>();
    r.template add<FPSController>();
    r.template add<GunHanddle>();
    r.template add<Gun>();
    r.template add<AS_Bullet>();
    r.template add<AS_BulletHiter>();
    r.template add<Status>();
    r.template add<AS_ActionCamera>();
    r.template add<ImpactEffect>();
    r.template add<ObjectHit>();
    r.template add<DamageManager>();
    r.template add<AddForce>();
    r.template add<FxEmitter>();
    r.template add<DustTrail>();
    r.template add<FxShowcase>();
}

}  // namespace combat

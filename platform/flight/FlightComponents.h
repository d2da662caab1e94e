/*
 * One template call makes ten component types, from aircraft and cameras to weapons and blast
 * damage, known to the registry passed in.
 */
#pragma once
// Registers the flight kit's components (with any registry that has add<T>()).
#include "platform/flight/Damage.h"
#include "platform/flight/FighterPilot.h"
#include "platform/flight/FlightSystem.h"
#include "platform/flight/FlightView.h"
#include "platform/flight/TargetIndicator.h"
#include "platform/flight/Weapons.h"

namespace platform::flight {

template <class Reg>
void registerFlightComponents(Reg& r) {
    // The template keyword is required because r's type depends on Reg; without it the < would be
    // read as less-than.
    r.template add<FlightSystem>();
    r.template add<FlightView>();
    r.template add<ChaseCamera>();
    r.template add<TargetIndicator>();
    r.template add<WeaponLauncher>();
    r.template add<WeaponController>();
    r.template add<Missile>();
    r.template add<ExplosionDamage>();
    r.template add<FighterPilot>();
    r.template add<Lifetime>();
}

}  // namespace platform::flight

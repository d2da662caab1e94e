#pragma once
// Registers the flight template's components (with any registry that has add<T>()).
#include "flight/FlightOnDead.h"
#include "flight/GameManager.h"
#include "flight/GameUI.h"
#include "flight/PlayerController.h"
#include "flight/PlayerManager.h"
#include "flight/SpawnerNew.h"

namespace flight {

template <class Reg>
void registerFlightComponents(Reg& r) {
    r.template add<GameManager>();
    r.template add<GameUI>();
    r.template add<PlayerController>();
    r.template add<PlayerManager>();
    r.template add<SpawnerNew>();
    r.template add<FlightOnDead>();
    r.template add<PlayerDead>();
    r.template add<EnemyDead>();
}

}  // namespace flight

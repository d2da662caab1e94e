/*
 * Gathers the enemy component types behind one call, which hands each of them to the registry's
 * add in turn. The registry's type is a template parameter, so this header depends on no
 * particular registry class.
 */
#pragma once
// Registers the enemy behaviours with a component registry (anything with add<T>()), under
// the exact names the scene files use.
#include "enemies/ActivateAI.h"
#include "enemies/BeforeFireIdleAnims.h"
#include "enemies/BulletDamage.h"
#include "enemies/DogFollowAI.h"
#include "enemies/Enemy.h"
#include "enemies/EnemyAISwitcher.h"
#include "enemies/EnemyHeliAI.h"
#include "enemies/EnemypetrolAI.h"
#include "enemies/EscapeHelicopter.h"
#include "enemies/FiringScript.h"
#include "enemies/LeaderAddressing.h"
#include "enemies/MobileAttackEnemyAI.h"
#include "enemies/PrisonerAI.h"
#include "enemies/Tank.h"
#include "enemies/TargetIndicatorScript.h"
#include "enemies/VehiclesAi.h"
#include "enemies/ViewSwitcher.h"
#include "enemies/WatchfulSentry.h"
#include "enemies/WaypointMover.h"
#include "enemies/WithoutFireGameOver.h"

namespace enemies {

// Being a template, it is compiled for the registry it is called with, and a type without a
// suitable add<T>() fails at compile time. A behaviour needs its own add line here to be
// registered by this call; including its header is not enough.
template <class Reg>
void registerEnemyComponents(Reg& r) {
    // The word template is required because the type of r depends on Reg; without it the < would
    // be read as less-than.
    r.template add<EnemypetrolAI>();
    r.template add<FiringScript>();
    r.template add<BulletDamage>();
    r.template add<BeforeFireIdleAnims>();
    r.template add<LeaderAddressing>();
    r.template add<LeaderAddressSwitcher>();
    r.template add<ActivateAI>();
    r.template add<Enemy>();
    r.template add<TargetIndicatorScript>();
    r.template add<WaypointMover>();
    r.template add<VehiclesAi>();
    r.template add<EnemyHeliAI>();
    r.template add<SoldierReachHeli>();
    r.template add<StartHeli>();
    r.template add<FlyHeliAtPath>();
    r.template add<TankTurretRotator>();
    r.template add<RocketPropeller>();
    r.template add<RocketHitDetection>();
    r.template add<PlayerHitSpawner>();
    r.template add<ViewSwitcher>();
    r.template add<MobileAttackEnemyAI>();
    r.template add<EnemyAISwitcher>();
    r.template add<DogFollowAI>();
    r.template add<PrisonerAI>();
    r.template add<SpecificGameOverCondition>();
    r.template add<WithoutFireGameOver>();
}

}  // namespace enemies

/*
 * Small scene triggers that wait for an event, such as a death, the first shot, a collider
 * entering or an object coming near, and answer by activating, releasing or destroying objects.
 * They work independently, joined mainly by scene references and by the static
 * FPSInputController::firstFire, which OnStartInitializations clears in awake() and
 * ActiveAfterFirstFire polls. Deaths are noticed by polling too: a reference that tests false
 * counts as a dead enemy. Several of the polling components remove themselves once their work is
 * done, some after a delay during which they repeat it.
 */
#include "scripting/LevelTriggers.h"

#include <glm/glm.hpp>

#include "mission/FPSInputController.h"
#include "platform/core/World.h"
#include "scripting/ScriptingCommon.h"

namespace scripting {

using mission::FPSInputController;

// --- NewEnemyActivator -----------------------------------------------------------------------

void NewEnemyActivator::describe(platform::ClassBuilder<NewEnemyActivator>& c) {
    c.field("activationAfterDeath", &NewEnemyActivator::activationAfterDeath)
        .field("enemyToBeReplaced", &NewEnemyActivator::enemyToBeReplaced)
        .field("replaceWithEnemy", &NewEnemyActivator::replaceWithEnemy)
        .field("SetActiveTrue", &NewEnemyActivator::SetActiveTrue);
}

// Reports the short lists once and carries on; update() checks the sizes again for each slot.
void NewEnemyActivator::start() {
    if (enemyToBeReplaced.size() < 2 || replaceWithEnemy.size() < 2)
        world().log().error(Component::describe() +
                            ": enemyToBeReplaced and replaceWithEnemy need two entries each; "
                            "the missing slots are skipped");
}

void NewEnemyActivator::update() {
    if (!activationAfterDeath) return;
    for (size_t slot = 0; slot < 2; ++slot) {
        // The slots are independent: with two enemies but one replacement, slot 0 works and slot 1
        // is passed over.
        if (slot >= enemyToBeReplaced.size() || slot >= replaceWithEnemy.size()) continue;
        GameObject* replacement = replaceWithEnemy[slot].get();
        // An enemy reference that was never set looks the same as a dead one, so its replacement
        // is released on the first update with activationAfterDeath on.
        if (enemyToBeReplaced[slot] || !replacement) continue;
        // Either the whole object is switched on, or only its patrol is enabled. This repeats each
        // frame, as the component does not retire.
        if (SetActiveTrue)
            replacement->setActive(true);
        else
            enablePatrol(*replacement, *this, reported_);
    }
}

// --- SoldierActivation -----------------------------------------------------------------------

void SoldierActivation::describe(platform::ClassBuilder<SoldierActivation>& c) {
    c.field("enemiesFirstActivation", &SoldierActivation::enemiesFirstActivation)
        .field("nextInstantiator", &SoldierActivation::nextInstantiator);
}

// The object's own name selects the threshold: the first spawner waits while 7 enemies live and
// fires at 6 or fewer, the second at 4 or fewer. Under another name it does nothing.
void SoldierActivation::update() {
    if (fired_) return;
    const size_t living = world().countWithTag(kEnemyRootTag);
    const std::string& name = gameObject().name();
    const bool due =
        (name == kFirstSpawner && living <= 6) || (name == kSecondSpawner && living <= 4);
    if (!due) return;
    // Set before the work, so the wave is not released twice should update() run again before the
    // object is gone.
    fired_ = true;
    for (auto& e : enemiesFirstActivation) setActive(e, true);
    setActive(nextInstantiator, true);
    world().destroy(gameObject());
}

// --- ActivateMeAfterEnemyDeath ---------------------------------------------------------------

void ActivateMeAfterEnemyDeath::describe(platform::ClassBuilder<ActivateMeAfterEnemyDeath>& c) {
    // The name registered here is the one update() passes to invoke(), so the two strings must
    // stay equal.
    c.field("deathAwaitedEnemy", &ActivateMeAfterEnemyDeath::deathAwaitedEnemy)
        .op("RemoveMe", &ActivateMeAfterEnemyDeath::RemoveMe);
}

// From the death on, the patrol is enabled on each frame for the second until RemoveMe() runs;
// leaving_ makes sure the removal is scheduled only once.
void ActivateMeAfterEnemyDeath::update() {
    if (deathAwaitedEnemy) return;
    enablePatrol(gameObject(), *this, reported_);
    if (!leaving_) {
        leaving_ = true;
        invoke("RemoveMe", 1);
    }
}

// Removes just this component; the enemy it sits on stays.
void ActivateMeAfterEnemyDeath::RemoveMe() {
    world().destroy(*this);
}

// --- ActiveAfterFirstFire --------------------------------------------------------------------

void ActiveAfterFirstFire::describe(platform::ClassBuilder<ActiveAfterFirstFire>& c) {
    c.field("activeThese", &ActiveAfterFirstFire::activeThese)
        .op("RemoveMe", &ActiveAfterFirstFire::RemoveMe);
}

// The objects are switched on again each frame for 2 s after the first shot, so one that is turned
// off in that time comes back. leaving_ keeps the removal to a single call.
void ActiveAfterFirstFire::update() {
    if (!FPSInputController::firstFire) return;
    for (auto& o : activeThese) setActive(o, true);
    if (!leaving_) {
        leaving_ = true;
        invoke("RemoveMe", 2);
    }
}

void ActiveAfterFirstFire::RemoveMe() {
    world().destroy(*this);
}

// --- FirstSet ----------------------------------------------------------------------------------

void FirstSet::describe(platform::ClassBuilder<FirstSet>& c) {
    c.field("enemy1", &FirstSet::enemy1)
        .field("enemy2", &FirstSet::enemy2)
        .field("tank", &FirstSet::tank);
}

// Whatever collider enters sets this off, as the argument is ignored. Later entries just activate
// the same two enemies again.
void FirstSet::onTriggerEnter(platform::Collider&) {
    setActive(enemy1, true);
    setActive(enemy2, true);
}

// --- OnStartInitializations --------------------------------------------------------------------

void OnStartInitializations::awake() {
    // firstFire is static and outlives a scene. Left true, it would make ActiveAfterFirstFire
    // release its objects before a shot is fired. Doing this in awake() puts it ahead of the first
    // update().
    world().time().timeScale = 1;
    FPSInputController::firstFire = false;
}

// Undoes the listener pause that a lesson's stopGame() may have left behind.
void OnStartInitializations::start() {
    pauseListener(world(), false);
}

// --- ReusableAsset -----------------------------------------------------------------------------

void ReusableAsset::describe(platform::ClassBuilder<ReusableAsset>& c) {
    // It decides whether its object is shown in this scene, so it must run on an object the
    // scene leaves inactive: otherwise it would only ever switch on what is already on.
    c.field("action", &ReusableAsset::action).awakeWhileInactive();
}

// The object is kept across scene loads, and the choice is made by the scene active at this
// moment. It only ever switches on: with no match the object stays as the scene left it.
void ReusableAsset::awake() {
    world().dontDestroyOnLoad(gameObject());
    const std::string& scene = world().activeSceneName();
    if ((action == PerformThis::ReusableInLevel1 && scene == "Level1") ||
        (action == PerformThis::ReusableInLevel2 && scene == kAutumnScene))
        gameObject().setActive(true);
}

// --- Simple ones -------------------------------------------------------------------------------

void OnEnableEventExecutor::describe(platform::ClassBuilder<OnEnableEventExecutor>& c) {
    c.field("target", &OnEnableEventExecutor::target);
}
// Together with onDisable() this makes the target's active state follow this component's.
void OnEnableEventExecutor::onEnable() {
    setActive(target, true);
}
void OnEnableEventExecutor::onDisable() {
    setActive(target, false);
}

void SetActiveFalseTimer::describe(platform::ClassBuilder<SetActiveFalseTimer>& c) {
    c.field("timer", &SetActiveFalseTimer::timer).op("SetFalse", &SetActiveFalseTimer::SetFalse);
}
// Scheduled on each enable, so an object shown again is hidden again after `timer` seconds.
void SetActiveFalseTimer::onEnable() {
    invoke("SetFalse", timer);
}
void SetActiveFalseTimer::SetFalse() {
    gameObject().setActive(false);
}

void DestroyWhenNear::describe(platform::ClassBuilder<DestroyWhenNear>& c) {
    c.field("toBeDestroyed", &DestroyWhenNear::toBeDestroyed);
}
// Measures between the two objects' positions, not their colliders, and a distance of exactly
// kReach is not near enough. Afterwards the target's whole object goes, but here only this
// component.
void DestroyWhenNear::update() {
    GameObject* target = toBeDestroyed.get();
    if (!target) return;
    if (glm::distance(transform().position(), target->transform().position()) < kReach) {
        world().destroy(*target);
        world().destroy(*this);
    }
}

void deleteFakeEnemy::describe(platform::ClassBuilder<deleteFakeEnemy>& c) {
    c.field("myFake", &deleteFakeEnemy::myFake);
}
// Done in awake(), so the fake is marked for removal before this component's first update; an
// empty reference is ignored.
void deleteFakeEnemy::awake() {
    if (auto* fake = myFake.get()) world().destroy(*fake);
}

void AwakeTheEnvironment::describe(platform::ClassBuilder<AwakeTheEnvironment>& c) {
    c.field("env", &AwakeTheEnvironment::env);
}
void AwakeTheEnvironment::awake() {
    setActive(env, true);
}

// Detached to the top level, the object no longer shares its former parent's deactivation or
// destruction.
void ImpEnemyTasks::start() {
    gameObject().setParent(nullptr, true);
}

}  // namespace scripting

// The level triggers: reserve waves at their counts, replacements in both slots with
// destroyed and missing entries, wake-ups on a death, the first shot or a zone, and the
// timed and proximity switches.
#include <gtest/gtest.h>

#include "platform/physics/Collider.h"
#include "scripting/LevelTriggers.h"
#include "tests/scripting/ScriptingFixture.h"

namespace scripting::test {
namespace {

// Builds small worlds of enemies, spawners and switches in code, steps them frame by frame, and
// checks which objects are active or patrolling afterwards. Enemies are counted by their root tag,
// and a destroyed object leaves the world only at the end of a frame, so the tests step at least
// one more frame before expecting a script to react. Ref handles watch objects and components that
// may vanish, because a plain reference would dangle. The scene tests add a scene source whose
// callback fills each scene as it loads, and two suites run the same body over tables of cases.
struct Triggers : ScriptingFixture {
    GameObject& enemy(const std::string& name = "Soldier", bool active = true) {
        auto& o = object(name, active);
        o.setTag(kEnemyRootTag);
        return o;
    }
    // A reserve soldier: present, its patrol behaviour off.
    GameObject& reserve(const std::string& name) {
        auto& o = object(name);
        o.addComponent<EnemypetrolAI>().setEnabled(false);
        return o;
    }
    // False both for a missing patrol component and for a disabled one; whether the object itself
    // is active plays no part.
    static bool patrolling(const GameObject& o) {
        auto* p = o.getComponent<EnemypetrolAI>();
        return p && p->enabled();
    }
    // Looks the living up afresh for each kill. Several kills in one frame count on the lookup
    // leaving out an object already marked for destruction; otherwise front() would be picked
    // twice. The assertion returns from this helper only, so the calling test carries on after a
    // failure here.
    void kill(int n) {
        for (int i = 0; i < n; ++i) {
            auto living = world.findAllWithTag(kEnemyRootTag);
            ASSERT_FALSE(living.empty());
            world.destroy(*living.front());
        }
    }
};

TEST_F(Triggers, ReserveWavesFireAtTheirCountsInTheSameFrame) {
    for (int i = 0; i < 7; ++i) enemy();
    // The waves carry no enemy tag, so switching one on does not change the count the spawners
    // read.
    auto& wave1 = object("Wave1", false);
    auto& wave2 = object("Wave2", false);
    // Starts inactive: only the first spawner's nextInstantiator link can switch it on in this
    // test.
    auto& second = object(SoldierActivation::kSecondSpawner, false);
    auto& s2 = second.addComponent<SoldierActivation>();
    s2.enemiesFirstActivation = {Ref<GameObject>(&wave2)};
    auto& first = object(SoldierActivation::kFirstSpawner);
    auto& s1 = first.addComponent<SoldierActivation>();
    s1.enemiesFirstActivation = {Ref<GameObject>(&wave1),
                                 Ref<GameObject>()};  // a missing entry is skipped
    s1.nextInstantiator = &second;
    Ref<GameObject> firstRef(&first), secondRef(&second);

    frames(3);
    EXPECT_FALSE(wave1.activeSelf()) << "7 living: the first wave waits";
    kill(1);
    frames(1);  // the death takes effect at the end of this frame
    // The death in the previous frame left 6 of 7, and this is the first frame in which the
    // spawner can count 6.
    frames(1);
    EXPECT_TRUE(wave1.activeSelf());
    EXPECT_TRUE(second.activeSelf());
    frames(1);
    EXPECT_FALSE(firstRef) << "the spawner removes itself";
    EXPECT_FALSE(wave2.activeSelf()) << "6 living: the second waits for 4";
    kill(1);
    frames(3);
    EXPECT_FALSE(wave2.activeSelf()) << "5 living";
    kill(1);
    frames(3);
    EXPECT_TRUE(wave2.activeSelf()) << "4 living";
    EXPECT_FALSE(secondRef);
    EXPECT_EQ(errorLines(), 0u);
}

// Six living is the count that sets off the first spawner, so a wave that stays off here shows
// that the threshold follows the object's name and not the order of activation. Killing two brings
// 6 down to 4, and the wave comes.
TEST_F(Triggers, SecondSpawnerEnabledEarlyStillWaitsForFour) {
    for (int i = 0; i < 6; ++i) enemy();
    auto& wave = object("Wave", false);
    auto& s = object(SoldierActivation::kSecondSpawner).addComponent<SoldierActivation>();
    s.enemiesFirstActivation = {Ref<GameObject>(&wave)};
    auto& odd = object("Third Instantiater").addComponent<SoldierActivation>();
    auto& oddWave = object("OddWave", false);
    odd.enemiesFirstActivation = {Ref<GameObject>(&oddWave)};
    frames(2);
    EXPECT_FALSE(wave.activeSelf());
    kill(2);
    frames(2);
    EXPECT_TRUE(wave.activeSelf());
    // Takes the living from 4 to 0, below both spawners' thresholds, so only the name can be
    // holding the odd one back.
    kill(4);
    frames(2);
    EXPECT_FALSE(oddWave.activeSelf()) << "a spawner of another name never fires";
}

// The two slots of NewEnemyActivator, with the replaced enemy alive, destroyed or never
// set, and the replacement present or gone; SetActiveTrue enables the object, otherwise
// the patrol behaviour.
struct Replacement {
    // Becomes the first part of the generated test name, so it may hold only letters, digits and
    // underscores and must differ between cases.
    const char* name;
    bool destroyReplaced;  // the enemy in the slot dies
    bool unsetReplaced;    // the slot holds nothing at all
    bool replacementGone;  // the replacement itself was destroyed
    // Also guards the end of the test, which uses r1 directly, so it has to be false wherever the
    // replacement is destroyed.
    bool expectIn;
};

struct NewEnemySlots : Triggers, ::testing::WithParamInterface<std::tuple<Replacement, bool>> {};

// Slot 0 is the control: its enemy lives throughout, so R0 must stay out whatever happens in slot
// 1. Slot 1 is varied by the case. Entries pair up by index, A1 with R1.
TEST_P(NewEnemySlots, BringsInTheReplacementOnceTheSlotIsEmpty) {
    auto [c, setActiveTrue] = GetParam();
    auto& a0 = enemy("A0");
    auto& a1 = enemy("A1");
    auto& r0 = reserve("R0");
    auto& r1 = reserve("R1");
    // In this mode "in" means active, so the replacements have to start switched off or the checks
    // would pass before the activator did anything.
    if (setActiveTrue) r0.setActive(false), r1.setActive(false);
    auto& act = object("Activator").addComponent<NewEnemyActivator>();
    act.activationAfterDeath = true;
    act.SetActiveTrue = setActiveTrue;
    act.enemyToBeReplaced = {Ref<GameObject>(&a0),
                             c.unsetReplaced ? Ref<GameObject>() : Ref<GameObject>(&a1)};
    act.replaceWithEnemy = {Ref<GameObject>(&r0), Ref<GameObject>(&r1)};
    Ref<GameObject> r1Ref(&r1);
    // Destroyed before the first frames, so R1 is already gone when A1 dies and its slot falls
    // empty.
    if (c.replacementGone) world.destroy(r1);
    frames(2);
    auto in = [&](GameObject& o) { return setActiveTrue ? o.activeSelf() : patrolling(o); };
    EXPECT_FALSE(in(r0)) << "slot 0 is alive";
    if (c.destroyReplaced) world.destroy(a1);
    // The first frame ends with A1's destruction; the second lets the activator find the slot
    // empty.
    frames(2);
    if (r1Ref) {
        EXPECT_EQ(in(r1), c.expectIn);
    }
    EXPECT_FALSE(in(r0));
    EXPECT_EQ(errorLines(), 0u);
    // Every frame from then on: switched back off, it comes back.
    if (c.expectIn && !setActiveTrue) {
        r1.getComponent<EnemypetrolAI>()->setEnabled(false);
        frames(1);
        EXPECT_TRUE(patrolling(r1));
    }
}

// Four cases times two modes give eight tests, with names such as destroyed_SetActive and
// destroyed_Patrol.
INSTANTIATE_TEST_SUITE_P(
    Slots, NewEnemySlots,
    ::testing::Combine(::testing::Values(Replacement{"alive", false, false, false, false},
                                         Replacement{"destroyed", true, false, false, true},
                                         Replacement{"never_set", false, true, false, true},
                                         Replacement{"replacement_gone", true, false, true, false}),
                       ::testing::Bool()),
    [](const auto& info) {
        return std::string(std::get<0>(info.param).name) +
               (std::get<1>(info.param) ? "_SetActive" : "_Patrol");
    });

TEST_F(Triggers, NewEnemyActivatorIdleWithoutActivationAfterDeathAndSafeWithShortArrays) {
    auto& r0 = reserve("R0");
    auto& idle = object("Idle").addComponent<NewEnemyActivator>();
    // Both slots are empty and both replacements present, so only the unset activationAfterDeath
    // keeps this activator from acting.
    idle.enemyToBeReplaced = {Ref<GameObject>(), Ref<GameObject>()};
    idle.replaceWithEnemy = {Ref<GameObject>(&r0), Ref<GameObject>(&r0)};
    auto& shortOne = object("Short").addComponent<NewEnemyActivator>();
    shortOne.activationAfterDeath = true;
    shortOne.replaceWithEnemy = {Ref<GameObject>(&r0)};  // one slot, nothing to replace
    frames(3);
    EXPECT_FALSE(patrolling(r0));
    EXPECT_EQ(sink->errors().size(), 1u) << "the short arrays are named once";
    // A replacement without a patrol behaviour is named once, not every frame.
    auto& bare = object("Bare");
    // Full-length arrays now, so the same component resumes work after its earlier complaint. Slot
    // 0 has no patrol behaviour and adds one error, 1 + 1 = 2 in all, while slot 1 must still
    // bring R0 in.
    shortOne.enemyToBeReplaced = {Ref<GameObject>(), Ref<GameObject>()};
    shortOne.replaceWithEnemy = {Ref<GameObject>(&bare), Ref<GameObject>(&r0)};
    frames(10);
    EXPECT_TRUE(patrolling(r0));
    EXPECT_EQ(sink->errors().size(), 2u);
}

TEST_F(Triggers, PatrolStartsTheFrameAfterTheAwaitedDeath) {
    auto& awaited = enemy("Leader");
    auto& waiting = reserve("Follower");
    auto& c = waiting.addComponent<ActivateMeAfterEnemyDeath>();
    c.deathAwaitedEnemy = &awaited;
    Ref<ActivateMeAfterEnemyDeath> ref(&c);
    frames(5);
    EXPECT_FALSE(patrolling(waiting));
    world.destroy(awaited);
    frames(1);  // destroyed at this frame's end
    EXPECT_FALSE(patrolling(waiting));
    frames(1);
    EXPECT_TRUE(patrolling(waiting));
    // 54 frames, still short of the 1 s delay; the 12 frames after them bring the total to 66, or
    // 1.1 s.
    seconds(0.9);
    EXPECT_TRUE(ref);
    seconds(0.2);
    EXPECT_FALSE(ref) << "it removes itself 1 s later";
    EXPECT_TRUE(patrolling(waiting));
}

TEST_F(Triggers, FirstShotWakesSceneryAndNothingElseDoes) {
    auto& a = object("Truck", false);
    auto& b = object("Dog", false);
    auto& c = object("Watcher").addComponent<ActiveAfterFirstFire>();
    // The missing entry sits in the middle so that Dog, after it, proves the loop goes on past a
    // gap.
    c.activeThese = {Ref<GameObject>(&a), Ref<GameObject>(), Ref<GameObject>(&b)};
    Ref<ActiveAfterFirstFire> ref(&c);
    for (int i = 0; i < 3; ++i) enemy();
    kill(3);
    seconds(2);
    EXPECT_FALSE(a.activeSelf()) << "deaths by other causes do not wake it";
    // A static shared by all tests; the base fixture clears it on construction and destruction, so
    // it does not leak into the next one.
    mission::FPSInputController::firstFire = true;
    frames(1);
    EXPECT_TRUE(a.activeSelf());
    EXPECT_TRUE(b.activeSelf());
    seconds(2.1);
    EXPECT_FALSE(ref);
}

TEST_F(Triggers, ZoneEnablesItsEnemiesOnEveryEntry) {
    auto& e1 = object("E1", false);
    auto& e2 = object("E2", false);
    auto& zone = object("Zone").addComponent<FirstSet>();
    zone.enemy1 = &e1;
    zone.enemy2 = &e2;
    auto& body = object("Body");
    auto& col = body.addComponent<platform::BoxCollider>();
    frames(1);
    // The callback is called directly, without moving anything through the physics, and the
    // collider serves only as its argument.
    zone.onTriggerEnter(col);
    EXPECT_TRUE(e1.activeSelf() && e2.activeSelf());
    e1.setActive(false);
    zone.onTriggerEnter(col);
    EXPECT_TRUE(e1.activeSelf());
    world.destroy(e2);
    frames(1);
    zone.onTriggerEnter(col);  // a gone enemy is skipped
    EXPECT_EQ(errorLines(), 0u);
}

TEST_F(Triggers, MissionStartResetsTimeAndAlarm) {
    // The stale state must be in place before the component is added, because time scale and alarm
    // are reset during addComponent, with no frame stepped.
    world.time().timeScale = 0;
    mission::FPSInputController::firstFire = true;
    audio->setPaused(true);
    object("Init").addComponent<OnStartInitializations>();
    EXPECT_EQ(world.time().timeScale, 1.0f);
    EXPECT_FALSE(mission::FPSInputController::firstFire);
    EXPECT_TRUE(audio->paused()) << "the listener waits for the first frame";
    frames(1);
    EXPECT_FALSE(audio->paused());
}

TEST_F(Triggers, TimersProximityAndOneShots) {
    // SetActiveFalseTimer: off `timer` s after each enabling; 0 means at once.
    auto& blink = object("Blink", false);
    blink.addComponent<SetActiveFalseTimer>().timer = 1;
    auto& flash = object("Flash", false);
    flash.addComponent<SetActiveFalseTimer>().timer = 0;
    blink.setActive(true);
    flash.setActive(true);
    frames(1);
    EXPECT_FALSE(flash.activeSelf());
    // 48 frames after the first one make 49, about 0.82 s; the next 18 make 67, about 1.12 s, past
    // the 1 s timer.
    seconds(0.8);
    EXPECT_TRUE(blink.activeSelf());
    seconds(0.3);
    EXPECT_FALSE(blink.activeSelf());
    blink.setActive(true);
    seconds(0.8);
    EXPECT_TRUE(blink.activeSelf()) << "every enabling starts a new timer";
    seconds(0.3);
    EXPECT_FALSE(blink.activeSelf());

    // DestroyWhenNear: closer than 3 units only.
    auto& mover = object("Mover");
    auto& goal = object("Goal");
    goal.transform().setPosition({3, 0, 0});
    auto& near = mover.addComponent<DestroyWhenNear>();
    near.toBeDestroyed = &goal;
    Ref<GameObject> goalRef(&goal);
    Ref<DestroyWhenNear> nearRef(&near);
    frames(2);
    EXPECT_TRUE(goalRef) << "3.0 units is not near";
    // The distance drops from exactly 3 to 2.99, which shows that the limit itself is excluded.
    mover.transform().setPosition({0.01f, 0, 0});
    frames(1);
    EXPECT_FALSE(goalRef);
    EXPECT_FALSE(nearRef);

    // OnEnableEventExecutor mirrors; deleteFakeEnemy and AwakeTheEnvironment act at creation.
    auto& mirrored = object("Mirrored", false);
    auto& mirror = object("Mirror", false);
    mirror.addComponent<OnEnableEventExecutor>().target = &mirrored;
    // No frame is stepped between the switch and the check: the target must follow within the call
    // itself.
    mirror.setActive(true);
    EXPECT_TRUE(mirrored.activeSelf());
    mirror.setActive(false);
    EXPECT_FALSE(mirrored.activeSelf());
    auto& fake = object("Fake");
    Ref<GameObject> fakeRef(&fake);
    auto& env = object("Env", false);
    // Both components act at creation, yet their fields can only be set once addComponent has
    // returned; the batch lets the assignments come first.
    world.beginBatch();
    auto& real = object("Real");
    real.addComponent<deleteFakeEnemy>().myFake = &fake;
    real.addComponent<AwakeTheEnvironment>().env = &env;
    // Its env is left unset, which must pass without an error line.
    object("Empty").addComponent<AwakeTheEnvironment>();
    world.endBatch();
    frames(1);
    EXPECT_FALSE(fakeRef);
    EXPECT_TRUE(env.activeSelf());

    // ImpEnemyTasks: a root of its own, kept where it was.
    auto& vehicle = object("Vehicle");
    vehicle.transform().setPosition({10, 0, 0});
    auto& rider = object("Rider", true, &vehicle);
    rider.transform().setLocalPosition({1, 0, 0});
    rider.addComponent<ImpEnemyTasks>();
    frames(1);
    EXPECT_EQ(rider.parent(), nullptr);
    // 10 for the vehicle plus the local offset of 1: leaving the parent must keep the world
    // position.
    EXPECT_NEAR(rider.transform().position().x, 11, 1e-4);
    Ref<GameObject> riderRef(&rider);
    world.destroy(vehicle);
    frames(1);
    EXPECT_TRUE(riderRef) << "it no longer dies with its old parent";
    EXPECT_EQ(errorLines(), 0u);
}

// Which scene keeps which shared object; the object survives scene loads either way.
struct ReusableScenes : Triggers {
    struct Source : platform::SceneSource {
        // Set by each test before it loads a scene; activate calls it unchecked, and an empty
        // std::function would throw.
        std::function<void(platform::World&, const std::string&)> build;
        std::vector<std::string> buildList() const override {
            return {"Level1", "Level2", ReusableAsset::kAutumnScene};
        }
        std::unique_ptr<platform::SceneLoadJob> begin(const std::string& name) override {
            struct Job : platform::SceneLoadJob {
                Source* s;
                std::string n;
                float advance() override { return 1; }
                bool failed() const override { return false; }
                std::string error() const override { return {}; }
                bool activate(platform::World& w) override {
                    s->build(w, n);
                    return true;
                }
            };
            auto j = std::make_unique<Job>();
            j->s = this;
            j->n = name;
            return j;
        }
    } source;
};

TEST_F(ReusableScenes, KeepsItsObjectAcrossLoads) {
    source.build = [&](platform::World& w, const std::string& name) {
        // Later scenes create nothing, so an object found after the second load can only be the
        // one from Level1.
        if (name != "Level1") return;
        auto& o = w.createObject("Shared");
        o.addComponent<ReusableAsset>().action = PerformThis::ReusableInLevel2;
    };
    world.setSceneSource(&source);
    ASSERT_TRUE(world.loadSceneNow("Level1"));
    Ref<GameObject> shared(world.find("Shared"));
    ASSERT_TRUE(shared);
    EXPECT_TRUE(shared->persistent());
    ASSERT_TRUE(world.loadSceneNow(ReusableAsset::kAutumnScene));
    EXPECT_TRUE(shared) << "kept across the load";
    EXPECT_TRUE(shared->activeSelf());
    // The source belongs to the derived fixture and is destroyed before the base destructor shuts
    // the world down, so the world is ended here while the source still exists.
    world.shutdown();
}

// The object starts inactive in the scene file; the asset decides whether it shows there.
struct ReusableEnableCase {
    PerformThis action;
    const char* scene;
    bool shown;
};

struct ReusableEnable : ReusableScenes, ::testing::WithParamInterface<ReusableEnableCase> {};

TEST_P(ReusableEnable, SwitchesOnAnInactiveObjectOnlyInItsScene) {
    const auto& c = GetParam();
    source.build = [&](platform::World& w, const std::string& name) {
        if (name != c.scene) return;
        auto& o = w.createObject("Shared");
        // Switched off before the asset is added, so the asset has to do its work on an inactive
        // object.
        o.setActive(false);
        o.addComponent<ReusableAsset>().action = c.action;
    };
    world.setSceneSource(&source);
    ASSERT_TRUE(world.loadSceneNow(c.scene));
    Ref<GameObject> shared;
    // Searches the roots, hidden ones included, since three of the five cases leave the object
    // inactive.
    for (auto* r : world.roots())
        if (r->name() == "Shared") shared = r;
    ASSERT_TRUE(shared);
    EXPECT_TRUE(shared->persistent()) << "kept for later scenes even while hidden";
    EXPECT_EQ(shared->activeSelf(), c.shown);
    world.shutdown();
}

INSTANTIATE_TEST_SUITE_P(
    Scenes, ReusableEnable,
    ::testing::Values(ReusableEnableCase{PerformThis::ReusableInLevel1, "Level1", true},
                      ReusableEnableCase{PerformThis::ReusableInLevel1, "Level2", false},
                      ReusableEnableCase{PerformThis::ReusableInLevel2, ReusableAsset::kAutumnScene,
                                         true},
                      ReusableEnableCase{PerformThis::ReusableInLevel2, "Level1", false},
                      ReusableEnableCase{static_cast<PerformThis>(3), "Level1", false}),
    [](const auto& info) {
        std::string s = std::string(info.param.scene) + "_action" +
                        std::to_string(static_cast<int>(info.param.action));
        // Test names accept only letters, digits and underscores, so other characters in a scene
        // name are replaced. The cast matters because isalnum is undefined for negative char
        // values.
        for (auto& ch : s)
            if (!std::isalnum(static_cast<unsigned char>(ch))) ch = '_';
        return s;
    });

}  // namespace
}  // namespace scripting::test

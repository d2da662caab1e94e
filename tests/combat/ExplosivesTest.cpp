// The explosive barrel, the destructible target and the push.
#include <gtest/gtest.h>

#include "combat/AddForce.h"
#include "combat/DamageManager.h"
#include "combat/ObjectHit.h"
#include "flight/FlightOnDead.h"
#include "platform/audio/Audio.h"
#include "platform/audio/RecordingAudioBackend.h"
#include "platform/audio/SoundBank.h"
#include "platform/flight/Damage.h"
#include "platform/flight/Weapons.h"
#include "tests/combat/CombatFixture.h"

namespace combat::test {
namespace {

// Adds sounds, templates and the blast components to CombatWorld. Members are destroyed in reverse
// order, so audio goes before the bank it was built with. The recorder pointer owns nothing: the
// backend it points at was moved into audio, so it may be used only while audio lives.
struct Explosives : CombatWorld {
    platform::SoundBank bank;
    platform::RecordingAudioBackend* recorder = nullptr;
    std::unique_ptr<platform::Audio> audio;

    // Components are registered and template files are put in the folder before Templates is built
    // from both. A component added to the templates' JSON later must be registered here too, as
    // Missile is for Shot.
    Explosives() {
        registry.add<ObjectHit>();
        registry.add<DamageManager>();
        registry.add<platform::flight::Missile>();
        folder->put("templates/Ragdoll.json", R"({"objects": [{"name": "Ragdoll"}]})");
        folder->put("templates/Boom.json", R"({"objects": [{"name": "Boom"}]})");
        folder->put("templates/Wreck.json", R"({"objects": [{"name": "Wreck"}]})");
        // The shots must still be there when the launcher test counts them after five seconds,
        // hence the long LifeTime. Damage 0 keeps them from adding damage of their own to what a
        // test measures.
        folder->put(
            "templates/Shot.json",
            R"({"objects": [{"name": "Shot", "components": {"Missile": {"LifeTime": 100, "Damage": 0}}}]})");
        templates = std::make_unique<platform::Templates>(folder, registry);
        world.setService(templates.get());
        platform::AudioClip c;
        c.name = "clang";
        // The tests count plays by clip name, so a flat, non-empty run of samples is enough.
        c.samples.assign(4410, 0.1f);
        bank.add(std::move(c));
        auto backend = std::make_unique<platform::RecordingAudioBackend>();
        // Taken before the move below, which leaves the unique_ptr empty.
        recorder = backend.get();
        audio = std::make_unique<platform::Audio>(world, bank, std::move(backend));
    }

    // Builds a scene in code: the builder is stored for the loader, the scene name is passed to
    // loadSceneNow, and one frame runs so the objects are settled before the test acts. A failed
    // ASSERT leaves only this helper, not the calling test. The tests' builders capture locals by
    // reference, so they must not be run again after the test body has ended.
    void load(const std::string& scene, std::function<void(platform::World&)> build) {
        scenes.build = [build](platform::World& w, const std::string&) { build(w); };
        ASSERT_TRUE(world.loadSceneNow(scene));
        frames(1);
    }

    // Just a tag and a transform, with no collider and no hit component: the blast tests need
    // nothing more for an enemy to be taken. The scale is uniform so that one axis is enough to
    // compare it on the ragdoll.
    static GameObject& enemy(platform::World& w, const glm::vec3& at, float scale = 1) {
        auto& e = w.createObject("Soldier");
        e.setTag("EnemyRoot");
        e.transform().setPosition(at);
        e.transform().setLocalScale(glm::vec3(scale));
        return e;
    }
    // Sets the enemy range and the three templates a blast can leave behind. The helicopter, the
    // spinner and the fires stay unset, and a test that needs them links them itself. The barrel
    // is gone one frame after BarrelHit, so the returned reference must not be used after that.
    static ObjectHit& barrel(platform::World& w, const glm::vec3& at, float range = 10) {
        auto& b = w.createObject("Barrel");
        b.transform().setPosition(at);
        auto& hit = b.addComponent<ObjectHit>();
        hit.ExplosionRange = range;
        hit.EnemyRagdoll = {"Ragdoll"};
        hit.explosion = {"Boom"};
        hit.helicopterPrefab = {"Wreck"};
        return hit;
    }
    // Looks at root objects only, in the order world.roots() gives them. An object whose
    // destruction has been requested already counts as gone, even before the frame that removes
    // it.
    std::vector<GameObject*> named(const std::string& name) const {
        std::vector<GameObject*> out;
        for (auto* o : world.roots())
            if (o->name() == name && !o->destroyRequested()) out.push_back(o);
        return out;
    }
    int cash() const { return game::read(*prefs, game::ProfileKeys::cash); }
};

TEST_F(Explosives, BarrelKillsTheEnemiesInRangeOnlyAndLeavesRagdollsOfTheirScale) {
    ObjectHit* hit = nullptr;
    load("Level2", [&](platform::World& w) {
        // The range is the default 10. The enemies stand at 3, 9.5, about 8.49 (the root of 36 +
        // 36), 10.5 and 40 metres, so three fall and two keep their tag.
        hit = &barrel(w, {0, 0, 0});
        enemy(w, {3, 0, 0}, 1.0f);
        enemy(w, {0, 0, -9.5f}, 1.5f);
        enemy(w, {-6, 0, 6}, 0.8f);  // 8.5 m
        enemy(w, {10.5f, 0, 0});
        enemy(w, {0, 0, 40});
    });
    hit->BarrelHit();
    frames(1);
    EXPECT_EQ(world.countWithTag("EnemyRoot"), 2u);
    auto bodies = named("Ragdoll(Clone)");
    ASSERT_EQ(bodies.size(), 3u);
    std::vector<float> scales;
    for (auto* b : bodies) scales.push_back(b->transform().localScale().x);
    // Exact float comparison works here because each scale is expected to be carried over
    // unchanged, not computed.
    EXPECT_EQ(scales, (std::vector<float>{1.0f, 1.5f, 0.8f}));  // in the order of the enemies
    EXPECT_TRUE(named("Barrel").empty());
    EXPECT_EQ(named("Boom(Clone)").size(), 1u);
    EXPECT_TRUE(sink->contains("BarrelHit"));
}

TEST_F(Explosives, BarrelStruckTwiceInOnePassGoesOffOnce) {
    // Two "Metal" colliders of one barrel in a bullet's path, and a bullet that goes through.
    load("Level2", [&](platform::World& w) {
        // Bullet and barrel share x = 0 and y = 1, and the bands sit at z = -20.4 and -19.6, one
        // behind the other on the line. The tag and colliders are on the children, so a hit on a
        // band has to reach the ObjectHit on its parent.
        auto& hit = barrel(w, {0, 1, -20});
        for (float z : {-0.4f, 0.4f}) {
            auto& band = w.createObject("Band", &hit.gameObject());
            band.setTag("Metal");
            band.transform().setLocalPosition({0, 0, z});
            band.addComponent<platform::BoxCollider>().setSize({1, 0.2f, 0.2f});
        }
        // These stand about 2.2 and 3 metres from the barrel's centre, well inside its range of
        // 10, so a single blast accounts for both ragdolls.
        enemy(w, {2, 0, -20});
        enemy(w, {-2, 0, -22});
    });
    auto& b = world.createObject("Bullet");
    b.transform().setPosition({0, 1, -10});
    auto& bullet = b.addComponent<AS_Bullet>();
    // Without this the first band could end the bullet's flight, and the second strike, which is
    // the point of the test, would not happen.
    bullet.DestroyWhenHit = false;
    bullet.ForceShoot = 600;
    frames(6);
    EXPECT_EQ(named("Ragdoll(Clone)").size(), 2u);
    EXPECT_EQ(named("Boom(Clone)").size(), 1u);
    // Counting the log line catches a second run of the blast even if it found no enemies left to
    // turn into ragdolls.
    EXPECT_EQ(sink->count("BarrelHit"), 1u);
}

TEST_F(Explosives, SecondBarrelInTheSameFrameSkipsEnemiesAlreadyTaken) {
    ObjectHit *first = nullptr, *second = nullptr;
    load("Level5", [&](platform::World& w) {
        // The enemy at x = 2 is two metres from each barrel, so both blasts reach it.
        first = &barrel(w, {0, 0, 0});
        second = &barrel(w, {4, 0, 0});
        enemy(w, {2, 0, 0});
    });
    // No frame runs between the two calls, so the enemy still exists when the second blast looks
    // for targets. Its pending death has to be noticed, or it would be counted twice and leave two
    // ragdolls.
    first->BarrelHit();
    second->BarrelHit();
    // The counters are read before the next frame because the barrels themselves disappear with
    // it.
    EXPECT_EQ(first->EnemiesCounter, 1);
    EXPECT_EQ(second->EnemiesCounter, 0);
    frames(1);
    EXPECT_EQ(named("Ragdoll(Clone)").size(), 1u);
}

// The barrel stands at the origin and the helicopter on the x axis, so distance is the true
// distance between them in metres.
struct HeliCase {
    const char* scene;
    float distance;
    bool downed;
};
class BarrelHelicopter : public Explosives, public ::testing::WithParamInterface<HeliCase> {};

// The barrel keeps its ExplosionRange of 10, yet a helicopter at 14 metres must fall: its reach is
// separate from the one for enemies.
TEST_P(BarrelHelicopter, DownsTheHelicopterOnlyInLevel7AndWithin15m) {
    const HeliCase c = GetParam();
    ObjectHit* hit = nullptr;
    load(c.scene, [&](platform::World& w) {
        hit = &barrel(w, {0, 0, 0});
        auto& heli = w.createObject("Helicopter");
        heli.transform().setPosition({c.distance, 0, 0});
        // The barrel acts on the helicopter it is linked to, and barrel() leaves that link empty.
        hit->helicopter = &heli;
    });
    hit->BarrelHit();
    frames(1);
    // Compares two truth values: when downed is false the helicopter must still be found, so each
    // case checks survival as well as loss.
    EXPECT_EQ(named("Helicopter").empty(), c.downed);
    EXPECT_EQ(named("Wreck(Clone)").size(), c.downed ? 1u : 0u);
}
// In Level7, 14 and 15.5 metres lie on either side of the limit. The other two cases are well
// within reach and fail on the level alone, even at one metre.
INSTANTIATE_TEST_SUITE_P(Cases, BarrelHelicopter,
                         ::testing::Values(HeliCase{"Level7", 14.0f, true},
                                           HeliCase{"Level7", 15.5f, false},
                                           HeliCase{"Level5", 5.0f, false},
                                           HeliCase{"Level1", 1.0f, false}));

TEST_F(Explosives, BarrelSkipsWhatIsAlreadyGoneAndLightsTheFires) {
    ObjectHit* hit = nullptr;
    GameObject* fire = nullptr;
    load("Level7", [&](platform::World& w) {
        hit = &barrel(w, {0, 0, 0});
        auto& heli = w.createObject("Helicopter");
        hit->helicopter = &heli;
        auto& spinner = w.createObject("Spinner");
        hit->targetRotatingGO = &spinner;
        auto& gone = w.createObject("GoneFire");
        fire = &w.createObject("Fire");
        // Starts dark, so that activeSelf() afterwards can only come from the blast.
        fire->setActive(false);
        // The removed object comes first in the list, so the blast has to step over it to reach
        // the live fire behind it.
        hit->burninatingGO = {&gone, fire};
        // Destroyed while the scene is being built. The frame inside load() completes the removal,
        // and the barrel is left holding a reference to nothing.
        w.destroy(gone);
    });
    // In Level7 a live helicopter this near would leave a wreck. Removing it and running a frame
    // first means a wreck found later could only come from a blast that used the dead reference.
    world.destroy(*hit->helicopter);  // shot down before the blast
    frames(1);
    hit->BarrelHit();
    frames(1);
    EXPECT_TRUE(fire->activeSelf());
    EXPECT_TRUE(named("Spinner").empty());
    EXPECT_TRUE(named("Wreck(Clone)").empty());
    EXPECT_TRUE(sink->errors().empty());
}

TEST_F(Explosives, MetalWithoutEffectsStillSetsTheBarrelOff) {
    load("Level2", [&](platform::World& w) {
        auto& hit = barrel(w, {0, 1, -20});
        // Here the barrel itself carries the tag and the collider, unlike the banded barrel above,
        // so both layouts are covered.
        hit.gameObject().setTag("Metal");
        hit.gameObject().addComponent<platform::BoxCollider>().setSize({1, 1, 1});
    });
    auto& b = world.createObject("Bullet");
    b.transform().setPosition({0, 1, -10});
    b.addComponent<AS_Bullet>().ForceShoot = 600;  // no effect templates at all
    frames(6);
    EXPECT_EQ(sink->count("BarrelHit"), 1u);
    EXPECT_TRUE(named("Barrel").empty());
}

// --- The destructible target ---------------------------------------------------------------

struct CashCase {
    const char* name;
    int cash;
};
class TargetCash : public Explosives, public ::testing::WithParamInterface<CashCase> {};

// With 10 HP the first call brings the target to zero and the second arrives before it is removed.
// Mi24, for instance, must end at 7 + 800 = 807, not 1607.
TEST_P(TargetCash, PaysItsNamesValueOnceWhenDestroyed) {
    const CashCase c = GetParam();
    DamageManager* target = nullptr;
    load("Store", [&](platform::World& w) {
        auto& o = w.createObject(c.name);
        target = &o.addComponent<DamageManager>();
        target->HP = 10;
        target->Effect = {"Boom"};
        o.transform().setPosition({5, 6, 7});
    });
    // A balance other than zero shows that the reward is added to the money already there and does
    // not replace it.
    prefs->setInt(game::ProfileKeys::cash, 7);
    target->ApplyDamage(10, nullptr);
    target->ApplyDamage(10, nullptr);  // the same frame: already down
    frames(1);
    EXPECT_EQ(cash(), 7 + c.cash);
    EXPECT_TRUE(named(c.name).empty());
    auto booms = named("Boom(Clone)");
    ASSERT_EQ(booms.size(), 1u);
    EXPECT_EQ(booms[0]->transform().position(), glm::vec3(5, 6, 7));  // where it was
}
// Names are matched whole: Mi24 pays 800 but Mi24(Clone) nothing, while the fighter is listed with
// its suffix. A name without a value still dies and leaves its explosion, and pays 0.
INSTANTIATE_TEST_SUITE_P(Names, TargetCash,
                         ::testing::Values(CashCase{"FighterAI(Clone)", 1000},
                                           CashCase{"Mi24", 800}, CashCase{"turretsmisile", 500},
                                           CashCase{"turretsrocket", 250},
                                           CashCase{"minijeep", 250}, CashCase{"APC", 250},
                                           CashCase{"AntiAircraftGun", 250}, CashCase{"Tents", 100},
                                           CashCase{"OilTank", 100}, CashCase{"VEHICLE_SUV", 100},
                                           CashCase{"WoodenWatchTower1", 100},
                                           CashCase{"Barrel", 0}, CashCase{"Mi24(Clone)", 0}));

// Stands in for a real death handler and is reached through its FlightOnDead base. It counts
// calls, so a repeated death shows up, and keeps the last killer as a plain pointer that must be
// compared while that object lives.
class CountingHook : public flight::FlightOnDead {
    KV_COMPONENT(CountingHook)
  public:
    int calls = 0;
    GameObject* killer = nullptr;
    void OnDead(GameObject* k) override {
        ++calls;
        killer = k;
    }
};

TEST_F(Explosives, ExplosionDamageFallsOffAndReachesTheHookWithTheShooter) {
    DamageManager *near = nullptr, *far = nullptr, *outside = nullptr;
    CountingHook* hook = nullptr;
    GameObject* shooter = nullptr;
    load("Store", [&](platform::World& w) {
        shooter = &w.createObject("Shooter");
        // The written return type matters: without it the lambda would return by value, and taking
        // the component's address below would not compile.
        auto make = [&](float x) -> DamageManager& {
            auto& o = w.createObject("Target");
            o.transform().setPosition({x, 0, 0});
            return o.addComponent<DamageManager>();
        };
        near = &make(0);
        hook = &near->gameObject().addComponent<CountingHook>();
        far = &make(15);
        outside = &make(21);
    });
    // Radius 20 and damage 100, falling off in a straight line: full damage at 0, and 100 * (1 -
    // 15/20) = 25 at 15 metres, which leaves 75 of 100. The target at 21 is outside and is not
    // counted in the result.
    const int told = platform::flight::explode(world, {0, 0, 0}, 20, 100, shooter);
    EXPECT_EQ(told, 2);
    // Read without running a frame, while the dead target's component still exists.
    EXPECT_LE(near->HP, 0);
    EXPECT_EQ(far->HP, 75);
    EXPECT_EQ(outside->HP, 100);
    EXPECT_EQ(hook->calls, 1);
    EXPECT_EQ(hook->killer, shooter);
    EXPECT_EQ(platform::flight::damageSource(), nullptr);  // only during the delivery
}

TEST_F(Explosives, FightsBackForThreeSecondsWhenItHasALauncher) {
    platform::flight::WeaponLauncher* launcher = nullptr;
    DamageManager* target = nullptr;
    load("Store", [&](platform::World& w) {
        auto& player = w.createObject("Jet");
        player.setTag("Player");
        auto& o = w.createObject("turretsmisile");
        target = &o.addComponent<DamageManager>();
        // The launcher hangs on a child, so the target has to look below itself to find it.
        auto& tube = w.createObject("Tube", &o);
        launcher = &tube.addComponent<platform::flight::WeaponLauncher>();
        launcher->Missile = {"Shot"};
        // Unlimited ammunition and no delay between shots leave the target's own half-second
        // repeat as the only thing that sets the count.
        launcher->InfinityAmmo = true;
        launcher->FireRate = 0;
    });
    frames(1);
    // One point of damage is enough to provoke the target and leaves it alive to shoot back.
    target->ApplyDamage(1, nullptr);
    // Runs well past the three seconds, so shots fired after the stop would push the count over
    // the upper bound.
    seconds(5);
    const auto shots = named("Shot(Clone)").size();
    // At once and every 0.5 s until 3 s: 0, 0.5, ... 2.5, and 3.0 if it comes before the stop.
    EXPECT_GE(shots, 6u);
    EXPECT_LE(shots, 7u);
    EXPECT_FALSE(target->isInvoking("attack"));
}

// Has the same kind of launcher on a child as the turret above, so the Player tag is what makes
// the difference. The damage itself still counts: 100 - 5 = 95.
TEST_F(Explosives, ThePlayerItselfDoesNotFightBack) {
    DamageManager* me = nullptr;
    load("Store", [&](platform::World& w) {
        auto& player = w.createObject("Jet");
        player.setTag("Player");
        me = &player.addComponent<DamageManager>();
        auto& tube = w.createObject("Tube", &player);
        tube.addComponent<platform::flight::WeaponLauncher>().Missile = {"Shot"};
    });
    frames(1);
    me->ApplyDamage(5, nullptr);
    EXPECT_FALSE(me->isInvoking("attack"));
    EXPECT_EQ(me->HP, 95);
}

// An empty sound means the setting was never written to the profile, which is a different case
// from a stored 0.
struct SoundCase {
    std::optional<int> sound;
    bool plays;
};
class TargetSound : public Explosives, public ::testing::WithParamInterface<SoundCase> {};

TEST_P(TargetSound, PlaysItsHitSoundOnlyWhenSoundIsOne) {
    DamageManager* target = nullptr;
    load("Store", [&](platform::World& w) {
        auto& o = w.createObject("Tents");
        target = &o.addComponent<DamageManager>();
        target->HitSound = {{"clang"}};
    });
    if (GetParam().sound) prefs->setInt(game::ProfileKeys::sound, *GetParam().sound);
    // The target has far more than 10 HP, so it survives and what is heard is the hit, not a
    // death.
    target->ApplyDamage(10, nullptr);
    frames(1);
    EXPECT_EQ(recorder->playsOf("clang").size(), GetParam().plays ? 1u : 0u);
}
// A missing setting counts as on. The value 2 is silent, so the gate compares with 1 and does not
// accept any non-zero number.
INSTANTIATE_TEST_SUITE_P(Gate, TargetSound,
                         ::testing::Values(SoundCase{std::nullopt, true}, SoundCase{1, true},
                                           SoundCase{0, false}, SoundCase{2, false}));

// --- The push -------------------------------------------------------------------------------

TEST_F(Explosives, AddForcePushesOnceOrTwiceAndNeverHarderTheSecondTime) {
    struct Pushed {
        platform::Rigidbody* body;
        AddForce* push;
    };
    std::vector<Pushed> all;
    load("Store", [&](platform::World& w) {
        // Builds two like bodies that differ only in isDelayed. They stand 20 metres apart so they
        // cannot touch, and without gravity the push alone sets their speed.
        for (bool delayed : {false, true}) {
            auto& o = w.createObject(delayed ? "Twice" : "Once");
            o.transform().setPosition({delayed ? 10.0f : -10.0f, 0, 0});
            o.addComponent<platform::SphereCollider>();
            auto& body = o.addComponent<platform::Rigidbody>();
            body.setUseGravity(false);
            auto& push = o.addComponent<AddForce>();
            // The force points along z only, so velocity().z measures it, while the random torque
            // just adds spin.
            push.Force = {0, 0, 50};
            push.RandomTurque = true;
            push.TurqueForce = {2, 2, 2};
            push.isDelayed = delayed;
            all.push_back({&body, &push});
        }
    });
    // Long enough for the first push and too short for the delayed one, so both bodies must show
    // the same speed here.
    frames(3);
    const float once = all[0].body->velocity().z;
    EXPECT_GT(once, 0.0f);
    EXPECT_FLOAT_EQ(all[1].body->velocity().z, once);
    seconds(0.5);
    EXPECT_FLOAT_EQ(all[0].body->velocity().z, once);         // no second push
    // Allows a small error because the second push is added to a speed already rounded.
    EXPECT_NEAR(all[1].body->velocity().z, 2 * once, 1e-3f);  // a second, equal force
    // The torque may have turned its sign, so its size is compared with the 2 it was given on each
    // axis.
    for (int i = 0; i < 3; ++i) EXPECT_LE(std::abs(all[1].push->TurqueForce[i]), 2.0f);
}

TEST_F(Explosives, AddForceWithoutABodyDoesNothing) {
    load("Store", [&](platform::World& w) {
        // isDelayed is set so that the later push is also tried without a Rigidbody; the half
        // second below gives it time to come due.
        w.createObject("Debris").addComponent<AddForce>().isDelayed = true;
    });
    seconds(0.5);
    EXPECT_TRUE(sink->errors().empty());
}

}  // namespace
}  // namespace combat::test

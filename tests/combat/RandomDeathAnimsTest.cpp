// Corpses: the fall and its blood marker, the cry behind the sound switch, the kill counted
// 4 s of game time after the corpse appears (slow motion stretches it), ragdoll corpses,
// the blood pool, and a crew member taken off a vehicle.
#include <gtest/gtest.h>

#include "combat/BloodSpread.h"
#include "combat/ChildEnemyDeathCode.h"
#include "combat/RandomDeathAnims.h"
#include "platform/audio/AudioSource.h"
#include "platform/render/RenderComponents.h"
#include "tests/combat/HitFixture.h"

namespace combat::test {
namespace {

using mission::GameController;

// Fixture for the corpse tests: one object holds the GameController whose counter kills() reads,
// and corpse() adds bodies to the same world. The controller has to live until the last kills()
// call, because the handle is used there without a null check.
struct Corpses : HitWorld {
    Ref<GameObject> controller;

    Corpses() {
        auto& gc = world.createObject("GameController");
        gc.addComponent<GameController>().setEnabled(false);  // only its kill counter is used here
        controller = &gc;
    }
    int kills() { return controller->getComponent<GameController>()->enemyKilled; }

    // A corpse as the hit spawns it: the fall chosen before it wakes.
    GameObject& corpse(int index, const char* name = "SoldierCorpse", glm::vec3 at = {5, 0, 5},
                       void (*before)(RandomDeathAnims&) = nullptr) {
        // While the batch is open the new object has not woken, so the fall index and the caller's
        // changes are in place before endBatch() lets it wake. Set after that, they could come too
        // late.
        world.beginBatch();
        auto* o = platform::instantiate(world, name, at, glm::quat(1, 0, 0, 0));
        auto* d = o->getComponent<RandomDeathAnims>();
        d->AnimationofIndex = index;
        if (before) before(*d);
        world.endBatch();
        return *o;
    }
};

TEST_F(Corpses, KillCountsFourSecondsOfGameTimeLater) {
    corpse(0);
    // The two waits straddle the limit, at 3.9 s and 4.1 s, and the further 10 s shows that the
    // count is made once and does not repeat.
    seconds(3.9);
    EXPECT_EQ(kills(), 0);
    seconds(0.2);
    EXPECT_EQ(kills(), 1);
    seconds(10);
    EXPECT_EQ(kills(), 1);
}

TEST_F(Corpses, SlowMotionStretchesTheWait) {
    world.time().timeScale = 0.25f;
    corpse(1);
    seconds(15.8);  // 3.95 s of game time
    EXPECT_EQ(kills(), 0);
    // 0.4 s at quarter speed adds 0.1 s, so game time goes from 3.95 s to 4.05 s and crosses the
    // limit.
    seconds(0.4);
    EXPECT_EQ(kills(), 1);
}

TEST_F(Corpses, KillStillCountsWhileTheBulletCameraHidesTheController) {
    corpse(0);
    controller->setActive(false);
    GameController* gc = controller->getComponent<GameController>();
    // Set by hand after the controller object went inactive, so the static pointer still leads to
    // its counter. The check then reads that same component.
    GameController::Instance = gc;
    seconds(4.1);
    EXPECT_EQ(gc->enemyKilled, 1);
    // Instance is static and outlives this test, so it is cleared before the next one builds its
    // own controller.
    GameController::Instance.reset();
}

TEST_F(Corpses, CorpseWithoutScoreNeverCounts) {
    corpse(0, "CivilianCorpse");
    seconds(6);
    EXPECT_EQ(kills(), 0);
}

TEST_F(Corpses, FallPlaysOnceAndHoldsAndTheBloodGoesToItsMarker) {
    // Expected markers by fall, from the template: 0 behind, 1 and 2 in front, 3 further.
    const struct {
        int index;
        const char* clip;
        const char* marker;
    } cases[] = {{0, "die", "BloodPos0"},
                 {1, "dieForward", "BloodPos1"},
                 {2, "dieSitting", "BloodPos1"},
                 {3, "dieKnees", "BloodPos2"}};
    for (const auto& c : cases) {
        auto& body = corpse(c.index);
        frames(1);
        auto* anim = body.getComponent<platform::Animation>();
        EXPECT_TRUE(anim->isPlaying(c.clip)) << c.index;
        EXPECT_EQ(anim->state(c.clip)->wrapMode(), platform::WrapMode::ClampForever);
        EXPECT_FLOAT_EQ(anim->state("dieKnees")->speed(), 0.7f) << "whatever the fall";
        const glm::vec3 pool = body.findChild("BloodPool")->transform().position();
        const glm::vec3 marker = body.findChild(c.marker)->transform().position();
        EXPECT_LT(glm::length(pool - marker), 1e-4f) << c.index;
        seconds(3);
        EXPECT_TRUE(anim->isPlaying(c.clip)) << "clamped at its last frame";
        world.destroy(body);
        frames(1);
    }
}

TEST_F(Corpses, CriesOnlyWithTheSoundOn) {
    for (const char* sound : {"True", "False", ""}) {
        prefs->setString(game::ProfileKeys::SoundOn, sound);
        // The recorder keeps what earlier passes played. Without this the cry from the "True" pass
        // would be counted again in the "False" pass and give 1 where 0 is expected.
        recorder->clear();
        auto& body = corpse(0);
        frames(1);
        const bool on = std::string(sound) == "True";
        EXPECT_EQ(body.getComponent<platform::AudioSource>()->enabled(), on) << sound;
        std::vector<platform::PlayRecord> cries;
        // Which of the four voices plays is left open, so the test gathers the plays of all four
        // and checks the total.
        for (const char* voice : {"death_cry_a", "death_cry_b", "death_cry_c", "death_cry_d"})
            for (const auto& p : recorder->playsOf(voice)) cries.push_back(p);
        ASSERT_EQ(cries.size(), on ? 1u : 0u) << sound;
        if (on) {
            EXPECT_FLOAT_EQ(cries.front().volume, 2.0f);
        }
        world.destroy(body);
        frames(1);
    }
}

TEST_F(Corpses, RagdollNeitherFallsNorMovesItsBloodButCountsCriesAndLeavesASkeleton) {
    auto& body = corpse(1, "SoldierCorpse", {5, 0, 5}, [](RandomDeathAnims& d) {
        d.isRagdoll = true;
        d.skeletonPrefab = {"TestSkeleton"};
    });
    // Taken before the first frame, so a move of the pool when the corpse starts would show up in
    // the comparison below.
    const glm::vec3 poolAt = body.findChild("BloodPool")->transform().position();
    frames(1);
    EXPECT_FALSE(body.getComponent<platform::Animation>()->isPlaying());
    EXPECT_EQ(body.findChild("BloodPool")->transform().position(), poolAt);
    size_t cries = 0;
    for (const char* voice : {"death_cry_a", "death_cry_b", "death_cry_c", "death_cry_d"})
        cries += recorder->playsOf(voice).size();
    EXPECT_EQ(cries, 1u);
    // With the one frame before it this ends just short of 2 s, and the next wait ends just past
    // it, so the skeleton has to appear at about 2 s.
    seconds(1.9);
    EXPECT_TRUE(named("TestSkeleton(Clone)").empty());
    seconds(0.2);
    ASSERT_EQ(named("TestSkeleton(Clone)").size(), 1u);
    EXPECT_EQ(named("TestSkeleton(Clone)").front()->transform().position(), glm::vec3(5, 0, 5));
    EXPECT_TRUE(sink->contains("skeleton ins"));
    seconds(2);
    EXPECT_EQ(kills(), 1);
}

TEST_F(Corpses, FirstKillOfLevel1IsNoLongerToCome) {
    GameController::firstLevelActionCameraFirstEnemy = true;
    corpse(0);
    frames(1);
    EXPECT_FALSE(GameController::firstLevelActionCameraFirstEnemy);
}

TEST_F(Corpses, FallIndexOutsideTheListPlaysNothingAndStillCounts) {
    // The falls tested above run from 0 to 3, so 7 has no clip. Skipping the animation must not
    // skip the count.
    auto& body = corpse(7);
    frames(1);
    EXPECT_FALSE(body.getComponent<platform::Animation>()->isPlaying());
    seconds(4.1);
    EXPECT_EQ(kills(), 1);
}

TEST_F(Corpses, BloodPoolDarkensBetweenThreeAndSevenSecondsAndGrowsForThirty) {
    auto& body = corpse(0);
    frames(1);
    auto* pool = body.findChild("BloodPool");
    auto* disc = pool->getComponentInChildren<platform::MeshRenderer>();
    const float startAlpha = disc->color.a;
    const glm::vec3 startScale = pool->transform().localScale();
    ASSERT_LT(startAlpha, 1.0f);
    seconds(2.9);
    EXPECT_FLOAT_EQ(disc->color.a, startAlpha) << "not before 3 s";
    EXPECT_FLOAT_EQ(disc->color.r, 0.32f);
    seconds(4.2);
    EXPECT_GE(disc->color.a, 1.0f) << "by 7 s";
    // The waits add up to about 30.1 s here. Growth of 0.3 over 30 s is 0.01 a second.
    seconds(23);
    const glm::vec3 grown = pool->transform().localScale();
    EXPECT_NEAR(grown.x - startScale.x, 0.3f, 0.01f);
    EXPECT_NEAR(grown.y - startScale.y, 0.3f, 0.01f);
    seconds(5);
    EXPECT_EQ(pool->transform().localScale(), grown) << "no growth after 30 s";
}

TEST_F(Corpses, CrewMemberTakenOffAVehicle) {
    auto& vehicle = world.createObject("Jeep");
    vehicle.transform().setPosition({10, 0, 0});
    auto& crew = world.createObject("Gunner", &vehicle);
    crew.transform().setLocalPosition({0, 1, 0});
    crew.transform().setLocalScale(glm::vec3(1.2f));
    auto& code = world.createObject("CrewDeath", &vehicle);
    // Inactive while its fields are filled in, so the component does not act until setActive(true)
    // below sets it going.
    code.setActive(false);
    auto& c = code.addComponent<ChildEnemyDeathCode>();
    c.enemyToBeDestroyed = &crew;
    c.DeadBodyReplacement = {"TestWreck"};
    c.bloodPrefab = {"BloodBurst"};
    frames(1);
    code.setActive(true);
    frames(1);
    EXPECT_FALSE(world.find("Jeep/Gunner"));
    auto bodies = named("TestWreck(Clone)");
    ASSERT_EQ(bodies.size(), 1u);
    EXPECT_EQ(bodies.front()->transform().localScale(), glm::vec3(1.2f));
    auto blood = named("BloodBurst(Clone)");
    ASSERT_EQ(blood.size(), 1u);
    // The gunner stood at (10, 1, 0), the vehicle's 10 in x plus its own 1 in y, so the burst is
    // expected 1.5 above that point.
    EXPECT_LT(glm::length(blood.front()->transform().position() - glm::vec3(10, 2.5f, 0)), 1e-4f);
    // Two lifetimes are told apart: the body is gone by now while the blood is still there, and
    // the blood is gone 0.4 s later.
    seconds(0.15);
    EXPECT_TRUE(named("TestWreck(Clone)").empty());
    EXPECT_EQ(named("BloodBurst(Clone)").size(), 1u);
    seconds(0.4);
    EXPECT_TRUE(named("BloodBurst(Clone)").empty());
}

TEST_F(HitWorld, CorpseBloodAndCameraBulletTemplatesCheckClean) {
    for (const char* name : {"SoldierCorpse", "CivilianCorpse", "DogCorpse", "BloodPool",
                             "BloodBurst", "AS_Bullet_BlurAC 1"}) {
        // A missing template ends the test here, so check() is asked about names that exist.
        ASSERT_TRUE(templates->has(name)) << name;
        EXPECT_EQ(templates->check(name), std::vector<std::string>{}) << name;
    }
}

}  // namespace
}  // namespace combat::test

// Enemy guns and bullets: the gun holds fire while disabled; bullets reach the player only
// through the health handler's once-a-second rule, mark concrete where they land, tell the
// prisoner, and never outlive their flight.
#include "EnemyFixture.h"
#include "tests/support/EmptyScenes.h"

namespace enemies::test {
namespace {

using GunfireTest = EnemyFixture;

// The prisoner's side of a hit: records the message the bullet sends.
class PrisonerProbe : public platform::Component {
    KV_COMPONENT(PrisonerProbe)
  public:
    std::vector<float> damage;
    static void describe(platform::ClassBuilder<PrisonerProbe>& c) {
        c.op("ApplyDamage", &PrisonerProbe::ApplyDamage);
    }
    void ApplyDamage(float amount) { damage.push_back(amount); }
};

// A bullet from the template at `from`, pushed towards `to` as a gun would.
GameObject& bullet(EnemyFixture& f, const glm::vec3& from, const glm::vec3& to) {
    auto* b = platform::instantiate(f.world, "SoldierBullet", from, glm::quat(1, 0, 0, 0));
    if (!b) throw std::runtime_error("no SoldierBullet template");
    b->getComponent<platform::Rigidbody>()->addForce(glm::normalize(to - from) *
                                                     FiringScript::pushFor(""));
    return *b;
}

TEST_F(GunfireTest, ADisabledGunNeverFiresWhateverTheSoldierPlays) {
    auto& s = soldier({0, 0, 10}, [](EnemypetrolAI& a) { a.isStaticEnemy = true; });
    frames(1);
    anim(s).play("StandingFireLoop");
    for (int i = 0; i < 5 * 60; ++i) {
        anim(s).play("StandingFireLoop");  // as if someone else drove the clip
        frames(1);
    }
    EXPECT_FALSE(gun(s).enabled());
    EXPECT_EQ(shots(), 0u);
    EXPECT_EQ(world.find("SoldierBullet(Clone)"), nullptr);
}

TEST_F(GunfireTest, TwoBulletsWithinASecondCostOneHit) {
    frames(1);
    const glm::vec3 aim = kPlayerAt + glm::vec3(0, 1, 0);
    bullet(*this, aim + glm::vec3(0, 0, -40), aim);
    frames(6);
    bullet(*this, aim + glm::vec3(2, 0, -40), aim);
    seconds(1.5);
    EXPECT_NEAR(health(), 1.0f - handler->HealthSubtractFactor, 1e-5f);
    EXPECT_EQ(world.find("SoldierBullet(Clone)"), nullptr) << "both bullets ended on the player";
    bullet(*this, aim + glm::vec3(0, 0, -40), aim);  // the handler is idle again
    seconds(1.5);
    EXPECT_NEAR(health(), 1.0f - 2 * handler->HealthSubtractFactor, 1e-5f);
}

TEST_F(GunfireTest, WithoutAHealthHandlerHitsAreLostAndSaidSoOnce) {
    world.destroy(*world.find("HealthHandler"));
    frames(1);
    const glm::vec3 aim = kPlayerAt + glm::vec3(0, 1, 0);
    for (int i = 0; i < 3; ++i) {
        bullet(*this, aim + glm::vec3(static_cast<float>(i), 0, -40), aim);
        seconds(1.5);
    }
    EXPECT_EQ(world.find("SoldierBullet(Clone)"), nullptr) << "the bullets still end on the player";
    EXPECT_EQ(
        sink->count(
            "enemy bullet: no HealthHandler on \"HealthHandler\"; its hit on the player is lost"),
        1u);
}

// At the result menu the handler is put away with the HUD, and once no enemy is left it is
// switched off while the win is on its way: a round or a rocket's burst still in flight lands
// on nothing and is no error.
struct AfterTheFight : GunfireTest, ::testing::WithParamInterface<bool> {};

TEST_P(AfterTheFight, AHitOnASwitchedOffHandlerIsQuietlyLost) {
    world.find("HealthHandler")->setActive(false);
    mission::GameController::isMissionComplete = GetParam();
    frames(1);
    const glm::vec3 aim = kPlayerAt + glm::vec3(0, 1, 0);
    bullet(*this, aim + glm::vec3(0, 0, -40), aim);
    seconds(1.5);
    mission::GameController::isMissionComplete = false;
    EXPECT_EQ(world.find("SoldierBullet(Clone)"), nullptr) << "the bullet still ends on the player";
    EXPECT_EQ(errorLines(), 0u);
}
INSTANTIATE_TEST_SUITE_P(MissionOverOrNoEnemyLeft, AfterTheFight, ::testing::Bool());

TEST_F(GunfireTest, BulletsMarkConcreteTellThePrisonerAndVanish) {
    block("Wall", "Concrete", {10, 1, 0}, {1, 2, 4});
    auto& prisoner = block("Prisoner", "Untagged", {-10, 1, 0}, {1, 2, 1});
    auto& probe = prisoner.addComponent<PrisonerProbe>();
    frames(1);
    bullet(*this, {0, 1, 0}, {10, 1, 0});
    bullet(*this, {0, 1.2f, 0}, {-10, 1.2f, 0});
    frames(10);
    auto* mark = world.find("ImpactConcrete(Clone)");
    ASSERT_NE(mark, nullptr) << "the concrete wall shows where the bullet struck";
    EXPECT_NEAR(mark->transform().position().x, 9.5f, 0.2f);
    EXPECT_EQ(probe.damage, std::vector<float>{10.0f});
    EXPECT_EQ(world.find("SoldierBullet(Clone)"), nullptr);
    seconds(2.5);
    EXPECT_EQ(world.find("ImpactConcrete(Clone)"), nullptr) << "marks are removed after a while";
    EXPECT_FLOAT_EQ(health(), 1.0f);
}

TEST_F(GunfireTest, ABulletThatMeetsNothingIsRemoved) {
    frames(1);
    bullet(*this, {0, 5, 0}, {0, 50, -10});  // up into the sky
    seconds(1);
    EXPECT_NE(world.find("SoldierBullet(Clone)"), nullptr);
    seconds(4);
    EXPECT_EQ(world.find("SoldierBullet(Clone)"), nullptr);
}

TEST_F(GunfireTest, AShotIsAFlashABulletAndASoundFromTheSoldier) {
    auto& s = soldier({0, 0, 10}, [](EnemypetrolAI& a) { a.isStaticEnemy = true; });
    fireFirstShot();
    ASSERT_TRUE(until([&] { return shots() > 0; }, 3));
    frames(1);
    EXPECT_NE(world.find("SoldierMuzzleFlash(Clone)"), nullptr);
    EXPECT_NE(world.find("SoldierBullet(Clone)"), nullptr);
    // Heard from the soldier: a one-shot on his own spatial source, at his position.
    auto fired = audioRecord->playsOf("enemy_fire");
    auto far = audioRecord->playsOf("enemy_fire_far");
    fired.insert(fired.end(), far.begin(), far.end());
    ASSERT_FALSE(fired.empty());
    EXPECT_TRUE(fired.front().oneShot);
    EXPECT_TRUE(fired.front().spatial);
    EXPECT_LT(glm::distance(fired.front().position, s.transform().position()), 0.01f);
    seconds(0.3);
    EXPECT_EQ(world.find("SoldierMuzzleFlash(Clone)"), nullptr) << "the gun removes its flashes";
}

TEST_F(GunfireTest, NoSoundWithTheSoundSwitchOff) {
    prefs->setString(game::ProfileKeys::SoundOn.name, "False");
    soldier({0, 0, 10}, [](EnemypetrolAI& a) { a.isStaticEnemy = true; });
    fireFirstShot();
    ASSERT_TRUE(until([&] { return shots() > 2; }, 4));
    EXPECT_EQ(audioRecord->totalPlays(), 0u);
}

TEST_F(GunfireTest, TheMuzzleScattersOutsideLevel2AndFollowsASceneChange) {
    // Scenes that hold nothing: the soldier and "Player" are kept across the loads. Static: it
    // outlives the world's pointer to it.
    static testsupport::EmptyScenes scenes({"Level1", "Level2", "Level3"});
    world.setSceneSource(&scenes);
    auto& s = soldier({0, 0, 10}, [](EnemypetrolAI& a) { a.isStaticEnemy = true; });
    for (const char* kept : {"Ground", "Stand"}) world.dontDestroyOnLoad(*world.find(kept));
    world.dontDestroyOnLoad(s);
    world.dontDestroyOnLoad(*player);
    fireFirstShot();
    ASSERT_TRUE(until([&] { return gun(s).enabled(); }, 2));
    FiringScript& g = gun(s);
    GameObject& muzzle = *g.bulletFiredPos;
    // How many of `n` aims miss the straight line to the aim point.
    auto scattered = [&](int n) {
        int off = 0;
        for (int i = 0; i < n; ++i) {
            g.lateUpdate();
            const glm::vec3 aim = player->transform().position() + glm::vec3(0, g.aimHeight, 0);
            const glm::vec3 along = muzzle.transform().forward();
            const glm::vec3 to = glm::normalize(aim - muzzle.transform().position());
            if (glm::dot(along, to) < 1 - 1e-5f) ++off;
        }
        return off;
    };
    for (const char* scene : {"Level1", "Level2", "Level3", "Level2"}) {
        ASSERT_TRUE(world.loadSceneNow(scene));
        const bool level2 = std::string(scene) == "Level2";
        // Each aim is off a unit left, down, both or neither.
        if (level2) {
            EXPECT_EQ(scattered(40), 0) << scene;
        } else {
            EXPECT_GT(scattered(40), 10) << scene;
        }
    }
    EXPECT_EQ(errorLines(), 0u) << sink->errors().front();
}

// A shot leaves once per cycle of the firing clip, at its clip's point: 10 % into the sitting
// loop, 2 % into the standing one.
struct ShotPointCase {
    const char* clip;
    float at;
};
struct GunfireShotPoint : GunfireTest, ::testing::WithParamInterface<ShotPointCase> {};

TEST_P(GunfireShotPoint, TheBulletLeavesAtTheClipsPoint) {
    const auto c = GetParam();
    auto& s = soldier({0, 0, 10}, [&](EnemypetrolAI& a) {
        a.isStaticEnemy = true;
        a.fireAnim.name = c.clip;
    });
    fireFirstShot();
    ASSERT_TRUE(until([&] { return gun(s).enabled(); }, 2));
    EXPECT_FLOAT_EQ(gun(s).AnimNormalizedTime, c.at);
    std::vector<float> leftAt;  // the cycle's point at each shot
    size_t seen = shots();
    for (int i = 0; i < 8 * 60 && leftAt.size() < 3; ++i) {
        frames(1);
        if (shots() == seen) continue;
        seen = shots();
        auto* state = anim(s).state(c.clip);
        ASSERT_NE(state, nullptr);
        leftAt.push_back(state->normalizedTime());
    }
    ASSERT_EQ(leftAt.size(), 3u) << "a shot every cycle";
    for (float t : leftAt) {
        EXPECT_GT(t, c.at);
        EXPECT_LT(t, c.at + 0.06f) << "the first frame past the point";
    }
}

INSTANTIATE_TEST_SUITE_P(Clips, GunfireShotPoint,
                         ::testing::Values(ShotPointCase{"SittingFireLoop", 0.1f},
                                           ShotPointCase{"StandingFireLoop", 0.02f}),
                         [](const auto& info) { return std::string(info.param.clip); });

// Enemy bullets leave with a push of 3000 in Level1 and 8000 everywhere else.
TEST(GunfirePush, ThreeThousandInLevel1EightThousandElsewhere) {
    for (const char* scene : {"Level2", "Level5", "Level9", "MainMenu_New", ""})
        EXPECT_EQ(FiringScript::pushFor(scene), 8000.0f) << scene;
    EXPECT_EQ(FiringScript::pushFor("Level1"), 3000.0f);
}

// The gun's bullet leaves as fast as that push makes it.
TEST_F(GunfireTest, TheGunsBulletCarriesTheScenesPush) {
    auto& s = soldier({0, 0, 10}, [](EnemypetrolAI& a) { a.isStaticEnemy = true; });
    fireFirstShot();
    ASSERT_TRUE(until([&] { return gun(s).bulletCloneMade.get() != nullptr; }, 4));
    auto* fired = gun(s).bulletCloneMade.get()->getComponent<platform::Rigidbody>();
    auto& probe = bullet(*this, {50, 1, 50}, {50, 1, 0});  // pushed by pushFor("") by hand
    frames(1);
    const float gunSpeed = glm::length(fired->velocity());
    const float handSpeed = glm::length(probe.getComponent<platform::Rigidbody>()->velocity());
    ASSERT_GT(handSpeed, 0.0f);
    EXPECT_NEAR(gunSpeed / handSpeed, 1.0f, 0.02f);
}

// A round that passes close to the player's ear cracks once, where it came nearest; one that
// passes wide, or any with the sound switch off, is silent.
TEST_F(GunfireTest, ARoundPassingCloseCracksOnceWhereItCameNearest) {
    struct Case {
        float sideways;  // metres beside the ear the round passes
        const char* soundOn;
        size_t cracks;
    };
    auto& ear = world.createObject("Ear", player.get());
    ear.transform().setLocalPosition({0, 1.6f, 0});
    ear.addComponent<platform::AudioListener>();
    const glm::vec3 at = kPlayerAt + glm::vec3(0, 1.6f, 0);
    for (const Case& c : {Case{2, "True", 1}, Case{7, "True", 0}, Case{2, "False", 0}}) {
        prefs->setString(game::ProfileKeys::SoundOn.name, c.soundOn);
        const size_t before = audioRecord->playsOf("bullet_crack").size();
        // Fired past the stand, high enough to meet nothing.
        bullet(*this, at + glm::vec3(c.sideways, 3, -60), at + glm::vec3(c.sideways, 3, 60));
        seconds(2);
        const auto cracks = audioRecord->playsOf("bullet_crack");
        ASSERT_EQ(cracks.size() - before, c.cracks) << c.sideways << " m, " << c.soundOn;
        if (c.cracks) {
            const glm::vec3 p = cracks.back().position;
            EXPECT_NEAR(p.x, at.x + c.sideways, 0.01f);
            EXPECT_NEAR(p.z, at.z, 1.0f) << "at the nearest point of its flight";
        }
    }
}

}  // namespace
}  // namespace enemies::test

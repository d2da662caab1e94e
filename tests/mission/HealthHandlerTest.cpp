// The player's health and armour: hit pacing, the steps by armour and mission, the low-health
// effects, the dog in Level8, and the scripted health decreaser.
#include "MissionFixture.h"

namespace mission::test {
namespace {

using HealthHandlerTest = MissionFixture;

// One enemy bullet, then enough time for the handler to take it and go idle again.
void hitAndWait(MissionFixture& f) {
    f.hit();
    f.seconds(1.1);
}

struct StepCase {
    int armourEquipped;
    const char* scene;
    int armourHits;  // hits the armour absorbs
    int healthHits;  // hits from full health to a lost mission
};

std::ostream& operator<<(std::ostream& os, const StepCase& c) {
    return os << "armour " << c.armourEquipped << " in " << c.scene;
}

class HealthSteps : public MissionFixture, public ::testing::WithParamInterface<StepCase> {};

TEST_P(HealthSteps, ArmourThenHealthRunOutAfterTheirHits) {
    const StepCase& c = GetParam();
    prefs->setInt("ArmourEquipped", c.armourEquipped);
    load(c.scene);
    frames(1);
    EXPECT_EQ(active(gc().ArmourBarFG), c.armourHits > 0);

    for (int i = 0; i < c.armourHits; ++i) {
        hitAndWait(*this);
        EXPECT_FLOAT_EQ(health(), 1.0f) << "armour hit " << i + 1;
        if (i < c.armourHits - 1) {
            EXPECT_GT(armour(), 0.05f);
        }
        EXPECT_EQ(text(handler().armourHealthText), std::to_string(c.armourHits - 1 - i));
    }
    if (c.armourHits > 0) {
        EXPECT_LE(armour(), 0.05f);
    }

    for (int i = 0; i < c.healthHits; ++i) {
        EXPECT_FALSE(GameController::isGameOver) << "before health hit " << i + 1;
        hitAndWait(*this);
        EXPECT_LT(health(), 1.0f);
    }
    EXPECT_TRUE(GameController::isGameOver);
    EXPECT_EQ(GameController::PlayerHealth, 0);
}

INSTANTIATE_TEST_SUITE_P(ByArmourAndMission, HealthSteps,
                         ::testing::Values(StepCase{0, "Level1", 3, 6}, StepCase{1, "Level2", 4, 6},
                                           StepCase{2, "Level5", 5, 8}, StepCase{3, "Level6", 5, 8},
                                           StepCase{4, "Level7", 6, 10},
                                           StepCase{10, "Level9", 0, 10},
                                           StepCase{10, "Level3", 0, 6}));

// What the player hears of hits and of the pause, behind the sound switch: the armour's hit
// at each absorbed hit but the one that empties it, the player's hit at each health hit, and
// the click before the pause and after the resume.
struct MissionSoundCase {
    const char* soundOn;
    bool heard;
};
struct MissionSounds : MissionFixture, ::testing::WithParamInterface<MissionSoundCase> {};

TEST_P(MissionSounds, HitsAndThePauseClickBehindTheSoundSwitch) {
    const auto c = GetParam();
    prefs->setString("SoundOn", c.soundOn);
    prefs->setInt("ArmourEquipped", 0);  // three armour hits
    load("Level1");
    frames(1);
    auto plays = [&](const platform::SoundRef& clip) {
        return clip.empty() ? size_t{0} : audioRecord->playsOf(clip.name).size();
    };
    for (const char* name : {"armour_hit", "hit_flesh", "click"}) {
        platform::AudioClip clip;
        clip.name = name;
        clip.samples.assign(441, 0.1f);
        bank.add(std::move(clip));
    }
    handler().vestGetHit.name = "armour_hit";
    handler().playerGetHit.name = "hit_flesh";
    gc().buttonClick.name = "click";
    std::vector<size_t> vest;
    for (int i = 0; i < 3; ++i) {
        hitAndWait(*this);
        vest.push_back(plays(handler().vestGetHit));
    }
    const size_t n = c.heard ? 1 : 0;
    EXPECT_EQ(vest, (std::vector<size_t>{n, 2 * n, 2 * n})) << "the emptying hit is silent";
    EXPECT_EQ(plays(handler().playerGetHit), 0u);
    hitAndWait(*this);
    EXPECT_EQ(plays(handler().playerGetHit), n);

    const size_t clicks = plays(gc().buttonClick);
    gc().PauseToggle();
    EXPECT_EQ(plays(gc().buttonClick), clicks + n) << "heard before the listener pauses";
    EXPECT_TRUE(audio->paused());
    gc().PauseToggle();
    EXPECT_FALSE(audio->paused());
    EXPECT_EQ(plays(gc().buttonClick), clicks + 2 * n) << "and after it resumes";
}

INSTANTIATE_TEST_SUITE_P(Switch, MissionSounds,
                         ::testing::Values(MissionSoundCase{"True", true},
                                           MissionSoundCase{"False", false},
                                           MissionSoundCase{"true", false}),
                         [](const auto& info) {
                             return std::string(info.param.soundOn) == "True"
                                        ? std::string("On")
                                        : std::string("Off_") + info.param.soundOn;
                         });

TEST_F(HealthHandlerTest, AtMostOneHitASecondAndTheHitLandsAfterAFifth) {
    load("Level1");
    frames(1);
    hit();
    seconds(0.15);
    EXPECT_FLOAT_EQ(health(), 1.0f);
    seconds(0.1);
    EXPECT_NEAR(health(), 1.0f - 0.166f, 1e-5);
    seconds(0.25);
    hit();  // 0.5 s after the first: lost
    seconds(1.0);
    EXPECT_NEAR(health(), 1.0f - 0.166f, 1e-5);
    hit();  // the handler is idle again
    seconds(1.1);
    EXPECT_NEAR(health(), 1.0f - 2 * 0.166f, 1e-5);
}

TEST_F(HealthHandlerTest, ALowBarIsNotLoweredFurtherAndTheAlarmFollowsHealth) {
    load("Level1");
    frames(1);
    auto* alarm = find("LowHealthSound")->getComponent<platform::AudioSource>();
    setHealth(0.56f);
    hitAndWait(*this);  // 0.394
    EXPECT_TRUE(handler().bloodTextureGO->activeSelf());
    EXPECT_FALSE(alarm->enabled());
    EXPECT_TRUE(gc().healthIncreaserBtn->getComponent<platform::Animator>()->enabled())
        << "kit hint below 0.57";
    EXPECT_TRUE(sink->contains("animation chalao!"));
    hitAndWait(*this);  // 0.228
    EXPECT_TRUE(alarm->enabled());

    // Raised above full by a kit, six hits leave about 0.02: not dead, and no lower after that.
    setHealth(1.016f);
    for (int i = 0; i < 8; ++i) hitAndWait(*this);
    EXPECT_NEAR(health(), 0.02f, 1e-4);
    EXPECT_FALSE(GameController::isGameOver);

    prefs->setString("SoundOn", "False");
    hitAndWait(*this);
    EXPECT_FALSE(alarm->enabled()) << "the alarm obeys the sound switch";
}

TEST_F(HealthHandlerTest, WithNoEnemyLeftArmourHitsHaveNoEffect) {
    prefs->setInt("ArmourEquipped", 0);
    layout.enemies = 1;
    load("Level2");
    frames(1);
    auto& h = handler();
    hitAndWait(*this);
    EXPECT_NEAR(armour(), 1.0f - 0.333f, 1e-5);
    world.destroy(*world.findWithTag("EnemyRoot"));
    frames(1);
    EXPECT_FALSE(h.gameObject().activeSelf()) << "the controller switches the handler off";
    h.HitArmour();  // a hit that got through anyway
    EXPECT_NEAR(armour(), 1.0f - 0.333f, 1e-5);
    EXPECT_EQ(h.armourHitsRemaining, 1);
}

TEST_F(HealthHandlerTest, TheDogInLevel8EmptiesArmourFirstThenHealth) {
    prefs->setInt("ArmourEquipped", 1);
    layout.dogPosition = {3, 0, 0};  // the player is at the origin
    load("Level8");
    frames(1);
    hit();
    frames(1);
    EXPECT_FLOAT_EQ(armour(), 0.0f);
    EXPECT_FLOAT_EQ(health(), 1.0f);
    // The bite took the armour: with the dog still there the same hit empties health.
    frames(1);
    EXPECT_FLOAT_EQ(health(), 0.0f);
    EXPECT_TRUE(GameController::isGameOver);

    // Farther off the dog does nothing, and the armour takes the hit as usual.
    layout.dogPosition = {5, 0, 0};
    load("Level8");
    frames(1);
    hitAndWait(*this);
    EXPECT_NEAR(armour(), 0.75f, 1e-5);
    EXPECT_FLOAT_EQ(health(), 1.0f);

    prefs->setInt("ArmourEquipped", 10);
    layout.dogPosition = {3, 0, 0};
    load("Level8");
    frames(1);
    hit();
    frames(2);
    EXPECT_FLOAT_EQ(health(), 0.0f);
    EXPECT_TRUE(GameController::isGameOver);

    // Elsewhere the dog rule does not apply.
    load("Level7");
    frames(1);
    hit();
    frames(2);
    EXPECT_FLOAT_EQ(health(), 1.0f);
}

TEST_F(HealthHandlerTest, DecreaserComesOnAfterTheFirstShot) {
    load("Level1");
    frames(1);
    auto& carrier = world.createObject("Decreasing");
    auto& d = carrier.addComponent<startDecreasingHealth>();
    auto& target = world.createObject("Hazard");
    target.setActive(false);
    d.decreaser = Ref<GameObject>(&target);
    d.timer = 1.5f;
    seconds(3);
    EXPECT_FALSE(target.activeSelf()) << "nothing before the first shot";
    FPSInputController::firstFire = true;
    seconds(1.4);
    EXPECT_FALSE(target.activeSelf());
    seconds(0.2);
    EXPECT_TRUE(target.activeSelf());
    seconds(2.1);
    EXPECT_EQ(find("Decreasing"), nullptr);
    EXPECT_LE(world.scheduledCount(), 2u);
}

}  // namespace
}  // namespace mission::test

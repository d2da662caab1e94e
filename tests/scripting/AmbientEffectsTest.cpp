// Sound gates and ambient effects: only a stored "True" lets a sound or music play, read at
// the moment of playing; the siren follows the first shot; effects stop or go silent with
// the mission; props turn; textures come by name.
#include <gtest/gtest.h>

#include <optional>

#include "platform/render/RenderComponents.h"
#include "platform/render/TextureLibrary.h"
#include "platform/scene/ComponentRegistry.h"
#include "platform/scene/SceneFiles.h"
#include "platform/scene/SceneFolder.h"
#include "scripting/AmbientEffects.h"
#include "scripting/Briefing.h"
#include "scripting/LevelTriggers.h"
#include "scripting/ScriptingComponents.h"
#include "tests/scripting/ScriptingFixture.h"
#include "tests/support/EmptyScenes.h"

namespace scripting::test {
namespace {

// --- The gate table ------------------------------------------------------------------------

struct Stored {
    std::optional<std::string> value;  // nullopt: the key is absent
    // Expected for sound and music alike, since the test stores the same value under both keys.
    bool plays;
};

struct SoundGate : ScriptingFixture, ::testing::WithParamInterface<Stored> {
    // The key is deleted first so that nullopt really means absent, whatever the profile held
    // before.
    void store(std::string_view key) {
        prefs->deleteKey(key);
        if (GetParam().value) prefs->setString(key, *GetParam().value);
    }
};

// Puts the same stored value in front of five different components that start a sound, so that
// each of them is shown to ask the gate.
TEST_P(SoundGate, OnlyTrueLetsSoundAndMusicPlay) {
    const bool plays = GetParam().plays;
    store(game::ProfileKeys::SoundOn);
    store(game::ProfileKeys::MusicOn);
    object("Enemy").setTag(kEnemyRootTag);  // effects sound only while enemies are left
    // Within the batch the flags and timers can be set after addComponent; the components start at
    // endBatch and find them in place.
    world.beginBatch();
    auto& ambience = soundObject("Ambience", "typing");
    ambience.addComponent<AudioChecker>().isSound = true;
    auto& music = soundObject("Music", "music_menu");
    music.addComponent<AudioChecker>().isMusic = true;
    auto& blast = soundObject("Blast", "typing");
    blast.addComponent<EffectSoundController>();
    auto& puff = soundObject("Puff", "typing");
    // Ten seconds keep this object alive past the 1.2 s run, so the reference is still good when
    // its source is checked.
    puff.addComponent<DestroyMe>().destroyTimer = 10;
    auto& siren = soundObject("Siren", "siren");
    siren.addComponent<SirenSound>().siren.name = "siren";
    world.endBatch();
    mission::FPSInputController::firstFire = true;
    // The siren waits a second after the first shot, so a shorter run would find it silent even
    // with the gate open.
    seconds(1.2);
    for (auto* o : {&ambience, &music, &blast, &puff, &siren})
        EXPECT_EQ(sourceOn(*o), plays) << o->name();
    // sourceOn looks only at the end state. The record of plays also catches a sound that started
    // and stopped again while the gate was closed.
    EXPECT_EQ(audioRecord->totalPlays() > 0, plays);
    EXPECT_EQ(errorLines(), 0u);
}

// The whole text has to match: other capitals, a space on either side, an extra letter or "1" all
// leave the sound off.
INSTANTIATE_TEST_SUITE_P(StoredValues, SoundGate,
                         ::testing::Values(Stored{"True", true}, Stored{std::nullopt, false},
                                           Stored{"False", false}, Stored{"true", false},
                                           Stored{"TRUE", false}, Stored{" True", false},
                                           Stored{"True ", false}, Stored{"1", false},
                                           Stored{"", false}, Stored{"Truee", false}));

// The gate is read when the sound would play, not when the scene was built.
TEST_F(ScriptingFixture, GateIsReadAtTheMomentOfPlaying) {
    prefs->setString(game::ProfileKeys::SoundOn, "False");
    auto& siren = soundObject("Siren", "siren");
    siren.addComponent<SirenSound>().siren.name = "siren";
    mission::FPSInputController::firstFire = true;
    // Well past the one-second delay, so the silence comes from the gate and not from the wait.
    // The refusal is not final: the siren must start within 1.1 s of the switch being turned on.
    seconds(2);
    EXPECT_FALSE(sourceOn(siren));
    prefs->setString(game::ProfileKeys::SoundOn, "True");  // switched on from the menu
    seconds(1.1);
    EXPECT_TRUE(sourceOn(siren));
    // Created inactive, so the component first runs at setActive below, after the switch has gone
    // back to "False". A value read when it was built would still have been "True".
    auto& later = soundObject("Later", "typing", false);
    later.addComponent<AudioChecker>().isSound = true;
    prefs->setString(game::ProfileKeys::SoundOn, "False");
    later.setActive(true);
    EXPECT_FALSE(sourceOn(later));
}

// --- Siren, effects and ambience -------------------------------------------------------------

TEST_F(ScriptingFixture, SirenStartsASecondAfterTheFirstShotForTwoClipLengths) {
    auto& siren = soundObject("Siren", "siren");
    siren.addComponent<SirenSound>().siren.name = "siren";
    // Goes empty when the object is destroyed. After that the plain reference `siren` must not be
    // used, so the last checks go through ref and the recorded plays.
    Ref<GameObject> ref(&siren);
    seconds(10);
    EXPECT_FALSE(sourceOn(siren)) << "no shot, no siren";
    mission::FPSInputController::firstFire = true;
    seconds(0.9);
    EXPECT_FALSE(sourceOn(siren));
    seconds(0.2);
    EXPECT_TRUE(sourceOn(siren));
    EXPECT_EQ(playsOf("siren"), 1u);
    // The siren starts 1 s after the shot and lasts 2 x 2.5 = 5 s, so it ends at about 6 s. This
    // point is 0.9 + 0.2 + 4.8 = 5.9 s, just before; the next step reaches 6.2 s, just after.
    seconds(4.8);  // 2 x 2.5 s from the start
    EXPECT_TRUE(ref);
    seconds(0.3);
    EXPECT_FALSE(ref);
    EXPECT_EQ(playsOf("siren"), 1u);
}

TEST_F(ScriptingFixture, ExplosionAfterTheLastEnemyOrWhileStoppedIsSilent) {
    // Builds an explosion while inactive, then activates it and reports at once whether it sounds.
    // The decision is made on activation, so each call tests the flags as they stand at that
    // moment.
    auto spawn = [&] {
        auto& o = soundObject("Explosion", "typing", false);
        o.addComponent<EffectSoundController>();
        o.setActive(true);
        return sourceOn(o);
    };
    auto& enemy = object("Enemy");
    enemy.setTag(kEnemyRootTag);
    EXPECT_TRUE(spawn());
    mission::GameController::isPause = true;
    EXPECT_FALSE(spawn());
    // Each flag is cleared before the next is set, so every silent explosion has a single cause.
    // By the last spawn all flags are off and only the missing enemy is left to explain it.
    mission::GameController::isPause = false;
    mission::GameController::isMissionComplete = true;
    EXPECT_FALSE(spawn());
    mission::GameController::isMissionComplete = false;
    world.destroy(enemy);
    frames(1);
    EXPECT_FALSE(spawn()) << "no enemy left";
}

TEST_F(ScriptingFixture, AmbienceEasesTowardAFifthAfterTheShot) {
    auto& amb = soundObject("Wind", "typing");
    auto& src = *amb.getComponent<platform::AudioSource>();
    src.volume = 1;
    // Follows the component and not its object: the component removes itself when the easing is
    // done, while the object and its source stay.
    Ref<DecreaseMySound> ref(&amb.addComponent<DecreaseMySound>());
    seconds(2);
    EXPECT_EQ(src.volume, 1.0f);
    mission::FPSInputController::firstFire = true;
    seconds(1);
    // dv/dt = (0.2 - v): after 1 s, v = 0.2 + 0.8 e^-1.
    EXPECT_NEAR(src.volume, 0.2f + 0.8f * std::exp(-1.0f), 0.01f);
    // Now 5.1 s after the shot. By the formula above about 0.8 e^-5 = 0.005 is still missing from
    // 0.2, so the volume ends slightly above a fifth and is left there. The exact comparison below
    // works because nothing writes it any more.
    seconds(4.1);
    EXPECT_FALSE(ref);
    const float held = src.volume;
    seconds(2);
    EXPECT_EQ(src.volume, held);
}

TEST_F(ScriptingFixture, MenuMusicPlaysInTheMenusAndGoesDormantElsewhere) {
    testsupport::EmptyScenes scenes({"Store", "Level1", "MainMenu 1"});
    world.setSceneSource(&scenes);
    ASSERT_TRUE(world.loadSceneNow("Store"));
    auto& music = soundObject("BGMusic", "music_menu", false);
    music.addComponent<BGMusicLevel1n2>();
    // Left paused on purpose, to show that activating the music resumes the whole audio output.
    audio->setPaused(true);
    music.setActive(true);
    EXPECT_FALSE(audio->paused());
    EXPECT_TRUE(sourceOn(music));
    Ref<GameObject> ref(&music);
    frames(2);
    EXPECT_TRUE(sink->contains("idhr"));
    ASSERT_TRUE(world.loadSceneNow("Level1"));
    frames(2);
    ASSERT_TRUE(ref) << "it survives the load";
    EXPECT_FALSE(music.activeSelf());
    ASSERT_TRUE(world.loadSceneNow("MainMenu 1"));
    frames(2);
    EXPECT_FALSE(music.activeSelf()) << "a dormant object does not wake itself";
    // The scene list is a local and goes before the fixture's world does, so the world is shut
    // down while its source still exists.
    world.shutdown();
}

// --- Timed chains ----------------------------------------------------------------------------

// Template copies come from a folder in memory holding one small effect.
struct Effects : ScriptingFixture {
    // Declared before templates, so it is destroyed after them. The component types are registered
    // in it first so that "DestroyMe" in the JSON can be resolved.
    platform::ComponentRegistry registry;
    std::unique_ptr<platform::Templates> templates;
    Effects() {
        registerScriptingComponents(registry);
        auto folder = std::make_shared<platform::MemoryFolder>();
        folder->put(
            "templates/Puff.json",
            R"({"objects": [{"name": "Puff", "components": {"DestroyMe": {"destroyTimer": 0.5}}}]})");
        folder->put(
            "templates/Bolt.json",
            R"({"objects": [{"name": "Bolt", "components": {"DestroyMe": {"destroyTimer": 0.5}}}]})");
        templates = std::make_unique<platform::Templates>(folder, registry);
        world.setService(templates.get());
    }
    // Counts top-level objects with exactly this name, which for a template copy ends in
    // "(Clone)". Those already marked for destruction are left out, so a copy stops counting as
    // soon as its timer runs out.
    size_t count(const char* name) const {
        size_t n = 0;
        for (auto* r : world.roots())
            if (r->name() == name && !r->destroyRequested()) ++n;
        return n;
    }
};

TEST_F(Effects, HideOutEffectsAtAFixedPeriodUntilTheMissionStops) {
    auto& a = object("SpotA");
    a.transform().setPosition({1, 0, 0});
    auto& b = object("SpotB");
    b.transform().setPosition({2, 0, 0});
    auto& e = object("HideOut").addComponent<PlayerHideOutEffects>();
    e.AllEffects = {{"Puff"}};
    e.effectPositions = {Ref<GameObject>(&a), Ref<GameObject>(&b)};
    // Equal bounds take the randomness out of the interval: copies come at 1 s and 2 s. At 2.05 s
    // the first, gone at 1.5 s, no longer counts, so one is left.
    e.minTimeInterval = e.maxTimeInterval = 1;
    seconds(0.95);
    EXPECT_EQ(count("Puff(Clone)"), 0u);
    seconds(0.1);
    EXPECT_EQ(count("Puff(Clone)"), 1u);
    auto* puff = world.find("Puff(Clone)");
    ASSERT_NE(puff, nullptr);
    const float x = puff->transform().position().x;
    EXPECT_TRUE(x == 1.0f || x == 2.0f);
    seconds(1);
    EXPECT_EQ(count("Puff(Clone)"), 1u) << "one a second, each gone after 0.5 s";
    mission::GameController::isGameOver = true;
    seconds(5);
    EXPECT_EQ(count("Puff(Clone)"), 0u);
    // Clearing the flag must not bring the effects back: the chain ended when it met the stopped
    // mission and nothing starts it again.
    mission::GameController::isGameOver = false;
    seconds(5);
    EXPECT_EQ(count("Puff(Clone)"), 0u) << "the chain ended for the rest of the mission";
    EXPECT_EQ(errorLines(), 0u);
}

TEST_F(Effects, ThunderFirstAfterSevenSecondsThenEveryRepeatEvenWhenOver) {
    auto& p = object("Sky");
    auto& t = object("Storm").addComponent<ThunderingEffects>();
    t.thunderPrefabSmall = {"Bolt"};
    t.thunderPrefabBig = {"Puff"};
    t.thunderPos = {Ref<GameObject>(&p)};
    t.repeatAfter = 3;
    // Set before the first strike; unlike the hide-out effects, the storm does not stop with the
    // mission.
    mission::GameController::isMissionComplete = true;
    seconds(6.9);
    EXPECT_EQ(count("Bolt(Clone)") + count("Puff(Clone)"), 0u);
    size_t strikes = 0;
    // Runs 720 frames, from 6.9 s to 18.9 s, which takes in the strikes at 7, 10, 13 and 16 s and
    // stops short of 19 s. A strike is seen as a rise in the sum of both kinds, since either may
    // be chosen. This works because a copy lives 0.5 s and is gone long before the next.
    for (int i = 0; i < 12 * 60; ++i) {
        const size_t n = count("Bolt(Clone)") + count("Puff(Clone)");
        frames(1);
        if (count("Bolt(Clone)") + count("Puff(Clone)") > n) ++strikes;
    }
    EXPECT_EQ(strikes, 4u) << "at 7, 10, 13 and 16 s";
}

TEST_F(ScriptingFixture, PropsTurnAsTheyShould) {
    auto& tyre = object("Tyre");
    tyre.addComponent<RotateTyres>().rotationDirection = {90, 0, 0};
    auto& wheel = object("Wheel");
    wheel.addComponent<TyreRotator>();
    auto& round = object("Round");
    round.addComponent<rotatebullet>();
    auto& drone = object("Drone");
    drone.addComponent<RotateMe>();
    frames(30);
    // 30 frames are half a second, and 90 degrees a second gives 45. The drone covers 1.5 units in
    // the same time, that is 3 a second along x.
    EXPECT_NEAR(glm::degrees(glm::angle(tyre.transform().localRotation())), 45, 1);
    EXPECT_NEAR(drone.transform().position().x, 1.5f, 0.2f);
    const glm::quat wheelBefore = wheel.transform().localRotation();
    mission::FPSInputController::firstFire = true;
    const glm::quat tyreAtShot = tyre.transform().localRotation();
    frames(1);
    EXPECT_EQ(tyre.transform().localRotation(), tyreAtShot) << "the tyres stop at the first shot";
    // 50 degrees a frame, whatever the frame time.
    EXPECT_NEAR(
        glm::degrees(glm::angle(glm::inverse(wheelBefore) * wheel.transform().localRotation())), 50,
        0.5);
    (void)round;
}

TEST_F(ScriptingFixture, TextureByNameOrNone) {
    platform::TextureLibrary lib;
    lib.add("camo", platform::Bitmap(4, 4));
    world.setService(&lib);
    for (auto [name, expected] : {std::pair{"camo", "camo"}, {"no_such_texture", ""}, {"", ""}}) {
        world.beginBatch();
        auto& o = object("Crate");
        auto& r = o.addComponent<platform::MeshRenderer>();
        // Starts with a name that is never expected, so the unknown texture is shown to clear the
        // old one and not to leave it standing.
        r.texture.name = "old";
        auto& l = o.addComponent<LoadFromResouces>();
        l.nameOfTexture = name;
        world.endBatch();
        EXPECT_EQ(r.texture.name, expected) << name;
        EXPECT_EQ(l.texture().name, expected);
    }
    // The library is a local, and the world holds a pointer to it as a service, so the world is
    // shut down before it goes out of scope.
    world.shutdown();
}

}  // namespace
}  // namespace scripting::test

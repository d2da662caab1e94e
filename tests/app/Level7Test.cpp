// The command centre end to end, headless: the bot wins it from a fresh profile and is paid
// for all thirteen (the waves and both helicopters included), a careless shot loses it, the
// commander who reaches his helicopter gets away and loses it through the helicopter camera,
// and a fuel drum by the pad brings the helicopter down.
#include <gtest/gtest.h>

#include "GameRun.h"
#include "app/Autoplay.h"
#include "combat/ObjectHit.h"
#include "enemies/EnemyHeliAI.h"
#include "enemies/FiringScript.h"
#include "game/ProfileKeys.h"
#include "mission/GameController.h"
#include "platform/audio/Audio.h"
#include "platform/input/Input.h"
#include "platform/ui/RectTransform.h"

namespace app::test {
namespace {

constexpr int K = 13;

// Past the intro, into the mission, with the tutorial done before.
void enterMission(GameRun& run) {
    run.prefs->setString(game::ProfileKeys::FirstTime, "False");
    ASSERT_TRUE(run.world().loadSceneNow("Level7"));
    run.skipIntro();
}

TEST(Level7, TheBotWinsFromAFreshProfileAndIsPaidForAllThirteen) {
    SceneDir scenes("MissionSelection\nLevel7\n");
    GameRun run(scenes.dir);
    ASSERT_TRUE(run.world().loadSceneNow("Level7"));
    Autoplay bot(run.world());
    bot.oneMission = true;
    ASSERT_TRUE(run.runUntil([&] { return run.world().quitRequested(); }, 240))
        << "the mission did not end";
    EXPECT_TRUE(mission::GameController::isMissionComplete);
    EXPECT_EQ(run.prefs->getString(game::ProfileKeys::levelClear(7)), "true");
    EXPECT_EQ(run.prefs->getInt(game::ProfileKeys::TotalCash), K * 30 + 300);
    EXPECT_EQ(run.sink->errors(), std::vector<std::string>{});
}

TEST(Level7, OneCarelessShotAndNothingAfterItLosesTheMission) {
    GameRun run;
    enterMission(run);
    run.fireOnce();
    EXPECT_TRUE(run.runUntil([&] { return run.button("RETRY") != nullptr; }, 120))
        << "the camp never won";
    EXPECT_TRUE(mission::GameController::isGameOver);
    EXPECT_NE(run.prefs->getString(game::ProfileKeys::levelClear(7)), "true");
    EXPECT_EQ(run.prefs->getInt(game::ProfileKeys::TotalCash), 0) << "no kills, no coins";
    EXPECT_EQ(run.sink->errors(), std::vector<std::string>{});
}

// A sniper nobody can hurt watches the commander run for it: he boards, it climbs, turns to
// its marker and flies off, and at its escape point the mission is lost on the helicopter's
// camera, the rifle put away.
TEST(Level7, TheCommanderWhoReachesHisHelicopterGetsAway) {
    GameRun run;
    enterMission(run);
    platform::World& w = run.world();
    auto disarm = [&] {
        for (auto* gun : w.findObjectsOfType<enemies::FiringScript>()) w.destroy(*gun);
        if (auto* g = w.findObjectOfType<enemies::EnemyHeliAI>()) {
            w.destroy(*g);
            if (auto* hd = w.find("HealthDecreaser")) hd->setActive(false);
        }
    };
    disarm();
    platform::Ref<platform::GameObject> commander(w.find("Commander"));
    ASSERT_TRUE(commander);
    run.fireOnce();
    ASSERT_TRUE(run.runUntil(
        [&] {
            disarm();
            return commander && !commander->activeSelf();
        },
        60))
        << "he never boarded";
    const int enemies = static_cast<int>(w.countWithTag("EnemyRoot"));
    EXPECT_GE(enemies, 1) << "the helicopter is still an enemy to bring down";
    ASSERT_TRUE(run.runUntil([&] { return mission::GameController::isGameOver; }, 90))
        << "the helicopter never got away";
    EXPECT_TRUE(mission::GameController::isMissionFailedUnKilled);
    EXPECT_FALSE(mission::GameController::isMissionComplete);
    run.runUntil([] { return false; }, 1);
    auto* camera = w.find("HeliCamera");
    ASSERT_NE(camera, nullptr);
    EXPECT_TRUE(camera->activeSelf()) << "the failure is shown on the helicopter";
    // Shown from there, heard from there: the helicopter camera is the listener.
    auto* audio = w.service<platform::Audio>();
    ASSERT_NE(audio, nullptr);
    EXPECT_LT(glm::distance(audio->listenerPose().position, camera->transform().position()), 0.01f);
    auto* gun = w.find("M24_Gun");
    EXPECT_TRUE(!gun || !gun->activeSelf()) << "the rifle is put away";
    EXPECT_TRUE(run.runUntil([&] { return run.button("RETRY") != nullptr; }, 10));
}

// In this mission a drum's blast brings down the helicopter parked within 15 m of it, though
// it stands beyond the blast's own killing range; the wreck counts as a kill.
TEST(Level7, AFuelDrumByThePadBringsDownTheHelicopter) {
    GameRun run;
    enterMission(run);
    platform::World& w = run.world();
    auto* drum = w.find("FuelDrumA");
    auto* heli = w.find("EscapeHeli");
    ASSERT_TRUE(drum && heli);
    auto* barrel = drum->getComponent<combat::ObjectHit>();
    ASSERT_NE(barrel, nullptr);
    const float d = glm::distance(drum->transform().position(), heli->transform().position());
    EXPECT_LT(d, combat::ObjectHit::kHelicopterRange);
    EXPECT_GE(d, barrel->ExplosionRange) << "the helicopter rule, not the blast, downs it";
    barrel->BarrelHit();
    run.runUntil([] { return false; }, 0.1);
    EXPECT_EQ(w.find("EscapeHeli"), nullptr);
    EXPECT_NE(w.find("TransportHeliWreck(Clone)"), nullptr);
    auto* gc = mission::GameController::Instance.get();
    ASSERT_NE(gc, nullptr);
    const int before = gc->enemyKilled;
    run.runUntil([] { return false; }, 5);
    EXPECT_EQ(gc->enemyKilled, before + 1) << "the wreck counts the kill";
}

}  // namespace
}  // namespace app::test

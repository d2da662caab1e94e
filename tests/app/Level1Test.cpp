// The first mission end to end, on the engine the game runs on (headless): the bot wins it
// from a fresh profile and leaves by the button a player would press, and a careless player
// who fires once and then does nothing loses it.
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <memory>

#include <unistd.h>

#include "GameRun.h"
#include "app/Autoplay.h"
#include "game/ProfileKeys.h"
#include "mission/GameController.h"
#include "platform/audio/Audio.h"
#include "platform/input/Input.h"
#include "platform/prefs/Prefs.h"
#include "platform/ui/Graphics.h"
#include "platform/ui/RectTransform.h"
#include "platform/ui/Selectables.h"

namespace app::test {
namespace {

TEST(Level1, TheBotWinsFromAFreshProfileAndLeavesForTheMenu) {
    SceneDir scenes("MissionSelection\nLevel1\n");
    GameRun run(scenes.dir);
    ASSERT_TRUE(run.world().loadSceneNow("Level1"));
    Autoplay bot(run.world());
    // Level1 is the last mission of the list here, so the success menu's way on is MENU.
    ASSERT_TRUE(
        run.runUntil([&] { return run.world().activeSceneName() == "MissionSelection"; }, 240))
        << "still in " << run.world().activeSceneName();

    EXPECT_EQ(run.prefs->getString(game::ProfileKeys::levelClear(1)), "true");
    EXPECT_TRUE(run.prefs->hasKey(game::ProfileKeys::FirstTime)) << "the tutorial was done";
    EXPECT_EQ(run.prefs->getInt(game::ProfileKeys::TotalCash), 5 * 30 + 300)
        << "paid once, for five kills";
    const int bullets = run.prefs->getInt(game::ProfileKeys::TotalBullets);
    EXPECT_EQ(20 - bullets, bot.shotsFired()) << "every shot spends one from the mission's 20";
    EXPECT_GE(bot.shotsFired(), 5);
    EXPECT_EQ(run.sink->errors(), std::vector<std::string>{});
    EXPECT_TRUE(run.world().quitRequested()) << "no mission left to play: the run ends";
}

// What the player hears comes from where he is: after the bullet camera hands back, the
// listener is the player's own camera again, not one left behind at the kill.
TEST(Level1, TheListenerIsThePlayersAgainAfterTheBulletCamera) {
    GameRun run;
    ASSERT_TRUE(run.world().loadSceneNow("Level1"));
    Autoplay bot(run.world());
    auto* audio = run.world().service<platform::Audio>();
    ASSERT_NE(audio, nullptr);
    ASSERT_TRUE(run.runUntil([&] { return run.sink->contains("camera Restore"); }, 200));
    run.runUntil([] { return false; }, 3);  // the camera lingers a moment after the hand-back
    auto* ear = run.world().find("FPSCamera");
    ASSERT_NE(ear, nullptr);
    const auto pose = audio->listenerPose();
    EXPECT_LT(glm::distance(pose.position, ear->transform().position()), 0.01f)
        << "heard from " << pose.position.x << ", " << pose.position.y << ", " << pose.position.z
        << " instead of " << ear->transform().position().x << ", " << ear->transform().position().y
        << ", " << ear->transform().position().z;
}

TEST(Level1, WithAMissionAfterItTheBotPressesNext) {
    SceneDir scenes("MissionSelection\nLevel1\nLevel2\n");
    {
        GameRun run(scenes.dir);
        run.prefs->setString(game::ProfileKeys::FirstTime, "False");  // tutorial done before
        ASSERT_TRUE(run.world().loadSceneNow("Level1"));
        Autoplay bot(run.world());
        EXPECT_TRUE(run.runUntil([&] { return run.world().activeSceneName() == "Level2"; }, 240))
            << "still in " << run.world().activeSceneName();
        EXPECT_TRUE(run.sink->contains("autoplay: pressed NEXT"));
        EXPECT_FALSE(run.world().quitRequested());
        EXPECT_EQ(run.prefs->getString(game::ProfileKeys::levelClear(1)), "true");
        EXPECT_EQ(run.sink->errors(), std::vector<std::string>{});
    }
}

TEST(Level1, OneCarelessShotAndNothingAfterItLosesTheMission) {
    GameRun run;
    run.prefs->setString(game::ProfileKeys::FirstTime, "False");
    ASSERT_TRUE(run.world().loadSceneNow("Level1"));
    auto& input = *run.world().service<platform::Input>();
    run.runUntil([] { return false; }, 1);
    auto* skip = run.button("SKIP");
    ASSERT_NE(skip, nullptr);
    input.click(skip->getComponent<platform::RectTransform>()->screenRect().center());
    run.runUntil([] { return false; }, 1);
    // A shot at the sky wakes the camp; then the player looks on.
    input.pressButton("Fire1");
    run.runUntil([] { return false; }, 0.2);
    input.releaseButton("Fire1");
    EXPECT_TRUE(run.runUntil([&] { return run.button("RETRY") != nullptr; }, 120))
        << "the guards never won";
    EXPECT_TRUE(mission::GameController::isGameOver);
    EXPECT_NE(run.prefs->getString(game::ProfileKeys::levelClear(1)), "true");
    EXPECT_EQ(run.prefs->getInt(game::ProfileKeys::TotalCash), 0) << "no kills, no coins";
    EXPECT_EQ(run.sink->errors(), std::vector<std::string>{});
}

}  // namespace
}  // namespace app::test

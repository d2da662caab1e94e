// The prisoner rescue end to end, headless on the game's own scene files: the bot clears the
// border post, shoots the lock, the prisoner walks out under his camera and the way on from
// the last mission is mission selection; one careless shot loses it; and a player who never
// fires loses it when the captors' transport reaches the cell block.
#include <gtest/gtest.h>

#include <memory>

#include "GameRun.h"
#include "app/Autoplay.h"
#include "enemies/PrisonerAI.h"
#include "game/ProfileKeys.h"
#include "mission/GameController.h"
#include "platform/input/Input.h"
#include "platform/ui/RectTransform.h"
#include "platform/ui/Selectables.h"

namespace app::test {
namespace {

constexpr int kEnemies = 14;  // the scene's K: eight at start and two waves of three

void enterMission(GameRun& run) {
    run.prefs->setString(game::ProfileKeys::FirstTime, "False");
    ASSERT_TRUE(run.world().loadSceneNow("Level9"));
    run.skipIntro();
}

TEST(Level9, TheBotFreesThePrisonerAndTheWayOnIsMissionSelection) {
    GameRun run;
    ASSERT_TRUE(run.world().loadSceneNow("Level9"));
    auto bot = std::make_unique<Autoplay>(run.world());
    ASSERT_TRUE(run.runUntil([&] { return run.button("NEXT") != nullptr; }, 240))
        << "no success menu";
    bot.reset();  // from here on the test is the player

    EXPECT_TRUE(run.sink->contains("lock hit")) << "the bot shot the lock";
    EXPECT_TRUE(enemies::PrisonerAI::lockBroken);
    auto* camera = run.world().find("PrisonerCamera");
    ASSERT_NE(camera, nullptr);
    EXPECT_TRUE(camera->activeSelf()) << "the prisoner camera shows him walking out";
    EXPECT_EQ(run.prefs->getString(game::ProfileKeys::levelClear(9)), "true");
    EXPECT_EQ(run.prefs->getInt(game::ProfileKeys::TotalCash), kEnemies * 30 + 300)
        << "paid once, for every kill, the last ones counted before the lock won it";
    EXPECT_EQ(run.sink->errors(), std::vector<std::string>{});

    // He walks out of the cell to the rescue point.
    auto* prisoner = run.world().find("Prisoner");
    auto* out = run.world().find("RescuePoint");
    ASSERT_TRUE(prisoner && out);
    EXPECT_TRUE(run.runUntil(
        [&] {
            return glm::distance(prisoner->transform().position(), out->transform().position()) <
                   1.0f;
        },
        20))
        << "still at " << prisoner->transform().position().x << ", "
        << prisoner->transform().position().z;

    // Nothing follows the last mission: its NEXT goes back to mission selection.
    auto* next = run.button("NEXT");
    ASSERT_NE(next, nullptr);
    run.world().service<platform::Input>()->click(
        next->getComponent<platform::RectTransform>()->screenRect().center());
    EXPECT_TRUE(
        run.runUntil([&] { return run.world().activeSceneName() == "MissionSelection"; }, 30))
        << "still in " << run.world().activeSceneName();
    EXPECT_EQ(run.sink->errors(), std::vector<std::string>{});
}

TEST(Level9, OneCarelessShotAndNothingAfterItLosesTheMission) {
    GameRun run;
    enterMission(run);
    run.fireOnce();
    EXPECT_TRUE(run.runUntil([&] { return run.button("RETRY") != nullptr; }, 150))
        << "the post never won";
    EXPECT_TRUE(mission::GameController::isGameOver);
    EXPECT_FALSE(run.sink->contains("watched mover reached its goal")) << "lost to their fire";
    EXPECT_NE(run.prefs->getString(game::ProfileKeys::levelClear(9)), "true");
    EXPECT_EQ(run.sink->errors(), std::vector<std::string>{});
}

// Nothing alarms the post without a shot, so a player who only watches sees the transport
// drive up and take the prisoner: lost, about three minutes in.
TEST(Level9, TheTransportReachingTheCellBlockLosesTheMission) {
    GameRun run;
    enterMission(run);
    EXPECT_FALSE(run.runUntil([&] { return mission::GameController::isGameOver; }, 150))
        << "lost before the transport could have arrived";
    EXPECT_TRUE(run.runUntil([&] { return run.button("RETRY") != nullptr; }, 60));
    EXPECT_TRUE(run.sink->contains("watched mover reached its goal"));
    EXPECT_NE(run.prefs->getString(game::ProfileKeys::levelClear(9)), "true");
    EXPECT_EQ(run.sink->errors(), std::vector<std::string>{});
}

}  // namespace
}  // namespace app::test

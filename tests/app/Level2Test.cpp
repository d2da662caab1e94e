// The convoy mission end to end, on the engine the game runs on (headless): the bot wins it
// from a fresh profile and is paid for all six men; one careless shot halts the convoy and
// the checkpoint's gunner then wins; and a convoy left alone reaches the valley's exit with
// its escorts still beside the trucks, which loses the mission.
#include <gtest/gtest.h>

#include <glm/glm.hpp>

#include <algorithm>

#include "GameRun.h"
#include "app/Autoplay.h"
#include "enemies/WaypointMover.h"
#include "game/ProfileKeys.h"
#include "mission/GameController.h"
#include "platform/input/Input.h"
#include "platform/prefs/Prefs.h"
#include "platform/ui/RectTransform.h"
#include "platform/ui/Selectables.h"

namespace app::test {
namespace {

constexpr int kK = 6;  // the four escorts and the two gunners

// Loaded and past the intro: the player is in the mission.
void enterMission(GameRun& run) {
    ASSERT_TRUE(run.world().loadSceneNow("Level2"));
    run.skipIntro();
    ASSERT_NE(run.world().find("Truck1"), nullptr) << "the convoy comes on with the mission";
    EXPECT_EQ(run.world().find("Parked/WaitingTruck1"), nullptr) << "the intro's stand-in stays";
    EXPECT_EQ(run.world().find("WaitingEscortA"), nullptr) << "the intro's stand-in stays";
}

TEST(Level2, TheBotWinsFromAFreshProfileAndIsPaidForAllSix) {
    // As the game starts: a Level1 left before its first kill (an earlier test) would hand
    // this mission's first hits the bullet camera too.
    mission::GameController::firstLevelActionCameraFirstEnemy = false;
    GameRun run;
    ASSERT_TRUE(run.world().loadSceneNow("Level2"));
    Autoplay bot(run.world());
    bot.oneMission = true;
    ASSERT_TRUE(run.runUntil([&] { return run.world().quitRequested(); }, 240)) << "no result menu";
    EXPECT_TRUE(mission::GameController::isMissionComplete);
    EXPECT_EQ(run.prefs->getString(game::ProfileKeys::levelClear(2)), "true");
    EXPECT_EQ(run.prefs->getInt(game::ProfileKeys::TotalCash), kK * 30 + 300);
    EXPECT_EQ(26 - run.prefs->getInt(game::ProfileKeys::TotalBullets), bot.shotsFired())
        << "the mission's minimum of 26 rounds, one spent a shot";
    const auto& lines = run.sink->lines();
    EXPECT_EQ(
        std::count_if(lines.begin(), lines.end(),
                      [](const auto& l) { return l.text.rfind("Distance from target", 0) == 0; }),
        1)
        << "the bullet camera follows the shot at the last man only";
    EXPECT_EQ(run.sink->errors(), std::vector<std::string>{});
}

TEST(Level2, OneCarelessShotHaltsTheConvoyAndTheGunnersWin) {
    GameRun run;
    enterMission(run);
    run.fireOnce();
    run.runUntil([] { return false; }, 2);
    for (const char* name : {"military_jeep_yellow", "Truck1", "Truck2", "Truck3"}) {
        auto* vehicle = run.world().find(name);
        ASSERT_NE(vehicle, nullptr) << name;
        EXPECT_EQ(vehicle->getComponent<enemies::WaypointMover>(), nullptr)
            << name << " still has its route 2 s after the first shot";
    }
    EXPECT_EQ(run.world().find("DrivingSoldier"), nullptr) << "the driver goes with the stop";
    EXPECT_TRUE(run.runUntil([&] { return run.button("RETRY") != nullptr; }, 120))
        << "the gunners never won";
    EXPECT_TRUE(mission::GameController::isGameOver);
    EXPECT_EQ(run.prefs->getInt(game::ProfileKeys::TotalCash), 0) << "no kills, no coins";
    EXPECT_EQ(run.sink->errors(), std::vector<std::string>{});
}

TEST(Level2, AConvoyLeftAloneReachesTheExitWithItsEscortsAndTheMissionIsLost) {
    GameRun run;
    enterMission(run);
    auto* truck = run.world().find("Truck1");
    auto* escort = run.world().find("EscortA");
    auto* exit = run.world().find("ValleyExit");
    ASSERT_TRUE(truck && escort && exit);
    const float beside = escort->transform().position().x - truck->transform().position().x;
    // Half-way, the escort still marches beside his truck.
    run.runUntil([] { return false; }, 45);
    EXPECT_FALSE(mission::GameController::isGameOver);
    EXPECT_NEAR(escort->transform().position().x - truck->transform().position().x, beside, 4.0f);
    EXPECT_TRUE(run.runUntil([] { return mission::GameController::isGameOver; }, 60))
        << "the lead truck never reached the exit";
    EXPECT_LE(glm::distance(truck->transform().position(), exit->transform().position()), 3.5f);
    EXPECT_GE(run.world().time().time, 80.0) << "about 90 s to the exit";
    EXPECT_TRUE(run.runUntil([&] { return run.button("RETRY") != nullptr; }, 10));
    EXPECT_EQ(run.sink->errors(), std::vector<std::string>{});
}

}  // namespace
}  // namespace app::test

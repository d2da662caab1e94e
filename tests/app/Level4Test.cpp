// The cadets' mission end to end, headless on the real scene: the bot wins it from a fresh
// profile (topped up to the mission's 41 rounds, the banners shown) and is paid for all nine;
// before any shot the base goes about its morning (the instructor speaks at his mark, the man
// from the barracks is handed to his patrol at the end of his route, the jeep parks at its
// third waypoint, the patrol jeep drives its round) and one careless shot stops the convoy and
// loses the mission.
#include <gtest/gtest.h>

#include <glm/glm.hpp>

#include "GameRun.h"
#include "app/Autoplay.h"
#include "enemies/ActivateAI.h"
#include "enemies/EnemypetrolAI.h"
#include "enemies/LeaderAddressing.h"
#include "enemies/WaypointMover.h"
#include "game/ProfileKeys.h"
#include "mission/GameController.h"
#include "platform/input/Input.h"
#include "platform/ui/RectTransform.h"

namespace app::test {
namespace {

using platform::GameObject;

constexpr int K = 9;

TEST(Level4, TheBotWinsFromAFreshProfileToppedUpToTheMissionsRounds) {
    GameRun run;
    run.prefs->setInt(game::ProfileKeys::GunEquipped, 0);
    run.prefs->setInt(game::ProfileKeys::TotalBullets, 5);
    ASSERT_TRUE(run.world().loadSceneNow("Level4"));
    Autoplay bot(run.world());
    bot.oneMission = true;
    // The rifle tops the reserve up as the mission starts, and says so.
    ASSERT_TRUE(run.runUntil([&] { return run.world().find("Player") != nullptr; }, 30));
    run.runUntil([] { return false; }, 0.2);
    EXPECT_NE(run.world().find("RewardBanners/Star"), nullptr);
    EXPECT_NE(run.world().find("RewardBanners/RewardedText"), nullptr);
    EXPECT_EQ(run.prefs->getInt(game::ProfileKeys::TotalBullets) + bot.shotsFired(), 41);

    ASSERT_TRUE(run.runUntil([&] { return mission::GameController::isMissionComplete; }, 240))
        << "the mission was not won";
    ASSERT_TRUE(run.runUntil([&] { return run.world().quitRequested(); }, 30));
    EXPECT_EQ(run.prefs->getString(game::ProfileKeys::levelClear(4)), "true");
    EXPECT_EQ(run.prefs->getInt(game::ProfileKeys::TotalCash), K * 30 + 300);
    EXPECT_EQ(41 - run.prefs->getInt(game::ProfileKeys::TotalBullets), bot.shotsFired())
        << "every shot spends one of the mission's 41";
    EXPECT_EQ(run.world().find("RewardBanners/Star"), nullptr) << "the banners go after 3 s";
    EXPECT_EQ(run.sink->errors(), std::vector<std::string>{});
}

TEST(Level4, TheBaseGoesAboutItsMorningUntilOneCarelessShotLosesIt) {
    GameRun run;
    ASSERT_TRUE(run.world().loadSceneNow("Level4"));
    auto& world = run.world();
    auto& input = *world.service<platform::Input>();
    run.runUntil([] { return false; }, 1);
    auto* skip = run.button("SKIP");
    ASSERT_NE(skip, nullptr);
    input.click(skip->getComponent<platform::RectTransform>()->screenRect().center());
    ASSERT_TRUE(run.runUntil([&] { return world.find("SoldierBaseReleaseA1") != nullptr; }, 2))
        << "the man from the barracks comes on with the mission";

    // Out of the gate: the route mover walks him until the hand-over point takes him, short
    // of his route's last waypoint, and his patrol walks him on.
    auto* walker = world.find("SoldierBaseReleaseA1");
    ASSERT_TRUE(run.runUntil([&] { return run.sink->contains("distance inside"); }, 40));
    const glm::vec3 lastWaypoint = world.find("ReleaseRoute/W3")->transform().position();
    const glm::vec3 point = world.find("HandOver")->transform().position();
    EXPECT_LT(glm::distance(point, lastWaypoint), 3.7f) << "the point stands by his last waypoint";
    EXPECT_LT(glm::distance(walker->transform().position(), point), 3.7f);
    run.runUntil([] { return false; }, 0.1);
    EXPECT_EQ(walker->getComponent<enemies::WaypointMover>(), nullptr);
    EXPECT_TRUE(walker->getComponent<enemies::EnemypetrolAI>()->enabled());
    EXPECT_EQ(world.find("HandOver")->getComponent<enemies::ActivateAI>(), nullptr);

    // The jeep from the east road parks for good at its third waypoint; the instructor stands
    // at his mark and speaks.
    auto* jeep = world.find("military_jeep_yellow");
    ASSERT_NE(jeep, nullptr);
    ASSERT_TRUE(run.runUntil(
        [&] { return jeep->getComponent<enemies::WaypointMover>()->currentPoint == 3; }, 30));
    const glm::vec3 parked = jeep->transform().position();
    run.runUntil([] { return false; }, 3);
    EXPECT_LT(glm::distance(jeep->transform().position(), parked), 0.01f);
    auto* instructor = world.find("Instructor");
    ASSERT_NE(instructor, nullptr);
    EXPECT_TRUE(instructor->getComponent<enemies::LeaderAddressing>()->enabled());
    EXPECT_FALSE(instructor->getComponent<enemies::EnemypetrolAI>()->enabled());
    auto* patrol = world.find("PatrolJeep");
    ASSERT_NE(patrol, nullptr);
    EXPECT_GT(glm::distance(patrol->transform().position(), glm::vec3(44, 0, 10)), 5.0f)
        << "the patrol jeep drives its round";
    for (const char* truck : {"Truck1", "Truck2", "Truck3"})
        EXPECT_NE(world.find(truck)->getComponent<enemies::WaypointMover>(), nullptr) << truck;

    // A shot at the sky: the convoy halts 1.5 s later, the instructor gives up his speech to
    // fight, and a player who then looks on loses.
    run.fireOnce();
    run.runUntil([] { return false; }, 2);
    for (const char* truck : {"Truck1", "Truck2", "Truck3", "military_jeep_yellow"})
        EXPECT_EQ(world.find(truck)->getComponent<enemies::WaypointMover>(), nullptr) << truck;
    EXPECT_EQ(instructor->getComponent<enemies::LeaderAddressing>(), nullptr);
    EXPECT_TRUE(instructor->getComponent<enemies::EnemypetrolAI>()->enabled());

    EXPECT_TRUE(run.runUntil([&] { return run.button("RETRY") != nullptr; }, 120))
        << "the base never won";
    EXPECT_TRUE(mission::GameController::isGameOver);
    EXPECT_NE(run.prefs->getString(game::ProfileKeys::levelClear(4)), "true");
    EXPECT_EQ(run.prefs->getInt(game::ProfileKeys::TotalCash), 0) << "no kills, no coins";
    EXPECT_EQ(run.sink->errors(), std::vector<std::string>{});
}

}  // namespace
}  // namespace app::test

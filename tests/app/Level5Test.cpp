// The desert exercise end to end (headless, the real scene): the bot wins it from a fresh
// profile and is paid for all ten men, reserves included; one careless shot loses it; the
// armour wakes at the first shot and its rockets hurt; the reserves come off the truck at six
// left; a fuel drum's blast wrecks the tent beside it and pays for it.
#include <gtest/gtest.h>

#include <algorithm>
#include <string_view>

#include "GameRun.h"
#include "app/Autoplay.h"
#include "combat/ObjectHit.h"
#include "game/ProfileKeys.h"
#include "game/SceneHelpers.h"
#include "mission/GameController.h"
#include "platform/input/Input.h"
#include "platform/ui/RectTransform.h"

namespace app::test {
namespace {

constexpr int kScoring = 10;  // seven men out, three reserves

int rootsNamed(platform::World& w, std::string_view name) {
    int n = 0;
    for (auto* r : w.roots()) n += r->name() == name;
    return n;
}

// World::find sees active objects only; the reserves start inactive.
platform::GameObject* rootNamed(platform::World& w, std::string_view name) {
    for (auto* r : w.roots())
        if (r->name() == name) return r;
    return nullptr;
}

TEST(Level5, TheBotWinsFromAFreshProfileAndIsPaidForEveryMan) {
    GameRun run;
    ASSERT_TRUE(run.world().loadSceneNow("Level5"));
    Autoplay bot(run.world());
    ASSERT_TRUE(run.runUntil(
        [&] { return run.prefs->getString(game::ProfileKeys::levelClear(5)) == "true"; }, 600))
        << "the mission was not won";
    run.runUntil([] { return false; }, 1);
    EXPECT_TRUE(mission::GameController::isMissionComplete);
    EXPECT_EQ(run.prefs->getInt(game::ProfileKeys::TotalCash), kScoring * 30 + 300);
    EXPECT_EQ(run.sink->errors(), std::vector<std::string>{});
}

TEST(Level5, OneCarelessShotAndNothingAfterItLosesTheMission) {
    GameRun run;
    ASSERT_TRUE(run.world().loadSceneNow("Level5"));
    run.skipIntro();
    auto* tank = run.world().find("MovingTank");
    ASSERT_NE(tank, nullptr);
    const glm::vec3 parked = tank->transform().position();
    run.fireOnce();
    // The first shot wakes the dug-in gunners and starts the moving tank; three rockets come.
    int rockets = 0;
    EXPECT_TRUE(run.runUntil(
        [&] {
            rockets = std::max(rockets, rootsNamed(run.world(), "TankRocket(Clone)"));
            return run.button("RETRY") != nullptr;
        },
        180))
        << "the camp never won";
    EXPECT_GE(rockets, 2) << "the dug-in tanks fired";
    EXPECT_GT(glm::distance(tank->transform().position(), parked), 30.0f)
        << "the moving tank drove to its halt";
    EXPECT_TRUE(mission::GameController::isGameOver);
    EXPECT_NE(run.prefs->getString(game::ProfileKeys::levelClear(5)), "true");
    EXPECT_EQ(run.prefs->getInt(game::ProfileKeys::TotalCash), 0) << "no kills, no coins";
    EXPECT_EQ(run.sink->errors(), std::vector<std::string>{});
}

TEST(Level5, ReservesComeOffTheTruckAtSixLeftAndADrumWrecksItsTent) {
    GameRun run;
    ASSERT_TRUE(run.world().loadSceneNow("Level5"));
    run.skipIntro();
    auto& w = run.world();
    EXPECT_EQ(w.countWithTag("EnemyRoot"), 7u);
    auto* reserve = rootNamed(w, "ReserveA");
    ASSERT_NE(reserve, nullptr);
    EXPECT_FALSE(reserve->activeSelf());

    // A drum by the tents goes up: the guard beside it dies with it, the tent is wrecked and
    // paid for.
    const int tentsBefore = rootsNamed(w, "Tents");
    auto* drum = w.find("DrumW1");
    ASSERT_NE(drum, nullptr);
    drum->getComponent<combat::ObjectHit>()->BarrelHit();
    run.runUntil([] { return false; }, 0.5);
    EXPECT_EQ(rootsNamed(w, "Tents"), tentsBefore - 1);
    EXPECT_GE(run.prefs->getInt(game::ProfileKeys::cash), 100);
    EXPECT_EQ(w.find("TentGuardA"), nullptr) << "killed by the blast";

    // Six left: the reserves are in, and they make for the crates.
    EXPECT_EQ(w.countWithTag("EnemyRoot"), 9u);
    EXPECT_TRUE(reserve->activeSelf());
    EXPECT_EQ(w.find("First 3 Instantiater"), nullptr) << "the spawner is spent";
    EXPECT_EQ(run.sink->errors(), std::vector<std::string>{});
}

}  // namespace
}  // namespace app::test

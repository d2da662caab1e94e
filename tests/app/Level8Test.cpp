// The village attack end to end, headless on the real scene: the bot wins it from a fresh
// profile and is paid for all fourteen, the dog included; a careless player who fires once
// and looks on loses it to the dog; and each patrol's death calls his own wave.
#include <gtest/gtest.h>

#include <glm/geometric.hpp>

#include "GameRun.h"
#include "app/Autoplay.h"
#include "enemies/EnemypetrolAI.h"
#include "game/ProfileKeys.h"
#include "mission/GameController.h"
#include "platform/input/Input.h"
#include "platform/prefs/Prefs.h"
#include "platform/ui/RectTransform.h"
#include "platform/ui/Selectables.h"

namespace app::test {
namespace {

constexpr int kK = 14;  // the scene's scoring enemies, waves and dog included

TEST(Level8, TheBotWinsFromAFreshProfileAndIsPaidForAllFourteen) {
    GameRun run;
    ASSERT_TRUE(run.world().loadSceneNow("Level8"));
    Autoplay bot(run.world());
    bot.oneMission = true;
    ASSERT_TRUE(run.runUntil([&] { return run.world().quitRequested(); }, 300))
        << "no result after five minutes";
    EXPECT_TRUE(mission::GameController::isMissionComplete);
    EXPECT_EQ(run.prefs->getString(game::ProfileKeys::levelClear(8)), "true");
    EXPECT_EQ(run.prefs->getInt(game::ProfileKeys::TotalCash), kK * 30 + 300);
    EXPECT_TRUE(run.sink->contains("dog runs to its attack path"));
    EXPECT_EQ(run.sink->errors(), std::vector<std::string>{});
}

// One shot at the sky wakes the fields; the dog comes up the hill, halts at the foot of the
// sniper's rock, and the next hit ends it, whatever armour he wore.
TEST(Level8, OneCarelessShotLosesAndTheDogReachesTheHideout) {
    GameRun run;
    run.prefs->setInt(game::ProfileKeys::ArmourEquipped, 4);  // the best armour there is
    ASSERT_TRUE(run.world().loadSceneNow("Level8"));
    run.skipIntro();
    run.fireOnce();
    ASSERT_TRUE(run.runUntil([&] { return run.button("RETRY") != nullptr; }, 180))
        << "the village's attackers never won";
    EXPECT_TRUE(mission::GameController::isGameOver);
    EXPECT_TRUE(run.sink->contains("Dog attacks"));
    auto* dog = run.world().find("Dog");
    auto* player = run.world().find("Player");
    ASSERT_NE(dog, nullptr);
    ASSERT_NE(player, nullptr);
    EXPECT_LT(glm::distance(dog->transform().position(), player->transform().position()), 4.4f)
        << "the dog's halt is within its reach of the sniper";
    EXPECT_NE(run.prefs->getString(game::ProfileKeys::levelClear(8)), "true");
    EXPECT_EQ(run.prefs->getInt(game::ProfileKeys::TotalCash), 0) << "no kills, no coins";
    EXPECT_EQ(run.sink->errors(), std::vector<std::string>{});
}

// The reinforcements stand easy out of sight, counted from the start; a patrol's death
// calls his wave of three, and only his.
TEST(Level8, APatrolsDeathCallsHisWaveAndTheFieldNeverCountsEmptyBeforeIt) {
    GameRun run;
    ASSERT_TRUE(run.world().loadSceneNow("Level8"));
    run.skipIntro();
    platform::World& world = run.world();
    EXPECT_EQ(world.countWithTag("EnemyRoot"), size_t(kK));
    const auto patrolling = [&](const char* name) {
        auto* r = world.find(name);
        auto* ai = r ? r->getComponent<enemies::EnemypetrolAI>() : nullptr;
        return ai && ai->enabled();
    };
    for (const char* name : {"Reserve1", "Reserve4"}) EXPECT_FALSE(patrolling(name)) << name;
    // Everyone in the field but the eastern patrol goes first.
    for (auto* e : world.findAllWithTag("EnemyRoot"))
        if (e->name().rfind("Reserve", 0) != 0 && e->name() != "PatrolEast") world.destroy(*e);
    run.runUntil([] { return false; }, 0.5);
    for (const char* name : {"Reserve4", "Reserve5", "Reserve6"})
        EXPECT_TRUE(patrolling(name)) << name << ": the western patrol's wave";
    for (const char* name : {"Reserve1", "Reserve2", "Reserve3"})
        EXPECT_FALSE(patrolling(name)) << name;
    world.destroy(*world.find("PatrolEast"));
    run.runUntil([] { return false; }, 3);
    for (const char* name : {"Reserve1", "Reserve2", "Reserve3"})
        EXPECT_TRUE(patrolling(name)) << name << ": the eastern patrol's wave";
    EXPECT_FALSE(mission::GameController::isMissionComplete);
    EXPECT_EQ(world.countWithTag("EnemyRoot"), 6u);
    EXPECT_EQ(run.sink->errors(), std::vector<std::string>{});
}

}  // namespace
}  // namespace app::test

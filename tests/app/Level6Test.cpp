// The victory celebration end to end, headless: the bot wins it from a fresh profile and is
// paid for all eleven; a careless player who fires once and then looks on loses it; a player
// who never fires is spotted by the sentry, whose clock runs from the mission's start (not the
// intro's), and loses the surprise; a barrel by the stage drops the near half of the crowd, every
// man of them paid, and the barracks wave comes out.
#include <gtest/gtest.h>

#include "GameRun.h"
#include "app/Autoplay.h"
#include "combat/ObjectHit.h"
#include "enemies/EnemypetrolAI.h"
#include "game/ProfileKeys.h"
#include "mission/FPSInputController.h"
#include "mission/GameController.h"
#include "platform/input/Input.h"
#include "platform/ui/RectTransform.h"

namespace app::test {
namespace {

constexpr int K = 11;

TEST(Level6, TheBotWinsFromAFreshProfileAndIsPaidForEveryMan) {
    GameRun run;
    ASSERT_TRUE(run.world().loadSceneNow("Level6"));
    Autoplay bot(run.world());
    ASSERT_TRUE(run.runUntil(
        [&] { return run.prefs->getString(game::ProfileKeys::levelClear(6)) == "true"; }, 240));
    run.runUntil([] { return false; }, 3);  // the success menu stands; it pays only once
    EXPECT_TRUE(mission::GameController::isMissionComplete);
    EXPECT_EQ(run.prefs->getInt(game::ProfileKeys::TotalCash), K * 30 + 300);
    EXPECT_EQ(run.sink->errors(), std::vector<std::string>{});
}

TEST(Level6, OneCarelessShotAndNothingAfterItLosesTheMission) {
    GameRun run;
    ASSERT_TRUE(run.world().loadSceneNow("Level6"));
    run.skipIntro();
    run.fireOnce();
    EXPECT_TRUE(mission::FPSInputController::firstFire);
    EXPECT_TRUE(run.runUntil([&] { return run.button("RETRY") != nullptr; }, 120))
        << "the outpost never won";
    EXPECT_NE(run.prefs->getString(game::ProfileKeys::levelClear(6)), "true");
    EXPECT_EQ(run.prefs->getInt(game::ProfileKeys::TotalCash), 0);
    EXPECT_EQ(run.sink->errors(), std::vector<std::string>{});
}

// The intro plays out in full here: had the sentry's clock started with the scene, he would
// raise the alarm the intro's length earlier than 35 s + his walk + 7 s + 2 s into the mission.
TEST(Level6, WaitingTooLongTheSentrySpotsThePlayerAndTheSurpriseIsLost) {
    GameRun run;
    ASSERT_TRUE(run.world().loadSceneNow("Level6"));
    ASSERT_TRUE(run.runUntil([&] { return run.world().find("Player") != nullptr; }, 60))
        << "the intro never ended";
    const double missionStart = run.world().time().time;
    EXPECT_GT(missionStart, 10) << "the intro was watched, not skipped";
    EXPECT_FALSE(mission::FPSInputController::firstFire);

    ASSERT_TRUE(run.runUntil([] { return mission::FPSInputController::firstFire; }, 90))
        << "the sentry never raised the alarm";
    const double alarmAfter = run.world().time().time - missionStart;
    EXPECT_GE(alarmAfter, 35 + 7 + 2);
    EXPECT_LE(alarmAfter, 35 + 7 + 2 + 10) << "his walk to the lookout is a few metres";

    EXPECT_TRUE(run.runUntil([&] { return run.button("RETRY") != nullptr; }, 150))
        << "alarmed, the outpost should win against a player who never fires";
    EXPECT_EQ(run.sink->errors(), std::vector<std::string>{});
}

TEST(Level6, ABarrelByTheStageDropsTheNearCrowdAndEveryManPays) {
    GameRun run;
    ASSERT_TRUE(run.world().loadSceneNow("Level6"));
    run.skipIntro();
    auto* barrel = run.world().find("BarrelW");
    ASSERT_NE(barrel, nullptr);
    auto* blast = barrel->getComponent<combat::ObjectHit>();
    ASSERT_NE(blast, nullptr);
    EXPECT_FLOAT_EQ(blast->ExplosionRange, 10);
    blast->BarrelHit();
    // The commander and the four of the crowd within 10 m; the far side of it stands.
    EXPECT_EQ(blast->EnemiesInRange.size(), 5u);
    blast = nullptr;                        // the barrel goes with its blast
    run.runUntil([] { return false; }, 5);  // each corpse counts its kill a few seconds on

    EXPECT_EQ(run.world().find("BarrelW"), nullptr);
    EXPECT_EQ(run.world().find("Commander"), nullptr);
    EXPECT_NE(run.world().find("Reveller4"), nullptr);
    auto* gc = mission::GameController::Instance.get();
    ASSERT_NE(gc, nullptr);
    EXPECT_EQ(gc->enemyKilled, 5);
    // Six are left, the hidden three among them: the wave has come out from the barracks.
    EXPECT_EQ(run.world().countWithTag("EnemyRoot"), 6u);
    EXPECT_EQ(run.world().find("First 3 Instantiater"), nullptr);
    for (const char* name : {"Reserve1", "Reserve2", "Reserve3"}) {
        auto* reserve = run.world().find(name);
        ASSERT_NE(reserve, nullptr) << name;
        auto* patrol = reserve->getComponent<enemies::EnemypetrolAI>();
        ASSERT_NE(patrol, nullptr);
        EXPECT_TRUE(patrol->enabled()) << name << " still waits behind the barracks";
    }
    EXPECT_FALSE(mission::GameController::outcomeDecided());
    EXPECT_EQ(run.sink->errors(), std::vector<std::string>{});
}

}  // namespace
}  // namespace app::test

// The third mission end to end, headless on the game's own scene files: the bot wins it from a
// fresh profile and is paid for six, leaving the villagers alive; a careless shot and nothing
// after it loses; and a player who never fires is spotted by the watchful sentry, which
// alerts the village and loses the mission without a shot.
#include <gtest/gtest.h>

#include <glm/glm.hpp>

#include "GameRun.h"
#include "app/Autoplay.h"
#include "enemies/EnemypetrolAI.h"
#include "game/ProfileKeys.h"
#include "mission/FPSInputController.h"
#include "mission/GameController.h"
#include "platform/input/Input.h"
#include "platform/ui/RectTransform.h"

namespace app::test {
namespace {

// Skips the intro with its button, as a player would; the mission starts there.
void enterMission(GameRun& run) {
    run.skipIntro();
    ASSERT_NE(mission::GameController::Instance.get(), nullptr);
}

TEST(Level3, TheBotWinsFromAFreshProfileIsPaidForSixAndSparesTheVillagers) {
    GameRun run;
    ASSERT_TRUE(run.world().loadSceneNow("Level3"));
    Autoplay bot(run.world());
    bot.oneMission = true;
    ASSERT_TRUE(run.runUntil([&] { return run.world().quitRequested(); }, 300))
        << "no result after five minutes";
    EXPECT_TRUE(mission::GameController::isMissionComplete);
    EXPECT_EQ(run.prefs->getString(game::ProfileKeys::levelClear(3)), "true");
    EXPECT_EQ(run.prefs->getInt(game::ProfileKeys::TotalCash), 6 * 30 + 300);
    for (const char* name : {"VillagerA", "VillagerB", "VillagerC"})
        EXPECT_NE(run.world().find(name), nullptr) << name << " was shot";
    EXPECT_EQ(run.world().find("CivilianCorpse(Clone)"), nullptr);
    EXPECT_EQ(run.sink->errors(), std::vector<std::string>{});
}

TEST(Level3, OneCarelessShotAndNothingAfterItLosesTheMission) {
    GameRun run;
    ASSERT_TRUE(run.world().loadSceneNow("Level3"));
    enterMission(run);
    run.fireOnce();  // at the sky: the village wakes
    EXPECT_TRUE(run.runUntil([&] { return run.button("RETRY") != nullptr; }, 120))
        << "the soldiers never won";
    EXPECT_TRUE(mission::GameController::isGameOver);
    EXPECT_NE(run.prefs->getString(game::ProfileKeys::levelClear(3)), "true");
    EXPECT_EQ(run.prefs->getInt(game::ProfileKeys::TotalCash), 0);
    EXPECT_EQ(run.sink->errors(), std::vector<std::string>{});
}

// The sentry's clock starts with the mission, not with the scene: 35 s of waiting, his walk
// to the lookout at 2 m/s (at least the straight line), 7 s of looking round and 2 s of
// warning, then the alarm, as a shot would raise it; the village then wins.
TEST(Level3, APlayerWhoWaitsIsSpottedAndLoses) {
    GameRun run;
    ASSERT_TRUE(run.world().loadSceneNow("Level3"));
    enterMission(run);
    const double start = run.world().time().time;
    auto* sentry = run.world().find("Sentry");
    auto* lookout = run.world().find("SeePlayerPoint");
    ASSERT_NE(sentry, nullptr) << "the sentry is on with the mission";
    ASSERT_NE(lookout, nullptr);
    const float walk =
        glm::distance(sentry->transform().position(), lookout->transform().position()) / 2.0f;
    ASSERT_TRUE(run.runUntil([] { return mission::FPSInputController::firstFire; }, 120))
        << "never spotted";
    const double spotted = run.world().time().time - start;
    EXPECT_GE(spotted, 35 + walk + 7 + 2);
    EXPECT_LE(spotted, 35 + walk + 7 + 2 + 8) << "a long way round to the lookout";
    EXPECT_TRUE(run.sink->contains("watchful soldier raises the alarm"));
    EXPECT_LT(glm::distance(sentry->transform().position(), lookout->transform().position()), 0.5f);

    run.runUntil([] { return false; }, 0.5);
    int alerted = 0;
    for (auto* ai : run.world().findObjectsOfType<enemies::EnemypetrolAI>())
        if (ai->isActiveAndEnabled()) {
            EXPECT_TRUE(ai->ActivateForFire) << ai->gameObject().name();
            ++alerted;
        }
    EXPECT_GE(alerted, 4) << "the post, the patrol, the roof guard and the sentry";
    EXPECT_TRUE(run.runUntil([&] { return run.button("RETRY") != nullptr; }, 120))
        << "spotted, but never beaten";
    EXPECT_TRUE(mission::GameController::isGameOver);
    EXPECT_EQ(run.sink->errors(), std::vector<std::string>{});
}

}  // namespace
}  // namespace app::test

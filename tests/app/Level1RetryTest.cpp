// Level1 and the bullet camera's show: a hit that lands while the camera has the player's view
// does no harm (he can neither see it nor answer it); and a mission lost while the camera is
// up, then RETRY, starts over quiet: no guard fires before the player's first shot.
#include <gtest/gtest.h>

#include <memory>

#include "GameRun.h"
#include "app/Autoplay.h"
#include "combat/BulletCamera.h"
#include "game/ProfileKeys.h"
#include "game/SceneHelpers.h"
#include "mission/FPSInputController.h"
#include "mission/GameController.h"
#include "mission/HealthHandler.h"
#include "platform/input/Input.h"
#include "platform/ui/RectTransform.h"

namespace app::test {
namespace {

void press(GameRun& run, const char* label) {
    auto* b = run.button(label);
    ASSERT_NE(b, nullptr) << label;
    run.world().service<platform::Input>()->click(
        b->getComponent<platform::RectTransform>()->screenRect().center());
}

// When the last hit lands: while the camera bullet flies, and while the close-up watches.
class Level1Retry : public ::testing::TestWithParam<double> {};

TEST_P(Level1Retry, AfterALossDuringTheBulletCameraTheMissionStartsQuiet) {
    GameRun run;
    run.prefs->setString(game::ProfileKeys::FirstTime, "False");
    ASSERT_TRUE(run.world().loadSceneNow("Level1"));
    {
        Autoplay bot(run.world());
        ASSERT_TRUE(run.runUntil([&] { return run.world().find("HealthBar"); }, 30));
        platform::Ref<platform::GameObject> bar = run.world().find("HealthBar");
        // The first kill flies with the camera; the player's last hit lands while it is up.
        ASSERT_TRUE(run.runUntil([&] { return run.world().findWithTag("myActionCam"); }, 120));
        run.runUntil([] { return false; }, GetParam());
        game::setBarScale(bar, 0.0f);
        ASSERT_TRUE(run.runUntil([&] { return run.button("RETRY") != nullptr; }, 30));
        run.runUntil([] { return false; }, 1);
    }
    EXPECT_TRUE(mission::GameController::isGameOver);
    press(run, "RETRY");
    ASSERT_TRUE(run.runUntil([&] { return run.button("SKIP") != nullptr; }, 10));
    const size_t shotsBefore = run.sink->count("mn coming here");
    run.runUntil([] { return false; }, 1);
    press(run, "SKIP");
    run.runUntil([] { return false; }, 20);  // the player looks round, not firing
    EXPECT_FALSE(mission::FPSInputController::firstFire) << "no alarm without a shot";
    EXPECT_EQ(run.sink->count("mn coming here"), shotsBefore) << "a guard fired first";
    EXPECT_FALSE(mission::GameController::isGameOver);
    EXPECT_EQ(run.sink->errors(), std::vector<std::string>{});
}

TEST(Level1, AHitWhileTheBulletCameraShowsDoesNoHarm) {
    GameRun run;
    run.prefs->setString(game::ProfileKeys::FirstTime, "False");
    ASSERT_TRUE(run.world().loadSceneNow("Level1"));
    Autoplay bot(run.world());
    ASSERT_TRUE(run.runUntil([&] { return run.world().find("HealthBar"); }, 30));
    platform::Ref<platform::GameObject> bar = run.world().find("HealthBar"),
                                        vest = run.world().find("ArmourBarFG");
    // What he has left: health, and armour when he wears it (the first hits take armour).
    auto left = [&] { return game::barScale(bar) + game::barScale(vest); };
    const float full = left();
    platform::Ref<mission::HealthHandler> health =
        run.world().findObjectOfType<mission::HealthHandler>();
    ASSERT_TRUE(health);
    auto hit = [&] {  // an enemy round reaching the player (one a second at most)
        health->setEnabled(true);
        EXPECT_TRUE(run.runUntil([&] { return !health->enabled(); }, 20));  // it has landed
    };
    ASSERT_TRUE(run.runUntil([&] { return combat::myActionCam::showing(run.world()); }, 120));
    run.runUntil([] { return false; }, 1.5);  // the flight, the close-up
    ASSERT_TRUE(combat::myActionCam::showing(run.world()));
    hit();
    EXPECT_FLOAT_EQ(left(), full);
    EXPECT_TRUE(run.sink->contains("hit during the bullet camera: no damage"));
    ASSERT_TRUE(run.runUntil([&] { return !combat::myActionCam::showing(run.world()); }, 20));
    hit();
    EXPECT_LT(left(), full) << "back in his own view, a hit hurts";
}

INSTANTIATE_TEST_SUITE_P(LostAt, Level1Retry, ::testing::Values(0.5, 3.0));

}  // namespace
}  // namespace app::test

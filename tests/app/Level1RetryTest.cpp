// Level1 lost while the bullet camera is up, then RETRY: the mission starts over quiet, and no
// guard fires before the player's first shot.
#include <gtest/gtest.h>

#include <memory>

#include "GameRun.h"
#include "app/Autoplay.h"
#include "game/ProfileKeys.h"
#include "game/SceneHelpers.h"
#include "mission/FPSInputController.h"
#include "mission/GameController.h"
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

INSTANTIATE_TEST_SUITE_P(LostAt, Level1Retry, ::testing::Values(0.5, 3.0));

}  // namespace
}  // namespace app::test

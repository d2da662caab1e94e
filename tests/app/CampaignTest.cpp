// The bot from the first splash on, as a player meets the game: main menu, store, mission
// selection, a mission won, the store again with its coins, the next mission chosen on
// mission selection and won. A two-mission campaign (the first mission played twice) keeps
// it quick; the full nine are the soak's.
#include <gtest/gtest.h>

#include "GameRun.h"
#include "ads/AdsComponents.h"
#include "app/Autoplay.h"
#include "game/ProfileKeys.h"
#include "platform/sdk/SdkHost.h"

namespace app::test {
namespace {

namespace keys = game::ProfileKeys;

TEST(Campaign, FromTheSplashThroughTheStoreToTheLastMission) {
    SceneDir scenes(
        "PellixSplash\nSplashScreen\nMainMenu_New\nStore\nMissionSelection\n"
        "Level1\nLevel2\n");
    fs::remove(scenes.dir / "Level2.json");
    fs::create_symlink(sourceScenes() / "Level1.json", scenes.dir / "Level2.json");
    GameRun run(scenes.dir, scenes.dir / "data");
    ads::createAdsObjects(run.world());  // as the game does before its first scene
    ASSERT_TRUE(run.world().loadSceneNow("PellixSplash"));
    Autoplay bot(run.world());
    ASSERT_TRUE(run.runUntil([&] { return run.world().quitRequested(); }, 400))
        << "still in " << run.world().activeSceneName();

    EXPECT_EQ(run.world().activeSceneName(), "MissionSelection");
    EXPECT_EQ(run.prefs->getString(keys::levelClear(1)), "true");
    EXPECT_EQ(run.prefs->getString(keys::levelClear(2)), "true");
    // Two wins of five kills, less the first armour, bought between them.
    EXPECT_EQ(run.prefs->getString(keys::armourBought(0)), "True");
    EXPECT_EQ(run.prefs->getInt(keys::ArmourEquipped), 0);
    EXPECT_EQ(run.prefs->getInt(keys::TotalCash), 2 * (5 * 30 + 300) - 300);
    // The second mission was chosen on mission selection (the store lies that way), so it
    // reports its own number.
    const auto& events = run.world().service<platform::SdkHost>()->core().analytics.events;
    EXPECT_EQ(events,
              (std::vector<std::string>{"game_started", "level_1_started", "level_1_completed",
                                        "level_2_started", "level_2_completed"}));
    EXPECT_EQ(run.sink->errors(), std::vector<std::string>{});
}

}  // namespace
}  // namespace app::test

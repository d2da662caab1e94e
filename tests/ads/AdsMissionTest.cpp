// The ads and analytics in a running mission: the reward that skips it, and the events the
// mission sends through the analytics component into events.log.
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <string>

#include "../mission/MissionFixture.h"
#include "ads/AdsComponents.h"
#include "frontend/SelectionLevel.h"
#include "platform/sdk/SdkHost.h"

namespace {

using namespace ads;

// Adds simulated ads and an event log on disk to the mission fixture. The folder carries the
// running test's name, so tests running side by side don't write into each other's events.log.
struct AdsMission : mission::test::MissionFixture {
    std::filesystem::path dir =
        std::filesystem::temp_directory_path() /
        ("korvane-ads-mission-" +
         std::string(::testing::UnitTest::GetInstance()->current_test_info()->name()));
    // Built from dir, so it has to be declared after it.
    platform::AppPaths paths{dir};
    std::unique_ptr<platform::SdkHost> sdk;

    void SetUp() override {
        // A run that was cut short may have left its folder behind, and old lines in events.log
        // would upset the counts.
        std::filesystem::remove_all(dir);
        AdsManager1::resetAlternation();
        world.setService(&paths);
        platform::SdkSettings s;
        // The tests close the ad on either side of this mark: after 5.5 seconds for a reward,
        // after 4 for none.
        s.rewardSeconds = 5;
        sdk = std::make_unique<platform::SdkHost>(world, s);
        createAdsObjects(world);
        frames(1);
    }
    void TearDown() override {
        // The ad host goes first, while the world it was given still stands, and the folder goes
        // last.
        sdk.reset();
        AdsManager1::resetAlternation();
        std::filesystem::remove_all(dir);
    }
    std::string onScreen() {
        auto* p = sdk->core().showing();
        return p ? p->network + " / " + p->format : "none";
    }
    int cash() { return prefs->getInt("TotalCash"); }
    // Counts the lines that end in a tab and the name. The tab keeps a name from matching the tail
    // of a longer one. A file that can't be opened gives 0, so a count of 0 means something only
    // beside another count that is not 0.
    size_t eventCount(const std::string& name) {
        std::ifstream in(dir / "events.log");
        size_t n = 0;
        for (std::string l; std::getline(in, l);) n += l.ends_with("\t" + name);
        return n;
    }
};

TEST_F(AdsMission, ARewardedAdWatchedToTheEndSkipsTheMissionOnceWithoutCoins) {
    frontend::SelectionLevel::imageCount = 3;
    load("Level3");
    seconds(2);  // the rewarded formats have loaded
    const int before = cash();
    gc().skipLevel();
    EXPECT_EQ(onScreen(), "AdMob / Rewarded interstitial");
    seconds(5.5);
    sdk->core().closeShowing();  // the player closes it after the end
    seconds(3);
    EXPECT_TRUE(game::isLevelCleared(*prefs, 3));
    EXPECT_FALSE(game::isLevelCleared(*prefs, 4));
    EXPECT_EQ(cash(), before);
    EXPECT_EQ(world.activeSceneName(), "Level4");
    EXPECT_EQ(sink->count("Rewarded interstitial ad rewarded the user. Type: Reward, amount: 10."),
              1u);
    seconds(3);
    EXPECT_EQ(world.activeSceneName(), "Level4");  // once: nothing more follows
    EXPECT_TRUE(AdsManager1::Instance);            // the ads object survived the load
}

// A full-screen ad over a mission stands for a pause: its game time, its timers and its
// sounds wait until the ad closes, then go on from where they were.
TEST_F(AdsMission, AnAdOverTheMissionStopsItsGameTimeAndSoundsUntilItCloses) {
    load("Level2");
    seconds(1);
    killAll();  // the win comes 2 s of game time later
    frames(1);
    sdk->core().present({"AdMob", "Interstitial", "test ad", false, nullptr});
    frames(1);
    const double before = world.time().time;
    seconds(5);
    EXPECT_DOUBLE_EQ(world.time().time, before) << "no game time passes under the ad";
    EXPECT_TRUE(audio->paused());
    EXPECT_FALSE(mission::GameController::isMissionComplete);
    EXPECT_FALSE(input.pointerHeld()) << "the player needs the pointer for the ad";
    sdk->core().closeShowing();
    frames(2);
    EXPECT_EQ(world.time().timeScale, 1.0f);
    EXPECT_FALSE(audio->paused());
    seconds(1.7);
    EXPECT_FALSE(mission::GameController::isMissionComplete);
    seconds(0.5);
    EXPECT_TRUE(mission::GameController::isMissionComplete);
}

TEST_F(AdsMission, ARewardedAdClosedEarlyGrantsNothing) {
    load("Level2");
    seconds(2);
    gc().skipLevel();
    EXPECT_EQ(onScreen(), "AdMob / Rewarded interstitial");
    seconds(4);
    sdk->core().closeShowing();
    seconds(3);
    EXPECT_FALSE(game::isLevelCleared(*prefs, 2));
    EXPECT_EQ(world.activeSceneName(), "Level2");
    EXPECT_EQ(sink->count("Rewarded interstitial ad full screen content closed."), 1u);
    EXPECT_EQ(sink->count("Loading the rewarded interstitial ad."),
              2u);  // reloaded after the close
}

TEST_F(AdsMission, AWonMissionWritesItsStartAndCompletionToTheEventLogOnce) {
    frontend::SelectionLevel::imageCount = 1;
    load("Level1");
    seconds(1);
    killAll();
    // Long enough that an event sent again in each frame of the success screen would push the
    // counts above one.
    seconds(20);  // the success screen stands for many frames
    EXPECT_TRUE(mission::GameController::isMissionComplete);
    EXPECT_EQ(eventCount("level_1_started"), 1u);
    EXPECT_EQ(eventCount("level_1_completed"), 1u);
    EXPECT_EQ(eventCount("level_1_failed"), 0u);
}

// The mission asks for the Audience Network interstitial as it starts, so the shuffled ad of
// a pause soon after has it ready.
TEST_F(AdsMission, TheMissionStartPreloadsTheAudienceNetworkInterstitial) {
    sink->clear();
    load("Level2");
    frames(1);
    EXPECT_EQ(sink->count("fbInterstitialReq delegate Invoked"), 1u);
    seconds(2);
    EXPECT_EQ(sink->count("Interstitial ad loaded."), 1u);
}

// The pause's wait is real time and is never cancelled: a player who resumes within the half
// second still gets the shuffled ad half a second after the pause.
TEST_F(AdsMission, PausingAndResumingWithinHalfASecondStillShowsTheShuffledAd) {
    load("Level2");
    seconds(2);  // the mission's own preload answered
    ASSERT_EQ(onScreen(), "none");
    gc().PauseToggle();
    seconds(0.2);
    gc().PauseToggle();  // resumed before the ad
    EXPECT_EQ(world.time().timeScale, 1.0f);
    EXPECT_EQ(onScreen(), "none");
    seconds(0.25);
    EXPECT_EQ(onScreen(), "none") << "not before half a second";
    seconds(0.1);
    EXPECT_EQ(onScreen(), "Audience Network / Interstitial");
}

}  // namespace

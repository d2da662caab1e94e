/*
 * Drives the ad and analytics services through set stretches of time and checks which events come
 * out, and in what order. The ad tests hand in callbacks that post their outcome to the host's
 * queue, move time on with seconds() or frames(), and compare the collected entries as a whole.
 * The ad networks share one host, whose core knows the ad on screen and can close it as a player
 * would. The analytics tests instead read back the events.log written to a folder of their own.
 */
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <string>
#include <vector>

#include "SdkFixture.h"
#include "platform/core/Screen.h"
#include "platform/sdk/AdMob.h"
#include "platform/sdk/Analytics.h"
#include "platform/sdk/AudienceNetwork.h"
#include "platform/sdk/Vorrel.h"

using namespace sdktest;
namespace admob = platform::admob;
namespace vorrel = platform::vorrel;
namespace audience = platform::audience;
namespace analytics = platform::analytics;

namespace {

// Callbacks arrive on the worker; like the game's adapters, the tests record them through
// the main-thread queue.
struct AdSdk : SdkFixture {
    std::vector<std::string> seen;
    // Gives a callback that adds one entry per call. The text is captured by value because both
    // the callback and the posted job outlive this call.
    auto note(std::string what) {
        return [this, what] { host().queue().post([this, what] { seen.push_back(what); }); };
    }
    // The target pointer is held by reference, so it must live until the answer has come. It is
    // set before the entry is added, and on a failure it takes whatever ad came with the error,
    // which the first test expects to be null.
    template <class T>
    admob::LoadCallback<T> keep(std::shared_ptr<T>& into) {
        return [this, &into](std::shared_ptr<T> ad, std::optional<admob::LoadAdError> err) {
            host().queue().post([this, &into, ad, err] {
                into = ad;
                seen.push_back(err ? "failed: " + err->message : "loaded");
            });
        };
    }
    void watch(admob::FullScreenAd& ad) {
        ad.onOpened = note("opened");
        ad.onClosed = note("closed");
        ad.onFailedToShow = [this](const admob::AdError& e) {
            host().queue().post([this, m = e.message] { seen.push_back("failed to show: " + m); });
        };
    }
    // Empty when nothing is on screen. It reads the core directly rather than waiting for events,
    // so a show or destroy can be checked at once.
    std::string showing() {
        auto* p = host().core().showing();
        return p ? p->network + " / " + p->format : "";
    }
};

const std::string kTestInterstitial = "ca-app-pub-3940256099942544/1033173712";

// With a delay of 2, nothing may arrive by 1.9 s and both answers must be in by 2.1 s. The fill of
// 0 applies to AdMob's rewarded ads, so the interstitial requested beside them still loads.
TEST_F(AdSdk, LoadAnswersAfterItsDelayWithAnAdOrNoFill) {
    settings.apply("delay=2, fill.admob.rewarded=0");
    std::shared_ptr<admob::InterstitialAd> inter;
    std::shared_ptr<admob::RewardedAd> rewarded;
    admob::InterstitialAd::load(host(), kTestInterstitial, {}, keep(inter));
    admob::RewardedAd::load(host(), kTestInterstitial, {}, keep(rewarded));
    seconds(1.9);
    EXPECT_TRUE(seen.empty());
    seconds(0.2);
    EXPECT_EQ(seen, (std::vector<std::string>{"loaded", "failed: No fill."}));
    ASSERT_TRUE(inter);
    EXPECT_TRUE(inter->canShowAd());
    EXPECT_FALSE(rewarded);
}

TEST_F(AdSdk, AShownAdIsAPanelNamingNetworkAndFormatAndShowsOnce) {
    settings.autoCloseSeconds = 3;
    std::shared_ptr<admob::InterstitialAd> ad;
    admob::InterstitialAd::load(host(), kTestInterstitial, {}, keep(ad));
    seconds(1.1);
    ASSERT_TRUE(ad);
    watch(*ad);
    ad->show();
    EXPECT_EQ(showing(), "AdMob / Interstitial");
    EXPECT_NE(host().core().showing()->detail.find("test ad"), std::string::npos);
    EXPECT_FALSE(ad->canShowAd());
    // Refused straight away, so its failure is recorded before the close at 3 s: the ad is still
    // on screen at 2.9 and gone at 3.1.
    ad->show();  // once only
    seconds(2.9);
    EXPECT_EQ(showing(), "AdMob / Interstitial");
    seconds(0.2);
    EXPECT_EQ(showing(), "");
    EXPECT_EQ(seen,
              (std::vector<std::string>{
                  "loaded", "opened", "failed to show: The ad has already been shown.", "closed"}));
}

struct RewardCase {
    double closeAt;  // seconds after the show
    bool rewarded;
};

class AdSdkReward : public AdSdk, public ::testing::WithParamInterface<RewardCase> {};

// The row's closing time is measured against the 5 s set here. When the reward is due it must
// arrive before closed, so code reacting to the close already knows whether it was earned.
TEST_P(AdSdkReward, TheRewardComesOnlyWhenWatchedToTheEnd) {
    settings.rewardSeconds = 5;
    std::shared_ptr<admob::RewardedAd> ad;
    admob::RewardedAd::load(host(), "ca-app-pub-3940256099942544/5224354917", {}, keep(ad));
    seconds(1.1);
    ASSERT_TRUE(ad);
    watch(*ad);
    ad->show([this](const admob::Reward& r) {
        host().queue().post([this, r] {
            seen.push_back("reward " + r.type + " " + std::to_string(int(r.amount)));
        });
    });
    EXPECT_EQ(showing(), "AdMob / Rewarded video");
    seconds(GetParam().closeAt);
    host().core().closeShowing();  // the player's Close
    seconds(0.1);
    std::vector<std::string> want{"loaded", "opened"};
    if (GetParam().rewarded) want.push_back("reward Reward 10");
    want.push_back("closed");
    EXPECT_EQ(seen, want);
}

// The middle two sit 0.1 s either side of the 5 s mark, so a shifted threshold fails one of them.
INSTANTIATE_TEST_SUITE_P(CloseTimes, AdSdkReward,
                         ::testing::Values(RewardCase{0.5, false}, RewardCase{4.9, false},
                                           RewardCase{5.1, true}, RewardCase{30, true}));

TEST_F(AdSdk, OneAdOnScreenAtATimeAndADestroyedAdLeavesWithoutClosing) {
    std::shared_ptr<admob::InterstitialAd> a, b;
    admob::InterstitialAd::load(host(), kTestInterstitial, {}, keep(a));
    admob::InterstitialAd::load(host(), kTestInterstitial, {}, keep(b));
    seconds(1.1);
    ASSERT_TRUE(a && b);
    watch(*a);
    watch(*b);
    seen.clear();
    a->show();
    b->show();
    // Takes the panel away without a closed entry. The opened entry is still expected, although a
    // is destroyed before time moves on.
    a->destroy();
    EXPECT_EQ(showing(), "");
    seconds(0.1);
    EXPECT_EQ(seen, (std::vector<std::string>{"opened",
                                              "failed to show: Another ad is already showing."}));
}

TEST_F(AdSdk, AnEmptyUnitFailsAndTheServicesGoneMeansNothingShows) {
    std::shared_ptr<admob::InterstitialAd> ad;
    // Both loads write to the same pointer. The empty unit must answer first, as seen[0] checks,
    // or its failure would overwrite the loaded ad.
    admob::InterstitialAd::load(host(), "", {}, keep(ad));
    admob::InterstitialAd::load(host(), kTestInterstitial, {}, keep(ad));
    seconds(1.1);
    ASSERT_EQ(seen.size(), 2u);
    EXPECT_NE(seen[0].find("ad unit ID is empty"), std::string::npos);
    ASSERT_TRUE(ad);
    // The ad now outlives the services it came from, so its methods must cope without them:
    // canShowAd() says no, and show() and destroy() still have to return.
    sdk.reset();  // the app shutting its services down first
    EXPECT_FALSE(ad->canShowAd());
    ad->show();
    ad->destroy();
}

TEST_F(AdSdk, BannerDrawsOnceLoadedUnlessHidden) {
    admob::BannerView banner(host(), kTestInterstitial, admob::AdSize::mediumRectangle(),
                             admob::AdPosition::Top);
    banner.loadAd({});
    // Hiding before the load is done must stick: at 1.1 s the banner is loaded yet not visible.
    banner.hide();
    EXPECT_FALSE(banner.isLoaded());
    seconds(1.1);
    EXPECT_TRUE(banner.isLoaded());
    EXPECT_FALSE(banner.isVisible());
    banner.show();
    ASSERT_EQ(host().core().banners().size(), 1u);
    const auto& b = host().core().banners().begin()->second;
    EXPECT_EQ(b.width, 300);
    EXPECT_EQ(b.height, 250);
    EXPECT_TRUE(b.visible && b.top);
    banner.destroy();
    EXPECT_TRUE(host().core().banners().empty());
}

// Changes of visible count, changes of hasFocus do not. The frames in between let each state be
// noticed; the last hide comes after unsubscribe and must add no third entry.
TEST_F(AdSdk, AppStateFollowsTheWindowBeingMinimisedAndRestored) {
    Screen screen;
    world.setService(&screen);
    auto id = admob::AppStateEventNotifier::subscribe(host(), [this](admob::AppState s) {
        host().queue().post([this, s] { seen.push_back(admob::appStateName(s)); });
    });
    frames(2);
    screen.hasFocus = false;  // another window in front: still the foreground app
    frames(3);
    screen.hasFocus = true;
    frames(2);
    screen.visible = false;
    frames(3);
    screen.visible = true;
    frames(3);
    admob::AppStateEventNotifier::unsubscribe(host(), id);
    screen.visible = false;
    frames(3);
    EXPECT_EQ(seen, (std::vector<std::string>{"Background", "Foreground"}));
}

// --- The second network ---------------------------------------------------------------------

struct VorrelSdk : AdSdk {
    vorrel::LoadListener loader() {
        return {[this](const std::string& u) { note("loaded " + u)(); },
                [this](const std::string& u, vorrel::LoadError e, const std::string&) {
                    note("load failed " + u + " " + vorrel::name(e))();
                }};
    }
    vorrel::ShowListener shower() {
        vorrel::ShowListener l;
        l.onStart = [this](const std::string& u) { note("start " + u)(); };
        l.onFailure = [this](const std::string& u, vorrel::ShowError e, const std::string&) {
            note("show failed " + u + " " + vorrel::name(e))();
        };
        l.onComplete = [this](const std::string& u, vorrel::ShowCompletionState s) {
            note("complete " + u + " " + vorrel::name(s))();
        };
        return l;
    }
};

TEST_F(VorrelSdk, LoadsNeedInitialisationAndAShowUsesTheUnitUp) {
    settings.autoCloseSeconds = 2;
    vorrel::Ads::load(host(), "Android_Interstitial", loader());
    seconds(0.1);
    vorrel::Ads::initialize(host(), "game", false, {note("init complete"), {}});
    vorrel::Ads::load(host(), "Android_Interstitial", loader());  // waits for the initialisation
    // Initialisation has not finished either, and that is the error expected: NOT_INITIALIZED, not
    // the NOT_READY that the used-up unit gets below.
    vorrel::Ads::show(host(), "Android_Interstitial", shower());  // still loading
    seconds(1.5);
    // The 1.5 s covered both the initialisation and the load that waited for it. With
    // autoCloseSeconds at 2, the 2.1 s below then ends this ad, reported as SKIPPED.
    vorrel::Ads::show(host(), "Android_Interstitial", shower());
    EXPECT_EQ(showing(), "Vorrel / Interstitial");
    vorrel::Ads::show(host(), "Android_Interstitial", shower());  // used up
    seconds(2.1);
    EXPECT_EQ(seen, (std::vector<std::string>{
                        "load failed Android_Interstitial INITIALIZE_FAILED",
                        "show failed Android_Interstitial NOT_INITIALIZED",
                        "init complete",
                        "loaded Android_Interstitial",
                        "start Android_Interstitial",
                        "show failed Android_Interstitial NOT_READY",
                        "complete Android_Interstitial SKIPPED",
                    }));
}

// --- Audience Network -----------------------------------------------------------------------

TEST_F(AdSdk, AudienceInterstitialLoadsShowsOnceAndADisposeDropsAPendingAnswer) {
    // Loads before initialize() and must fail. The object stays alive to the end of the test, or
    // its answer could be dropped like that of gone below.
    audience::InterstitialAd early(host(), "placement");
    early.onFailed = [this](const std::string& e) { note("failed " + e)(); };
    early.loadAd();
    audience::AudienceNetworkAds::initialize(host());
    audience::AdSettings::setUrlPrefix(host(), "staging");

    audience::InterstitialAd ad(host(), "placement");
    ad.onLoaded = note("loaded");
    ad.onImpression = note("impression");
    ad.onClosed = note("closed");
    ad.loadAd();
    seconds(1.1);
    EXPECT_TRUE(ad.isValid());
    EXPECT_TRUE(ad.show());
    EXPECT_EQ(showing(), "Audience Network / Interstitial");
    EXPECT_NE(host().core().showing()->detail.find("via staging"), std::string::npos);
    EXPECT_FALSE(ad.isValid());
    EXPECT_FALSE(ad.show());
    host().core().closeShowing();

    {
        audience::InterstitialAd gone(host(), "placement");
        gone.onLoaded = note("gone loaded");
        // The earlier loads answered within 1.1 s, so the 1.5 s wait below is long enough for an
        // unwanted answer to show up.
        gone.loadAd();
    }  // disposed while its load is pending
    seconds(1.5);
    EXPECT_EQ(seen, (std::vector<std::string>{"failed SDK not initialized", "loaded", "impression",
                                              "closed"}));
}

// --- Analytics ------------------------------------------------------------------------------

struct AnalyticsSdk : SdkFixture {
    // Must stand before paths, which is built from it: members are initialised in the order they
    // are declared. The test's name keeps tests out of each other's folder.
    std::filesystem::path dir =
        std::filesystem::temp_directory_path() /
        ("korvane-analytics-" + std::to_string(::testing::UnitTest::GetInstance()->random_seed()) +
         ::testing::UnitTest::GetInstance()->current_test_info()->name());
    AppPaths paths{dir};
    // Leftovers of an aborted run would add lines and raise the session number, so the folder is
    // emptied before as well as after.
    AnalyticsSdk() {
        std::filesystem::remove_all(dir);
        world.setService(&paths);
    }
    ~AnalyticsSdk() override { std::filesystem::remove_all(dir); }
    std::vector<std::string> lines() {
        std::ifstream in(dir / "events.log");
        std::vector<std::string> out;
        for (std::string l; std::getline(in, l);) out.push_back(l);
        return out;
    }
};

// 60 frames make 1.000 s and 30 more 1.500. The clock runs on through the reset: one more frame
// gives 91/60 = 1.517 in session 2, not a time near 0.
TEST_F(AnalyticsSdk, EventsGoToTheLogWithTimeAndSessionAndSessionsCount) {
    frames(60);
    analytics::Analytics::logEvent(host(), "game_started");
    frames(30);
    analytics::Analytics::logEvent(host(), "level_1_started");
    // Ends the first session; the next event starts a second one, which carries on the numbering
    // and appends to the same file.
    sdk.reset();
    frames(1);
    analytics::Analytics::logEvent(host(), "game_started");  // a second run on the same folder
    // Read while the second session is still running, so events must reach the file as they are
    // logged.
    auto l = lines();
    ASSERT_EQ(l.size(), 5u);
    EXPECT_TRUE(l[0].starts_with("# session 1 started "));
    EXPECT_EQ(l[1], "1.000\t1\tgame_started");
    EXPECT_EQ(l[2], "1.500\t1\tlevel_1_started");
    EXPECT_TRUE(l[3].starts_with("# session 2 started "));
    EXPECT_EQ(l[4], "1.517\t2\tgame_started");
    EXPECT_EQ(analytics::Analytics::events(host()), std::vector<std::string>{"game_started"});
}

TEST_F(AnalyticsSdk, BadNamesAreRefusedAndNoFolderIsAnInitialisationError) {
    // Empty, a space, a leading digit, a line break, and 41 characters. Each must log one error,
    // and none may create the file.
    for (const char* bad :
         {"", "level 1", "1_level", "two\nlines", "x_123456789_123456789_123456789_123456789"})
        analytics::Analytics::logEvent(host(), bad);
    EXPECT_EQ(sink->errors().size(), 5u);
    EXPECT_FALSE(std::filesystem::exists(dir / "events.log"));
    // No event has been accepted so far and no log file exists, so the first good name is the one
    // that needs the folder and has to throw.
    world.setService<AppPaths>(nullptr);
    EXPECT_THROW(analytics::Analytics::logEvent(host(), "game_started"),
                 analytics::InitializationError);
}

TEST_F(AnalyticsSdk, DependencyCheckAnswersTheConfiguredStatusOnTheWorker) {
    settings.apply("analytics=missing");
    std::vector<std::string> got;
    // The result list is captured by reference through both lambdas, so the wait below has to see
    // the answer delivered before the test returns.
    analytics::Analytics::checkAndFixDependenciesAsync(host(), [&](analytics::DependencyStatus s) {
        host().queue().post([&got, s] { got.push_back(analytics::name(s)); });
    });
    seconds(0.5);
    EXPECT_EQ(got, std::vector<std::string>{"UnavailableMissing"});
}

}  // namespace

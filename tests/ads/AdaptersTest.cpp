/*
 * Drives the ad adapters through the hub's static calls or directly, and checks their flags, the
 * ad on screen and the order of the log lines. Most cases take the same path: start() with fill,
 * memory or similar settings, then seconds() or frames() so that pending answers arrive, then a
 * show and a look at onScreen(). Time has to be stepped because a load is answered later than it
 * is asked for. The last two cases do without the fixture and build their own log and statics, and
 * the template case its own world.
 */
#include <gtest/gtest.h>

#include <chrono>
#include <string>
#include <thread>
#include <vector>

#include "AdsFixture.h"
#include "game/MissionState.h"
#include "platform/core/Screen.h"
#include "platform/scene/SceneFiles.h"
#include "platform/sdk/AudienceNetwork.h"

using namespace adstest;

namespace {

// This accessor and the two below dereference AdsManager1::Instance unchecked, so a test may call
// them only after start() and while the orchestrator lives.
AdmobAdsManager& admob() {
    return *AdsManager1::Instance->admobAdsManager;
}
VorrelInterstitial& vorrelInterstitial() {
    return *AdsManager1::Instance->vorrelAdsManager->vorrelInterstitial;
}
AudienceInterstitial& audienceInterstitial() {
    return *AdsManager1::Instance->fbInterstitial;
}

// The lines of `sink` from the first one equal to `from`, for order checks.
std::vector<std::string> linesFrom(const platform::CaptureSink& sink, const std::string& from) {
    std::vector<std::string> out;
    // Once the first match is stored, `out` is no longer empty and each later line is copied
    // whatever its text. Without a match the result is empty, so callers assert the size before
    // they read after[1].
    for (auto& l : sink.lines())
        if (!out.empty() || l.text == from) out.push_back(l.text);
    return out;
}

TEST_F(AdsFixture, EachAdmobFormatLoadsGooglesTestUnitInTestModeOrWithoutAnId) {
    // Only the rewarded video and the app-open ad get an id here. The interstitials and the banner
    // are left to fall back on the test unit.
    settings.apply("id.admob.rewarded=ca-app-pub-1/2, id.admob.app_open=ca-app-pub-1/3");
    auto& m = start();
    EXPECT_EQ(admob().admobInterstitial->InterstitialAdId, kAdmobTestInterstitial);  // test mode on
    EXPECT_EQ(admob().admobBanner->bannerAdId, kAdmobTestInterstitial);              // test mode on
    EXPECT_EQ(admob().admobRewardedInterstitial->adUnitId(),
              kAdmobTestInterstitial);                                    // no production id
    EXPECT_EQ(admob().admobRewardedVideo->adUnitId(), "ca-app-pub-1/2");  // the setting
    EXPECT_EQ(admob().admobAppOpenAd->adUnitId(), "ca-app-pub-1/3");
    // Test mode wins over a configured id: after the flag is set and start() is run again by hand,
    // the adapter gives the test unit although ca-app-pub-1/2 is still in the settings.
    m.admobAdsManager->admobRewardedVideo->testMode = true;
    m.admobAdsManager->admobRewardedVideo->start();
    EXPECT_EQ(admob().admobRewardedVideo->adUnitId(), kAdmobTestRewarded);
}

TEST_F(AdsFixture, AClosedInterstitialIsReplacedByANewLoadAtOnce) {
    settings.autoCloseSeconds = 2;
    start();
    seconds(1.5);
    AdsAdopter::showAdmobInterstitial();
    EXPECT_EQ(onScreen(), "AdMob / Interstitial");
    // The ad closes itself 2 seconds after the show, so 2.1 seconds lands just past the close,
    // when the new load has been asked for but not answered. The further 1.1 seconds below lets
    // that answer in.
    seconds(2.1);
    EXPECT_EQ(onScreen(), "none");
    auto after = linesFrom(*sink, "Interstitial Ad full screen content closed.");
    ASSERT_GE(after.size(), 2u);
    EXPECT_EQ(after[1], "Loading the interstitial ad.");
    EXPECT_FALSE(admob().admobInterstitial->isLoaded());
    seconds(1.1);
    EXPECT_TRUE(admob().admobInterstitial->isLoaded());
}

TEST_F(AdsFixture, ShowingAnInterstitialThatIsNotLoadedLogsAnErrorAndStillAcknowledges) {
    start("fill.admob.interstitial=0");
    seconds(1.5);
    // The result only acknowledges the call: it is true even though nothing was filled, and the
    // logged error is the one sign that no ad was shown.
    EXPECT_TRUE(admob().showInterstitialAndAck());
    EXPECT_EQ(sink->errors().back(), "Interstitial ad is not ready yet.");
}

TEST_F(AdsFixture, AMediumRectangleIsHiddenRightAfterItsRequestAndABannerIsNot) {
    start();
    // Clearing here drops the lines of the orchestrator's own banner, so the comparison below sees
    // the rectangle's alone.
    sink->clear();
    auto& rect = world.createObject("RectBanner").addComponent<AdmobBanner>();
    rect.BannerOrMediumR = AdSizeEnum::MediumRect;
    frames(1);
    EXPECT_EQ(sink->infos(),
              (std::vector<std::string>{"admobBanner", "Creating banner view", "Loading banner ad.",
                                        "Hiding banner view."}));
    seconds(1.1);
    // Both views exist by now: the orchestrator's banner, 50 high and visible, and the rectangle,
    // 250 high and still hidden after the time for its load has passed.
    std::vector<std::pair<int, bool>> views;  // height, visible
    for (auto& [id, b] : sdk->core().banners()) views.emplace_back(b.height, b.visible);
    EXPECT_EQ(views, (std::vector<std::pair<int, bool>>{{50, true}, {250, false}}));
}

TEST_F(AdsFixture, BackInTheForegroundDuringALiveMissionTheAppOpenAdWaitsForThePause) {
    platform::Screen screen;
    world.setService(&screen);
    start();
    seconds(2);
    ASSERT_TRUE(AdsManager1::isAppOpenAdReady());
    game::MissionState::live = true;
    screen.hasFocus = false;  // focus alone is not the background
    seconds(0.2);
    screen.hasFocus = true;
    seconds(0.2);
    EXPECT_FALSE(sink->contains("App State changed to : Foreground"));
    // Losing and regaining visibility is what counts as a trip to the background; the focus change
    // above left `visible` alone and logged nothing.
    screen.visible = false;
    seconds(0.2);
    screen.visible = true;
    seconds(0.5);
    EXPECT_TRUE(sink->contains("App State changed to : Foreground"));
    EXPECT_EQ(onScreen(), "none") << "not over a game in progress";
    // The return was noticed but the live mission holds the ad back. The wait is remembered, so
    // clearing `live` is enough to show it, with no second trip to the background.
    EXPECT_TRUE(admob().admobAppOpenAd->showWaiting());
    game::MissionState::live = false;  // paused, or over
    seconds(0.2);
    EXPECT_EQ(onScreen(), "AdMob / App open");
}

TEST_F(AdsFixture, TheAppOpenAdExpiresFourHoursAfterItLoadsAndShowsOnForegroundReturns) {
    using namespace std::chrono;
    platform::Screen screen;
    world.setService(&screen);
    auto clock = system_clock::time_point{} + hours(10);
    start();
    // Set before the two seconds run, so that the load answered during them is dated by this
    // clock, which moves only when the test moves it.
    admob().admobAppOpenAd->localClock = [&] { return clock; };
    seconds(2);  // initialised, then loaded "at 10:00"
    ASSERT_TRUE(AdsManager1::isAppOpenAdReady());
    // 10:00 plus 3 h 59 min is 13:59, one minute inside the four hours, so the return to the
    // foreground still finds an ad to show.
    clock += hours(3) + minutes(59);
    screen.visible = false;  // minimised, then restored
    seconds(0.2);
    screen.visible = true;
    seconds(0.2);
    EXPECT_TRUE(sink->contains("App State changed to : Foreground"));
    EXPECT_EQ(onScreen(), "AdMob / App open");
    // Shown at 13:59; a later load never comes, so at 14:00 it is not ready.
    sdk->core().closeShowing();
    clock += minutes(1);
    EXPECT_FALSE(AdsManager1::isAppOpenAdReady());
    AdsManager1::requestAppOpenAd();
    EXPECT_EQ(sink->errors().back(), "App open ad is not ready yet.");
    // One load in the whole test: neither the show nor the refused request asks for another.
    EXPECT_EQ(sink->count("Loading app open ad."), 1u);
}

TEST_F(AdsFixture, BelowTheMemoryGateTheSecondNetworkNeverInitialisesNorBecomesReady) {
    start("memory=1200");
    seconds(2);
    // Asks for a load by hand as well, to show that the gate also holds for a direct call: it ends
    // in the INITIALIZE_FAILED error and the ready flag stays false.
    vorrelInterstitial().LoadAd();
    seconds(2);
    EXPECT_FALSE(sink->contains("Vorrel Ads initialization complete."));
    EXPECT_FALSE(vorrelInterstitial().isReady);
    EXPECT_TRUE(
        sink->contains("Error loading Ad Unit: Android_Interstitial - INITIALIZE_FAILED - the SDK "
                       "is not initialized"));
}

TEST_F(AdsFixture, ASecondNetworkShowStartsTheNextLoadAtOnceAndStaysReady) {
    start("memory=4096");
    seconds(2);
    ASSERT_TRUE(sink->contains("Vorrel Ads initialization complete."));
    ASSERT_TRUE(vorrelInterstitial().isReady);
    AdsAdopter::showVorrelAd();
    EXPECT_EQ(onScreen(), "Vorrel / Interstitial");
    frames(2);  // the show start arrives
    auto after = linesFrom(*sink, "Showing Ad: Android_Interstitial");
    // The hub writes its line when the slot has returned, which falls between the adapter's show
    // line and its load line. With it erased, after[1] is the line that follows the show.
    std::erase(after, "showVorrelAdDel Invoked");  // the hub's own line
    ASSERT_GE(after.size(), 2u);
    EXPECT_EQ(after[1], "Loading Ad: Android_Interstitial");
    // Only two frames have passed since the show, and the flag is still up: showing does not lower
    // it while the next load is under way.
    EXPECT_TRUE(vorrelInterstitial().isReady);
}

// The second network's manager answers for its interstitial, and only above the memory gate
// does its show reach the screen.
TEST_F(AdsFixture, TheSecondNetworksManagerShowsThroughItsInterstitial) {
    struct Case {
        const char* settings;
        bool shows;
    };
    // Each pass runs against its own ads object. The object is destroyed at the end and a frame is
    // run, because an orchestrator that is still alive would make the next one remove itself.
    for (const Case& c : {Case{"memory=4096", true}, Case{"memory=1200", false}}) {
        start(c.settings);
        seconds(2);
        auto* m = world.findObjectOfType<VorrelAdsManager>();
        ASSERT_NE(m, nullptr);
        m->showInterstitialAd();
        EXPECT_EQ(onScreen(), c.shows ? "Vorrel / Interstitial" : "none") << c.settings;
        sdk->core().closeShowing();
        seconds(2);  // the next load
        // Here the result does follow the ad: true with 4096 of memory, false with 1200, where the
        // network never became ready.
        EXPECT_EQ(m->showInterstitial(), c.shows) << c.settings;
        sdk->core().closeShowing();
        // The rewarded calls differ: the first returns true under both settings, yet nothing
        // reaches the screen, so its result does not tell whether a video was shown.
        EXPECT_TRUE(m->ShowRewardedVideo());
        m->ShowRewardedVideoAd();
        EXPECT_EQ(onScreen(), "none");
        world.destroy(*world.find("AdsManager"));
        frames(1);
        sdk.reset();
    }
}

TEST_F(AdsFixture, AudienceLoadWhileLoadedChangesNothingAndAShowEmptiesIt) {
    // Stored before start(), since the check right after it expects the prefix to have reached the
    // network's settings already.
    prefs->setString("URL_PREFIX", "staging-");
    start();
    EXPECT_EQ(platform::audience::AdSettings::urlPrefix(*sdk), "staging-");
    auto& fb = audienceInterstitial();
    AdsAdopter::loadFbInterstitial();
    EXPECT_EQ(fb.status(), "Loading interstitial ad...");
    seconds(1.1);
    EXPECT_TRUE(fb.isLoaded);
    EXPECT_EQ(fb.status(), "Ad loaded and is valid. Click show to present!");
    sink->clear();
    AdsAdopter::loadFbInterstitial();
    EXPECT_EQ(fb.status(), "Ad loaded and is valid. Click show to present!");
    // The hub's line is the only one logged, so the second request got as far as the adapter and
    // started nothing there.
    EXPECT_EQ(sink->infos(), std::vector<std::string>{"fbInterstitialReq delegate Invoked"});
    AdsAdopter::showFbInterstitial();
    EXPECT_FALSE(fb.isLoaded);
    sdk->core().closeShowing();
    // The close is reported back through the frame loop, so `didClose` is read only after frames
    // have run.
    frames(2);
    EXPECT_TRUE(fb.didClose);
    EXPECT_TRUE(sink->contains("Interstitial ad did close."));
    // The earlier show used up the ad and no load was asked for since, so this one can only report
    // that there is nothing to show.
    AdsAdopter::showFbInterstitial();
    EXPECT_EQ(fb.status(), "Ad not loaded. Click load to request an ad.");
}

TEST_F(AdsFixture, ASecondAnalyticsManagerTakesTheSlotAndTheFirstOnesRemovalLeavesIt) {
    start();
    frames(1);
    auto& second = world.createObject("Analytics2").addComponent<FirebaseManager>();
    frames(1);
    EXPECT_EQ(FirebaseManager::Instance.get(), &second);
    // One handler and not two: the newcomer replaces the first manager's binding, so an event is
    // not sent twice.
    ASSERT_EQ(AdsAdopter::firebaseDelegate.size(), 1u);
    // Only the component is destroyed, not its object. By then the slot belongs to the second
    // manager, and the first one's removal must not empty it.
    world.destroy(*world.find("AdsManager")->getComponent<FirebaseManager>());
    frames(1);
    ASSERT_EQ(AdsAdopter::firebaseDelegate.size(), 1u);
    AdsAdopter::logEvent("game_started");
    // No data folder in this world: the service refuses and says so; the event is lost.
    EXPECT_TRUE(
        sink->contains("Firebase initialization exception caught: analytics has no data folder to "
                       "write events.log in"));
}

TEST_F(AdsFixture, ADependencyCheckThatFailsIsLoggedOnce) {
    start("analytics=updaterequired");
    // A full second of frames has run, so a count of one shows that the failed check is not
    // repeated on later frames.
    seconds(1);
    EXPECT_EQ(sink->count("Could not resolve all Firebase dependencies: UnavailableUpdateRequired"),
              1u);
}

TEST(AdsDebugLog, ObserversSubscribeFromAnyThreadAndSeeEachMessage) {
    platform::Log log;
    auto sink = std::make_shared<platform::CaptureSink>();
    log.addSink(sink);
    AdsStatics statics(log);
    std::vector<std::string> seen;
    const auto mine =
        AdsManager1::subscribeDebugLog([&](const std::string& m) { seen.push_back(m); });
    std::vector<std::thread> threads;
    // Sized before the threads start: each thread writes its own element and the vector never
    // grows, so the ids need no lock. They are read only after the joins.
    std::vector<std::uint64_t> ids(8);
    for (int i = 0; i < 8; ++i)
        threads.emplace_back(
            [&ids, i] { ids[i] = AdsManager1::subscribeDebugLog([](const std::string&) {}); });
    for (auto& t : threads) t.join();
    AdsManager1::DebugLog("hello");
    for (auto id : ids) AdsManager1::unsubscribeDebugLog(id);
    AdsManager1::unsubscribeDebugLog(mine);
    // With every observer unsubscribed the message still goes to the log, so `sink` holds both
    // texts and `seen` only the first.
    AdsManager1::DebugLog("gone");
    EXPECT_EQ(seen, std::vector<std::string>{"hello"});
    EXPECT_EQ(sink->infos(), (std::vector<std::string>{"hello", "gone"}));
}

}  // namespace

// The scene template of the ads object builds the same object as createAdsObjects.
TEST(AdsTemplate, TheTemplateIsSoundAndWiresEveryReference) {
    platform::Log log;
    AdsStatics statics(log);
    platform::ComponentRegistry registry;
    registerAdsComponents(registry);
    platform::Templates templates(
        std::make_shared<platform::DiskFolder>(platform::defaultScenesDir()), registry);
    // The check returns the problems it finds, so an empty list means the template is sound.
    EXPECT_EQ(templates.check("AdsManager"), std::vector<std::string>{});
    platform::World world(log);
    auto* root = templates.instantiate(world, "AdsManager");
    ASSERT_NE(root, nullptr);
    auto* m = root->getComponent<AdsManager1>();
    ASSERT_NE(m, nullptr);
    // No frame has been run, so the instance and the references below must be in place as soon as
    // instantiate() returns.
    EXPECT_EQ(AdsManager1::Instance.get(), m);
    // An assertion that stops the test, because the lines below dereference these references.
    ASSERT_TRUE(m->admobAdsManager && m->vorrelAdsManager && m->fbInterstitial);
    auto& a = *m->admobAdsManager;
    EXPECT_TRUE(a.admobInterstitial && a.admobRewardedInterstitial && a.admobRewardedVideo &&
                a.admobAppOpenAd && a.admobBanner);
    EXPECT_TRUE(m->vorrelAdsManager->vorrelInterstitial && m->vorrelAdsManager->vorrelrewarded);
    EXPECT_NE(root->getComponent<FirebaseManager>(), nullptr);
}

/*
 * Loads and shows AdMob ads in five formats and logs their progress. The interstitial and the two
 * rewarded formats share loadFullScreen(): start() picks a unit and requests an ad, the posted
 * result stores it in the component, and a close requests the next. The app-open ad is instead
 * requested once SDK initialisation reports back, and is shown when the app returns to the
 * foreground, or held until no mission is live. The banner keeps a view that is loaded, shown and
 * hidden. Show methods work on what an earlier load stored, so a show that comes too early
 * displays nothing.
 */
#include "ads/AdmobAds.h"

#include <sstream>

#include "ads/AdsSdk.h"
#include "game/MissionState.h"
#include "mission/GameController.h"

namespace ads {

namespace admob = platform::admob;
using platform::Ref;

namespace {

// The lines of one full-screen format; failedToOpen null: no handler for it.
struct FormatText {
    const char* loading;
    // failed, loaded and failedToOpen are prefixes: the error or response text is appended
    // directly, so each string carries its own separator. loading and closed are logged as they
    // stand.
    const char* failed;
    const char* loaded;
    const char* closed;
    const char* failedToOpen;
};

// With the last entry null, loadFullScreen() installs no onFailedToShow handler, so for this
// format the reload hangs on the close alone.
constexpr FormatText kInterstitialText{
    "Loading the interstitial ad.", "interstitial ad failed to load an ad with error : ",
    "Interstitial ad loaded with response : ", "Interstitial Ad full screen content closed.",
    nullptr};
constexpr FormatText kRewardedInterstitialText{
    "Loading the rewarded interstitial ad.",
    "rewarded interstitial ad failed to load an ad with error : ",
    "Rewarded interstitial ad loaded with response : ",
    "Rewarded interstitial ad full screen content closed.",
    "Rewarded interstitial ad failed to open full screen content with error : "};
constexpr FormatText kRewardedText{
    "Loading the rewarded ad.", "Rewarded ad failed to load an ad with error : ",
    "Rewarded ad loaded with response : ", "Rewarded Ad full screen content closed.",
    "Rewarded ad failed to open full screen content with error : "};

// Default stream formatting keeps six significant digits and drops trailing zeros: 10.0 becomes
// "10", where std::to_string would give "10.000000".
std::string number(double v) {
    std::ostringstream s;
    s << v;
    return s.str();
}

// Loads a full-screen format into Self::*held: the held ad is destroyed first, and once the
// new one has loaded, a close (or a failure to open) loads again through Self::*reload.
template <class Self, class Ad>
void loadFullScreen(Self& self, std::shared_ptr<Ad> Self::*held, void (Self::*reload)(),
                    const std::string& unit, bool keyword, const FormatText& text) {
    // Resetting the pointer would only give up this component's share, so destroy() is called
    // while the ad is still reachable. From here until a load succeeds the slot is null and
    // isLoaded() is false.
    if (auto& ad = self.*held) {
        ad->destroy();
        ad.reset();
    }
    self.world().log().info(text.loading);
    auto* sdk = sdkOf(self);
    // By now the old ad is gone and the loading line is written, SDK or not.
    if (!sdk) return;
    admob::AdRequest request;
    if (keyword) request.addKeyword("vorrel-admob-sample");
    // The handler captures text by value. The copy holds pointers to string literals, so it stays
    // valid long after this function has returned.
    Ad::load(*sdk, unit, request,
             sdk->queue().bind(Ref<Self>(&self), [held, reload, text](
                                                     Self& s, std::shared_ptr<Ad> ad,
                                                     std::optional<admob::LoadAdError> error) {
                 auto& log = s.world().log();
                 // An error and a null ad both count as failure. Nothing here schedules a retry:
                 // the slot stays null until the load method is called again.
                 if (error || !ad) {
                     log.error(std::string(text.failed) + (error ? error->toString() : ""));
                     return;
                 }
                 log.info(std::string(text.loaded) + ad->responseInfo().toString());
                 // Stored before the SDK is looked up again, so if that lookup fails the ad is
                 // still held, but without the handlers that would reload it.
                 s.*held = ad;
                 auto* sdk = sdkOf(s);
                 if (!sdk) return;
                 const Ref<Self> me(&s);
                 // The handlers hold a Ref to the component and do not capture ad: a shared
                 // pointer to the ad inside its own handler would be a cycle that keeps it alive.
                 // When the reload runs, the closed ad is still in the slot and is destroyed at
                 // the top of loadFullScreen().
                 ad->onClosed = sdk->queue().bind(me, [reload, text](Self& t) {
                     t.world().log().info(text.closed);
                     (t.*reload)();
                 });
                 if (text.failedToOpen)
                     ad->onFailedToShow =
                         sdk->queue().bind(me, [reload, text](Self& t, const admob::AdError& e) {
                             t.world().log().error(std::string(text.failedToOpen) + e.toString());
                             (t.*reload)();
                         });
             }));
}

// The reward of either rewarded format: the running mission counts as cleared and the next
// one loads. The reward's type and amount are only logged.
void grantReward(platform::Log& log, const char* what, const admob::Reward& reward) {
    // Looked up when the reward arrives, not when the ad was shown, so the controller that exists
    // at that moment is the one advanced. Without one the reward is logged and not kept for later.
    if (auto* gc = mission::GameController::Instance.get()) {
        gc->saveCompletedLevel();
        gc->NextMission();
    } else {
        log.info(std::string(what) + " reward with no mission running: nothing to skip");
    }
    // For example, "Rewarded ad" with type "coins" and amount 10.0 gives "Rewarded ad rewarded the
    // user. Type: coins, amount: 10."
    log.info(std::string(what) + " rewarded the user. Type: " + reward.type +
             ", amount: " + number(reward.amount) + ".");
}

// Returns true once show() has been called, which says nothing yet about a reward: that comes
// later through the queue, if at all. False covers a run with no SDK, an empty slot and an ad that
// cannot be shown, and none of these is logged here. The handler keeps the pointer what, so
// callers must pass a string that outlives the ad; both pass literals.
template <class Self, class Ad>
bool showRewarded(Self& self, const std::shared_ptr<Ad>& ad, const char* what) {
    auto* sdk = sdkOf(self);
    if (!sdk || !ad || !ad->canShowAd()) return false;
    ad->show(sdk->queue().bind(Ref<Self>(&self), [what](Self& s, const admob::Reward& r) {
        grantReward(s.world().log(), what, r);
    }));
    return true;
}

}  // namespace

// --- Interstitial ------------------------------------------------------------------------------

void AdmobInterstitial::describe(platform::ClassBuilder<AdmobInterstitial>& c) {
    c.field("InterstitialAdId", &AdmobInterstitial::InterstitialAdId)
        .field("testMode", &AdmobInterstitial::testMode)
        .op("requestInsterstitial", &AdmobInterstitial::requestInsterstitial)
        .op("showInterstitialAd", &AdmobInterstitial::showInterstitialAd);
}

void AdmobInterstitial::start() {
    world().log().info("admobInterstitial");
    // The choice is written back into the field, so a configured unit is replaced for good:
    // clearing testMode after start() does not bring it back.
    if (testMode || InterstitialAdId.empty()) InterstitialAdId = kAdmobTestInterstitial;
    requestInsterstitial();
}

void AdmobInterstitial::onDestroy() {
    if (interstitialAd) interstitialAd->destroy();
}

// Passes itself as the reload, which closes the loop: load, show, close, load again. The false
// leaves the sample keyword out of the request.
void AdmobInterstitial::requestInsterstitial() {
    loadFullScreen(*this, &AdmobInterstitial::interstitialAd,
                   &AdmobInterstitial::requestInsterstitial, InterstitialAdId, false,
                   kInterstitialText);
}

// An ad that is not ready is only logged; no load is started from here. A shown ad stays in the
// slot until its close handler reloads.
void AdmobInterstitial::showInterstitialAd() {
    if (interstitialAd && interstitialAd->canShowAd()) {
        world().log().info("Showing interstitial ad.");
        interstitialAd->show();
    } else {
        world().log().error("Interstitial ad is not ready yet.");
    }
}

bool AdmobInterstitial::showInsterstitialAndAck() {
    showInterstitialAd();
    return true;
}

// --- Rewarded interstitial -----------------------------------------------------------------------

void AdmobRewardedInterstitial::describe(platform::ClassBuilder<AdmobRewardedInterstitial>& c) {
    // _adUnitId is not registered as a field, since start() overwrites it from the settings.
    c.field("testMode", &AdmobRewardedInterstitial::testMode)
        .op("LoadRewardedInterstitialAd", &AdmobRewardedInterstitial::LoadRewardedInterstitialAd)
        .op("ShowRewardedInterstitialAd", &AdmobRewardedInterstitial::ShowRewardedInterstitialAd);
}

void AdmobRewardedInterstitial::start() {
    // An empty result stands for "not configured" and selects the test unit, so the load below has
    // a unit in either case.
    _adUnitId = productionId(*this, "admob.rewarded_interstitial");
    if (testMode || _adUnitId.empty()) _adUnitId = kAdmobTestInterstitial;
    LoadRewardedInterstitialAd();
}

void AdmobRewardedInterstitial::onDestroy() {
    if (rewardedInterstitialAd) rewardedInterstitialAd->destroy();
}

// Unlike the interstitial, this format adds the keyword and also reloads after a failure to open,
// because its text has a failedToOpen entry.
void AdmobRewardedInterstitial::LoadRewardedInterstitialAd() {
    loadFullScreen(*this, &AdmobRewardedInterstitial::rewardedInterstitialAd,
                   &AdmobRewardedInterstitial::LoadRewardedInterstitialAd, _adUnitId, true,
                   kRewardedInterstitialText);
}

bool AdmobRewardedInterstitial::ShowRewardedInterstitialAdAndAck() {
    return showRewarded(*this, rewardedInterstitialAd, "Rewarded interstitial ad");
}

// --- Rewarded video ----------------------------------------------------------------------------

void AdmobRewardedVideo::describe(platform::ClassBuilder<AdmobRewardedVideo>& c) {
    c.field("testMode", &AdmobRewardedVideo::testMode)
        .op("LoadRewardedAd", &AdmobRewardedVideo::LoadRewardedAd)
        .op("ShowRewardedAd", &AdmobRewardedVideo::ShowRewardedAd);
}

void AdmobRewardedVideo::start() {
    // The id must be settled before LoadRewardedAd(), which passes _adUnitId on as it stands at
    // the time of the call. Each later reload reads the same member again.
    _adUnitId = productionId(*this, "admob.rewarded");
    if (testMode || _adUnitId.empty()) _adUnitId = kAdmobTestRewarded;
    LoadRewardedAd();
}

void AdmobRewardedVideo::onDestroy() {
    if (rewardedAd) rewardedAd->destroy();
}

void AdmobRewardedVideo::LoadRewardedAd() {
    loadFullScreen(*this, &AdmobRewardedVideo::rewardedAd, &AdmobRewardedVideo::LoadRewardedAd,
                   _adUnitId, true, kRewardedText);
}

// Does not wait for the reward: the mission is advanced by grantReward() in a later callback,
// after this has returned.
bool AdmobRewardedVideo::ShowRewardedAdAndAck() {
    return showRewarded(*this, rewardedAd, "Rewarded ad");
}

// --- App open ------------------------------------------------------------------------------------

void AdmobAppOpenAd::describe(platform::ClassBuilder<AdmobAppOpenAd>& c) {
    c.field("testMode", &AdmobAppOpenAd::testMode)
        .op("LoadAd", &AdmobAppOpenAd::LoadAd)
        .op("ShowAd", &AdmobAppOpenAd::ShowAd)
        .op("DestroyAd", &AdmobAppOpenAd::DestroyAd)
        .op("LogResponseInfo", &AdmobAppOpenAd::LogResponseInfo);
}

// The subscription id is kept so that onDestroy() can cancel it; 0 stands for no subscription. A
// state change may arrive before an ad has loaded, in which case ShowAd() just logs that none is
// ready.
void AdmobAppOpenAd::awake() {
    if (auto* sdk = sdkOf(*this))
        appStateSubscription_ = admob::AppStateEventNotifier::subscribe(
            *sdk,
            sdk->queue().bind(Ref<AdmobAppOpenAd>(this), [](AdmobAppOpenAd& s, admob::AppState st) {
                s.onAppStateChanged(st);
            }));
}

// Picks the unit without loading, as the load waits for AdmobAdsManager's initialisation callback.
// The id is worked out afresh from the setting and testMode, so a run forced early by LoadAd() and
// the regular one agree when those are unchanged.
void AdmobAppOpenAd::start() {
    const std::string production = productionId(*this, "admob.app_open");
    // The conditional binds more loosely than ||, so this reads as (testMode ||
    // production.empty()) ? test unit : production.
    _adUnitId = testMode || production.empty() ? kAdmobTestRewarded : production;
}

void AdmobAppOpenAd::onDestroy() {
    if (auto* sdk = sdkOf(*this); sdk && appStateSubscription_)
        admob::AppStateEventNotifier::unsubscribe(*sdk, appStateSubscription_);
    // Zeroing the id keeps a repeated call from unsubscribing twice.
    appStateSubscription_ = 0;
    if (_appOpenAd) _appOpenAd->destroy();
}

void AdmobAppOpenAd::LoadAd() {
    if (_appOpenAd) DestroyAd();
    if (_adUnitId.empty()) start();  // asked before its first frame
    world().log().info("Loading app open ad.");
    auto* sdk = sdkOf(*this);
    if (!sdk) return;
    admob::AppOpenAd::load(
        *sdk, _adUnitId, admob::ScreenOrientation::Portrait, admob::AdRequest{},
        sdk->queue().bind(Ref<AdmobAppOpenAd>(this), [](AdmobAppOpenAd& s,
                                                        std::shared_ptr<admob::AppOpenAd> ad,
                                                        std::optional<admob::LoadAdError> error) {
            auto& log = s.world().log();
            // On either failure below _appOpenAd stays null, as the previous ad was destroyed
            // before the request went out.
            if (error) {
                log.error("App open ad failed to load an ad with error : " + error->toString());
                return;
            }
            if (!ad) {
                log.error(
                    "Unexpected error: App open ad load event fired with  null ad and null error.");
                return;
            }
            log.info("App open ad loaded with response : " + ad->responseInfo().toString());
            s._appOpenAd = ad;
            // The lifetime counts from the arrival of the ad, not from the request. An ad that
            // arrives at 09:00 can be shown until just before 13:00; at 13:00 exactly the strict
            // comparison in isAppOpenAdReadyToShow() rejects it.
            s._expireTime = s.localClock() + TIMEOUT;
            auto* sdk = sdkOf(s);
            if (!sdk) return;
            const Ref<AdmobAppOpenAd> me(&s);
            auto& q = sdk->queue();
            // say holds q by reference, which is fine because it is called only inside this
            // callback. The handlers it returns own copies of me and line.
            auto say = [&q, me](std::string line) {
                return q.bind(me, [line](AdmobAppOpenAd& t) { t.world().log().info(line); });
            };
            // valueMicros counts millionths of the currency unit and is logged unconverted: 1.25
            // USD appears as "1250000 USD".
            ad->onPaid = q.bind(me, [](AdmobAppOpenAd& t, const admob::AdValue& v) {
                t.world().log().info("App open ad paid " + std::to_string(v.valueMicros) + " " +
                                     v.currencyCode + ".");
            });
            ad->onImpression = say("App open ad recorded an impression.");
            ad->onClicked = say("App open ad was clicked.");
            ad->onOpened = say("App open ad full screen content opened.");
            // Closing only logs. The shown ad stays in _appOpenAd until LoadAd(), DestroyAd() or
            // onDestroy() deals with it.
            ad->onClosed = say("App open ad full screen content closed.");
            ad->onFailedToShow = q.bind(me, [](AdmobAppOpenAd& t, const admob::AdError& e) {
                t.world().log().error(
                    "App open ad failed to open full screen content with error : " + e.toString());
            });
        }));
}

bool AdmobAppOpenAd::isAppOpenAdReadyToShow() const {
    // The null test must come first, since the calls after it go through the pointer.
    return _appOpenAd && _appOpenAd->canShowAd() && localClock() < _expireTime;
}

// An expired ad is reported in the same way as a missing one, and is left in place.
void AdmobAppOpenAd::ShowAd() {
    if (isAppOpenAdReadyToShow()) {
        world().log().info("Showing app open ad.");
        _appOpenAd->show();
    } else {
        world().log().error("App open ad is not ready yet.");
    }
}

void AdmobAppOpenAd::DestroyAd() {
    if (!_appOpenAd) return;
    world().log().info("Destroying app open ad.");
    _appOpenAd->destroy();
    _appOpenAd.reset();
}

void AdmobAppOpenAd::LogResponseInfo() {
    if (_appOpenAd) world().log().info(_appOpenAd->responseInfo().toString());
}

void AdmobAppOpenAd::onAppStateChanged(admob::AppState state) {
    world().log().info(std::string("App State changed to : ") + admob::appStateName(state));
    // Leaving the foreground does not clear showWaiting_, so a show that is already waiting
    // survives another trip to the background.
    if (state != admob::AppState::Foreground) return;
    // Never over a game in progress: it waits until the mission is paused or over.
    if (game::MissionState::live)
        showWaiting_ = true;
    else
        ShowAd();
}

void AdmobAppOpenAd::update() {
    if (!showWaiting_ || game::MissionState::live) return;
    // Cleared before the attempt, so each wait gives one try: if no ad is ready then, the request
    // lapses. Several returns during one mission also collapse into a single show.
    showWaiting_ = false;
    ShowAd();
}

// --- Banner --------------------------------------------------------------------------------------

void AdmobBanner::describe(platform::ClassBuilder<AdmobBanner>& c) {
    c.field("BannerOrMediumR", &AdmobBanner::BannerOrMediumR)
        .field("bannerAdId", &AdmobBanner::bannerAdId)
        .field("testMode", &AdmobBanner::testMode)
        .op("requestBanner", &AdmobBanner::requestBanner)
        .op("ShowAd", &AdmobBanner::ShowAd)
        .op("HideAd", &AdmobBanner::HideAd)
        .op("DestroyAd", &AdmobBanner::DestroyAd);
}

void AdmobBanner::start() {
    world().log().info("admobBanner");
    if (testMode || bannerAdId.empty()) bannerAdId = kAdmobTestInterstitial;
    // Must precede requestBanner(), because the size is handed to the view's constructor. Nothing
    // else in the class assigns adSize, so a later change of BannerOrMediumR does not resize the
    // banner.
    adSize = BannerOrMediumR == AdSizeEnum::MediumRect ? admob::AdSize::mediumRectangle()
                                                       : admob::AdSize::banner();
    requestBanner();
}

void AdmobBanner::onDestroy() {
    _bannerView.reset();
}

// Reuses an existing view, so repeated requests load into the same one. The pointer is tested
// again after creation because CreateBannerView() leaves it null when there is no SDK.
void AdmobBanner::requestBanner() {
    if (!_bannerView) CreateBannerView();
    world().log().info("Loading banner ad.");
    if (_bannerView) _bannerView->loadAd(admob::AdRequest{});
    // A medium rectangle is kept hidden until ShowAd() is called. Requesting again while it is
    // visible hides it too.
    if (BannerOrMediumR == AdSizeEnum::MediumRect) HideAd();
}

void AdmobBanner::CreateBannerView() {
    world().log().info("Creating banner view");
    // The old view goes before its replacement is built, so the component never owns two. The new
    // view holds no ad until requestBanner() loads one.
    if (_bannerView) DestroyAd();
    if (auto* sdk = sdkOf(*this))
        _bannerView =
            std::make_unique<admob::BannerView>(*sdk, bannerAdId, adSize, admob::AdPosition::Top);
}

void AdmobBanner::ShowAd() {
    if (!_bannerView) return;
    world().log().info("Showing banner view.");
    _bannerView->show();
}

// Hiding keeps the view, so ShowAd() can bring it back. After DestroyAd(), ShowAd() does nothing
// until a new view has been created.
void AdmobBanner::HideAd() {
    if (!_bannerView) return;
    world().log().info("Hiding banner view.");
    _bannerView->hide();
}

void AdmobBanner::DestroyAd() {
    if (!_bannerView) return;
    world().log().info("Destroying banner ad.");
    _bannerView.reset();
}

// --- Container -----------------------------------------------------------------------------------

void AdmobAdsManager::describe(platform::ClassBuilder<AdmobAdsManager>& c) {
    c.field("admobInterstitial", &AdmobAdsManager::admobInterstitial)
        .field("admobRewardedInterstitial", &AdmobAdsManager::admobRewardedInterstitial)
        .field("admobRewardedVideo", &AdmobAdsManager::admobRewardedVideo)
        .field("admobAppOpenAd", &AdmobAdsManager::admobAppOpenAd)
        .field("admobBanner", &AdmobAdsManager::admobBanner)
        .field("testMode", &AdmobAdsManager::testMode);
}

void AdmobAdsManager::awake() {
    auto* sdk = sdkOf(*this);
    if (!sdk) return;
    // Whatever the status, the app-open ad loads now, and only now.
    admob::MobileAds::initialize(
        *sdk, sdk->queue().bind(Ref<AdmobAdsManager>(this),
                                [](AdmobAdsManager& s, const admob::InitializationStatus&) {
                                    // The reference is read when the callback runs, not when
                                    // initialisation starts, hence the null test at this point.
                                    if (auto* a = s.admobAppOpenAd.get()) a->LoadAd();
                                }));
}

// Answers true even with no interstitial component, so a caller that waits for the acknowledgement
// can go on. The rewarded variants below answer false when nothing was shown.
bool AdmobAdsManager::showInterstitialAndAck() {
    if (auto* a = admobInterstitial.get()) a->showInsterstitialAndAck();
    return true;
}

bool AdmobAdsManager::showRewardedInterstitialAndAck() {
    auto* a = admobRewardedInterstitial.get();
    return a && a->ShowRewardedInterstitialAdAndAck();
}

void AdmobAdsManager::showRewardedInterstitial() {
    if (auto* a = admobRewardedInterstitial.get()) a->ShowRewardedInterstitialAd();
}

bool AdmobAdsManager::showRewardedVideoAndAck() {
    auto* a = admobRewardedVideo.get();
    return a && a->ShowRewardedAdAndAck();
}

void AdmobAdsManager::showRewardedVideo() {
    if (auto* a = admobRewardedVideo.get()) a->ShowRewardedAd();
}

// Goes straight to ShowAd() without the MissionState::live test made in onAppStateChanged(), so
// the caller must pick a fitting moment.
void AdmobAdsManager::showAppOpenAd() {
    if (auto* a = admobAppOpenAd.get()) a->ShowAd();
}

}  // namespace ads

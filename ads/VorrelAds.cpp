/*
 * Drives the Vorrel SDK: the manager initialises it in awake, and the interstitial and rewarded
 * components each load their unit in start. Both go through the shared loadUnit and showUnit
 * templates, which log the request, bind the listeners to the component through the SDK's queue
 * and call the SDK. A show that starts triggers the next load, so a unit refills itself after its
 * first load. Only the interstitial tracks readiness, in isReady, which load results change and
 * its show paths consult, except ShowAd.
 */
#include "ads/VorrelAds.h"

#include "ads/AdsSdk.h"
#include "platform/sdk/Vorrel.h"

namespace ads {

namespace vorrel = platform::vorrel;
using platform::Ref;

// The comparison is strict: a device reporting exactly 1200 MB fails and one reporting 1201
// passes.
bool passesVorrelMemoryGate(const platform::Component& c) {
    auto* sdk = sdkOf(c);
    return sdk && sdk->core().deviceMemoryMB() > kVorrelMemoryGateMB;
}

namespace {

// Load and show for a unit; `loadedLine` is what a success logs, `onLoaded` what it sets.
template <class Self, class OnLoaded, class OnFailed>
void loadUnit(Self& self, const std::string& unit, const char* loadedLine, OnLoaded onLoaded,
              OnFailed onFailed) {
    // Logged before the service check, so the request leaves a trace even in a run with no SDK.
    self.world().log().info("Loading Ad: " + unit);
    auto* sdk = sdkOf(self);
    if (!sdk) return;
    auto& q = sdk->queue();
    const Ref<Self> me(&self);
    // Success listener first, failure second. loadedLine is captured as a bare pointer and read
    // when the answer comes, so callers must pass text that outlives the request, such as a string
    // literal.
    vorrel::Ads::load(*sdk, unit,
                      {q.bind(me,
                              [loadedLine, onLoaded](Self& s, const std::string& u) {
                                  s.world().log().info(loadedLine);
                                  onLoaded(s, u);
                              }),
                       q.bind(me, [onFailed](Self& s, const std::string& u, vorrel::LoadError e,
                                             const std::string& m) {
                           s.world().log().info("Error loading Ad Unit: " + u + " - " +
                                                vorrel::name(e) + " - " + m);
                           // onFailed is not told which unit failed; only the log line above names
                           // it.
                           onFailed(s);
                       })});
}

template <class Self>
void showUnit(Self& self, const std::string& unit) {
    // Self must have a LoadAd method, because the start listener below calls it.
    self.world().log().info("Showing Ad: " + unit);
    auto* sdk = sdkOf(self);
    if (!sdk) return;
    auto& q = sdk->queue();
    const Ref<Self> me(&self);
    vorrel::ShowListener l;
    // A failed show is only logged: it neither clears readiness nor asks for another load, since
    // reloading hangs on onStart alone.
    l.onFailure =
        q.bind(me, [](Self& s, const std::string& u, vorrel::ShowError e, const std::string& m) {
            s.world().log().info("Error showing Ad Unit " + u + ": " + vorrel::name(e) + " - " + m);
        });
    // The next ad loads while this one plays.
    l.onStart = q.bind(me, [](Self& s, const std::string&) { s.LoadAd(); });
    vorrel::Ads::show(*sdk, unit, l);
}

}  // namespace

// --- Interstitial ------------------------------------------------------------------------------

void VorrelInterstitial::describe(platform::ClassBuilder<VorrelInterstitial>& c) {
    c.field("_androidAdUnitId", &VorrelInterstitial::_androidAdUnitId)
        .field("isReady", &VorrelInterstitial::isReady)
        .op("LoadAd", &VorrelInterstitial::LoadAd)
        .op("ShowAd", &VorrelInterstitial::ShowAd)
        .op("showInterstitialAd", &VorrelInterstitial::showInterstitialAd);
}

void VorrelInterstitial::start() {
    // The gate covers this first load only. The reload after a show calls LoadAd directly.
    if (passesVorrelMemoryGate(*this)) LoadAd();
}

void VorrelInterstitial::LoadAd() {
    // Not gated: below the gate it reaches an SDK that was never initialised, which says so.
    loadUnit(
        *this, _androidAdUnitId, "Vorrel Ad Loaded",
        [](VorrelInterstitial& s, const std::string& unit) {
            // _androidAdUnitId is a public field and may change while a load is under way; a
            // success for the earlier unit then does not mark the new one ready.
            if (unit == s._androidAdUnitId) s.isReady = true;
        },
        [](VorrelInterstitial& s) { s.isReady = false; });
}

void VorrelInterstitial::ShowAd() {
    // isReady is not consulted, so this may ask for a unit that has not loaded; a failure reported
    // by the SDK ends up in showUnit's log line.
    if (passesVorrelMemoryGate(*this)) show();
}

void VorrelInterstitial::showInterstitialAd() {
    // Checks readiness but not memory; VorrelAdsManager::showInterstitialAd adds the gate in front
    // of it.
    if (isReady) show();
}

bool VorrelInterstitial::showInterstitial() {
    if (!isReady) return false;
    show();
    // show() does not clear isReady itself, so true means that a loaded unit was asked to show,
    // not that the ad reached the screen. A failure to show comes later, through the listener.
    return isReady;
}

void VorrelInterstitial::show() {
    showUnit(*this, _androidAdUnitId);
}

// --- Rewarded ----------------------------------------------------------------------------------

void VorrelRewarded::describe(platform::ClassBuilder<VorrelRewarded>& c) {
    c.field("_androidAdUnitId", &VorrelRewarded::_androidAdUnitId)
        .op("LoadAd", &VorrelRewarded::LoadAd)
        .op("ShowAd", &VorrelRewarded::ShowAd);
}

void VorrelRewarded::start() {
    // Unlike the interstitial, this first load does not pass through the memory gate.
    LoadAd();
}

void VorrelRewarded::LoadAd() {
    // Both callbacks are empty because this class keeps no ready flag; the outcome shows only in
    // the log.
    loadUnit(
        *this, _androidAdUnitId, "Vorrel Rewarded Ad Loaded",
        [](VorrelRewarded&, const std::string&) {}, [](VorrelRewarded&) {});
}

void VorrelRewarded::ShowAd() {
    // With no ready flag to check, the request always goes to showUnit, and an ad that starts
    // loads its successor.
    showUnit(*this, _androidAdUnitId);
}

// --- Initialisation ----------------------------------------------------------------------------

void VorrelAdsManager::describe(platform::ClassBuilder<VorrelAdsManager>& c) {
    c.field("vorrelInterstitial", &VorrelAdsManager::vorrelInterstitial)
        .field("vorrelrewarded", &VorrelAdsManager::vorrelrewarded)
        .op("showInterstitialAd", &VorrelAdsManager::showInterstitialAd)
        .op("ShowRewardedVideoAd", &VorrelAdsManager::ShowRewardedVideoAd);
}

bool VorrelAdsManager::showInterstitial() {
    auto* i = vorrelInterstitial.get();
    // An unset reference answers false, the same as an interstitial that is not ready.
    return i && i->showInterstitial();
}

void VorrelAdsManager::showInterstitialAd() {
    // Two conditions apply in turn: the memory gate here, then isReady inside the interstitial.
    if (!passesVorrelMemoryGate(*this)) return;
    if (auto* i = vorrelInterstitial.get()) i->showInterstitialAd();
}

void VorrelAdsManager::awake() {
    // Read before the early return, so gameId() also answers on a device that fails the gate and
    // never initialises the SDK.
    gameId_ = productionId(*this, "vorrel.gameId");
    auto* sdk = sdkOf(*this);
    if (!sdk || !passesVorrelMemoryGate(*this)) return;
    auto& q = sdk->queue();
    const Ref<VorrelAdsManager> me(this);
    // Both outcomes are only logged. No load waits for completion here; the units ask for their
    // ads from their own start.
    vorrel::Ads::initialize(
        *sdk, gameId_, false,
        {q.bind(me,
                [](VorrelAdsManager& s) {
                    s.world().log().info("Vorrel Ads initialization complete.");
                }),
         q.bind(me, [](VorrelAdsManager& s, vorrel::InitializationError e, const std::string& m) {
             s.world().log().info(std::string("Vorrel Ads Initialization Failed: ") +
                                  vorrel::name(e) + " - " + m);
         })});
}

}  // namespace ads

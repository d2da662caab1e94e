#pragma once
// The ad orchestrator: one persistent component that holds the network adapters, binds its
// operations into the hub's slots, and decides which network serves a full-screen request.
//
//   pause, failure, completion  showShufflingPriorityAd: alternates two chains, Audience
//                               Network -> second network -> AdMob, and second network ->
//                               Audience Network -> AdMob (AdMob's interstitial is the last
//                               resort of both)
//   splash, mission chosen      AdsAdopter::showAdmobInterstitial -> AdMob interstitial alone
//   level skip                  showRewardedAdmob: alternates rewarded interstitial first and
//                               rewarded video first; the reward itself skips the mission
//
// Callers use the static request helpers: with no orchestrator in the run (tests, or before
// the first splash) a request is dropped without a log line and a readiness question
// answers false. Main thread only, except OnDebugLog's subscribe and unsubscribe.
#include <atomic>
#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "ads/AdmobAds.h"
#include "ads/AudienceInterstitial.h"
#include "ads/VorrelAds.h"
#include "platform/core/Component.h"
#include "platform/core/Object.h"

namespace ads {

class AdsManager1 : public platform::Component {
    KV_COMPONENT(AdsManager1)
  public:
    // The one live orchestrator; empty until one is created and again once it is destroyed.
    static inline constinit platform::Ref<AdsManager1> Instance;
    // Both alternations run for the whole process, across missions and scenes.
    static inline bool fbPriority = true;  // next shuffled request: Audience Network first
    static inline bool rewardedInterstitial = false;  // false: the next rewarded request tries
                                                      // the rewarded interstitial first

    // --- Scene fields ----------------------------------------------------------------------
    bool vorrelTestAds = true;                // read by nothing: the adapters have their settings
    std::string vorrelPlacementId = "video";  // read by nothing
    platform::Ref<VorrelAdsManager> vorrelAdsManager;
    platform::Ref<AdmobAdsManager> admobAdsManager;
    platform::Ref<AudienceInterstitial> fbInterstitial;

    static void describe(platform::ClassBuilder<AdsManager1>& c);

    // A second orchestrator (its scene reloaded) removes itself; the first one becomes
    // Instance and survives scene loads.
    void awake() override;
    void start() override;  // binds the hub slots
    void onDestroy() override;

    // --- Operations ----------------------------------------------------------------------------
    void showShufflingPriorityAd();
    void showFbInterstitialThenVorrel();
    void showVorrelAdThenFb();
    void showInterstitialElseSPriority();
    void showVorrel();
    void showRewardedAdmob();
    void showAppOpenAdd();
    static void audioSetting();

    // --- Debug messages ------------------------------------------------------------------------
    using DebugEvent = std::function<void(const std::string&)>;
    // Any thread. Answers an id for unsubscribe.
    static std::uint64_t subscribeDebugLog(DebugEvent observer);
    static void unsubscribeDebugLog(std::uint64_t id);
    static void DebugLog(const std::string& msg);

    // --- Requests through Instance ------------------------------------------------------------
    static void requestShufflingPriorityAd();
    static void requestRewardedAdmob();
    static void requestAppOpenAd();
    static void requestBannerShow();
    static void requestBannerHide();
    static bool isAppOpenAdReady();

    // A fresh process: both alternations back to their first state (tests).
    static void resetAlternation() {
        fbPriority = true;
        rewardedInterstitial = false;
    }

  private:
    void showAdmobFallback();
    bool vorrelReady() const;

    std::uint64_t interstitialBinding_ = 0;
};

}  // namespace ads

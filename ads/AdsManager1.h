#pragma once
// The ad orchestrator: one persistent component that decides which network serves a
// request. For now it holds only its place: the one-instance rule and the requests
// callers make through Instance, all of which do nothing yet.
//
// Callers use the static request helpers below rather than Instance directly: with no
// orchestrator in the run (tests, or before the first splash) a request is dropped without
// a log line, and a readiness question answers false.
#include "platform/core/Component.h"
#include "platform/core/Object.h"

namespace ads {

class AdsManager1 : public platform::Component {
    KV_COMPONENT(AdsManager1)
public:
    // The one live orchestrator; empty until one is created and again once it is destroyed.
    static inline constinit platform::Ref<AdsManager1> Instance;

    struct AdmobBanner {
        void ShowAd() {}
        void HideAd() {}
    };
    struct AdmobAppOpenAd {
        bool isAppOpenAdReadyToShow() const { return false; }
    };
    struct AdmobAdsManager {
        AdmobBanner admobBanner;
        AdmobAppOpenAd admobAppOpenAd;
    };
    AdmobAdsManager admobAdsManager;

    void showShufflingPriorityAd() {}
    void showRewardedAdmob() {}
    void showAppOpenAdd() {}

    // Requests through Instance; each does nothing while there is no orchestrator.
    static void requestShufflingPriorityAd();
    static void requestRewardedAdmob();
    static void requestAppOpenAd();
    static void requestBannerShow();
    static void requestBannerHide();
    static bool isAppOpenAdReady();

    // A second orchestrator (its scene reloaded) removes itself; the first one becomes
    // Instance and survives scene loads.
    void awake() override;
};

}  // namespace ads

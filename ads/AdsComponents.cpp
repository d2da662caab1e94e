/*
 * Creates the ad objects under one root and links their components, and fills empty ids from the
 * settings. createAdsObjects() does all its wiring inside one batch.
 */
#include "ads/AdsComponents.h"

#include "ads/AdsSdk.h"
#include "platform/core/World.h"

namespace ads {

// An id already set on the component wins over the settings.
void Ids::awake() {
    if (appId.empty()) appId = productionId(*this, "admob.app");
    if (interstitialId.empty()) interstitialId = productionId(*this, "admob.interstitial");
}

AdsManager1& createAdsObjects(platform::World& world) {
    // A second call returns the existing manager and leaves world untouched, so there is one tree
    // at a time.
    if (auto* m = AdsManager1::Instance.get()) return *m;
    world.beginBatch();  // everything references everything before anything wakes
    auto& root = world.createObject("AdsManager");
    auto& admob = world.createObject("Admob", &root);
    auto& vorrel = world.createObject("Vorrel", &root);
    auto& audience = world.createObject("AudienceNetwork", &root);

    auto& a = admob.addComponent<AdmobAdsManager>();
    a.admobInterstitial = &admob.addComponent<AdmobInterstitial>();
    a.admobRewardedInterstitial = &admob.addComponent<AdmobRewardedInterstitial>();
    a.admobRewardedVideo = &admob.addComponent<AdmobRewardedVideo>();
    a.admobAppOpenAd = &admob.addComponent<AdmobAppOpenAd>();
    a.admobBanner = &admob.addComponent<AdmobBanner>();

    auto& v = vorrel.addComponent<VorrelAdsManager>();
    v.vorrelInterstitial = &vorrel.addComponent<VorrelInterstitial>();
    v.vorrelrewarded = &vorrel.addComponent<VorrelRewarded>();

    auto& m = root.addComponent<AdsManager1>();
    // Must be set before endBatch(), since components may use these references as soon as they
    // wake.
    m.admobAdsManager = &a;
    m.vorrelAdsManager = &v;
    m.fbInterstitial = &audience.addComponent<AudienceInterstitial>();
    root.addComponent<FirebaseManager>();
    world.endBatch();
    return m;
}

}  // namespace ads

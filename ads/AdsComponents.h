#pragma once
// Every ad and analytics component, for the scene loader's registry (anything with add<T>()),
// and the persistent ads object built in code.
#include "ads/AdmobAds.h"
#include "ads/AdsAdopter.h"
#include "ads/AdsManager1.h"
#include "ads/AudienceInterstitial.h"
#include "ads/FirebaseManager.h"
#include "ads/LegacyAds.h"
#include "ads/VorrelAds.h"

namespace platform {
class World;
}

namespace ads {

template <class Reg>
void registerAdsComponents(Reg& r) {
    r.template add<AdsAdopter>();
    r.template add<AdsManager1>();
    r.template add<AdmobAdsManager>();
    r.template add<AdmobInterstitial>();
    r.template add<AdmobRewardedInterstitial>();
    r.template add<AdmobRewardedVideo>();
    r.template add<AdmobAppOpenAd>();
    r.template add<AdmobBanner>();
    r.template add<VorrelAdsManager>();
    r.template add<VorrelInterstitial>();
    r.template add<VorrelRewarded>();
    r.template add<AudienceInterstitial>();
    r.template add<FirebaseManager>();
    r.template add<MediationADS>();
    r.template add<HezapIncentivizedAD>();
    r.template add<Ids>();
}

// The object the first splash needs: "AdsManager" (orchestrator and analytics, surviving
// scene loads) with one child per network holding its adapters, every reference set. If an
// orchestrator already exists, builds nothing and answers it. The scene template
// scenes/templates/AdsManager.json describes the same object.
AdsManager1& createAdsObjects(platform::World& world);

}  // namespace ads

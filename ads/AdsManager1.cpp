#include "ads/AdsManager1.h"

#include "platform/core/GameObject.h"
#include "platform/core/World.h"

namespace ads {

void AdsManager1::awake() {
    if (Instance && Instance.get() != this) {
        world().destroy(*this);
        return;
    }
    Instance = this;
    world().dontDestroyOnLoad(gameObject());
}

void AdsManager1::requestShufflingPriorityAd() {
    if (auto* m = Instance.get()) m->showShufflingPriorityAd();
}

void AdsManager1::requestRewardedAdmob() {
    if (auto* m = Instance.get()) m->showRewardedAdmob();
}

void AdsManager1::requestAppOpenAd() {
    if (auto* m = Instance.get()) m->showAppOpenAdd();
}

void AdsManager1::requestBannerShow() {
    if (auto* m = Instance.get()) m->admobAdsManager.admobBanner.ShowAd();
}

void AdsManager1::requestBannerHide() {
    if (auto* m = Instance.get()) m->admobAdsManager.admobBanner.HideAd();
}

bool AdsManager1::isAppOpenAdReady() {
    auto* m = Instance.get();
    return m && m->admobAdsManager.admobAppOpenAd.isAppOpenAdReadyToShow();
}

}  // namespace ads

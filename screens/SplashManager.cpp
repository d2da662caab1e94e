/*
 * Leads from the splash to the main menu: the end of the loading run calls nextLevel, whose
 * routine asks for an ad and then loads the scene, while a timer set in awake loads another ad.
 */
#include "screens/SplashManager.h"

#include "ads/AdsAdopter.h"
#include "ads/AdsManager1.h"
#include "platform/core/World.h"

namespace Qor {

void SplashManager::describe(platform::ClassBuilder<SplashManager>& c) {
    c.field("loading", &SplashManager::loading)
        .op("nextLevel", &SplashManager::nextLevel)
        .op("loadFbInterstitial", &SplashManager::loadFbInterstitial);
}

void SplashManager::awake() {
    auto* l = loading.get();
    if (!l) return;
    platform::Ref<SplashManager> self(this);
    // Added before the object is activated; the Ref keeps a late event from reaching a destroyed
    // manager.
    l->eventAfterLoading.addListener([self] {
        if (auto* s = self.get()) s->nextLevel();
    });
    l->gameObject().setActive(true);
    invoke("loadFbInterstitial", 1.5);
}

void SplashManager::nextLevel() {
    startRoutine(openMainMenu());
}

platform::Routine SplashManager::openMainMenu() {
    if (ads::AdsManager1::isAppOpenAdReady())
        ads::AdsManager1::requestAppOpenAd();
    else
        ads::AdsAdopter::showAdmobInterstitial();
    co_await platform::WaitSeconds{0.5};
    world().loadScene(kMainMenuScene);
}

void SplashManager::loadFbInterstitial() {
    ads::AdsAdopter::loadFbInterstitial();
}

}  // namespace Qor

/*
 * Passes ad requests and analytics events on to the handlers bound in the static slots. The entry
 * points all go through fire(), which checks the slot, runs it and logs the outcome. clearAll()
 * empties the slots but leaves the log pointer set.
 */
#include "ads/AdsAdopter.h"

namespace ads {

namespace {
template <class Slot, class... Args>
void fire(Slot& slot, const char* nullLine, const char* invokedLine, const Args&... args) {
    platform::Log* log = AdsAdopter::log();
    // empty() counts live handlers, so a slot whose owners have all been destroyed takes this path
    // too.
    if (slot.empty()) {
        if (log) log->info(nullLine);
        return;
    }
    slot(args...);
    // Written after the handlers return, so their own log lines come first. It says that they ran,
    // not that an ad appeared.
    if (log) log->info(invokedLine);
}
}  // namespace

void AdsAdopter::showBanner() {
    fire(banner, "banner delegate is null", "banner delegate Invoked");
}

void AdsAdopter::showRectBanner() {
    fire(rectBanner, "rectBanner delegate is null", "rectBanner delegate Invoked");
}

void AdsAdopter::showAdmobInterstitial() {
    fire(showAdmobInterstitialDelElseSPriority, "Interstitial delegate is null",
         "Interstitial delegate Invoked");
}

void AdsAdopter::showVorrelAd() {
    fire(showVorrelAdDel, "showVorrelAdDel is null", "showVorrelAdDel Invoked");
}

void AdsAdopter::loadFbInterstitial() {
    fire(fbInterstitialReq, "fbInterstitialReq delegate is null",
         "fbInterstitialReq delegate Invoked");
}

void AdsAdopter::showFbInterstitial() {
    fire(fbInterstitial, "fbInterstitial delegate is null", "fbInterstitial delegate Invoked");
}

void AdsAdopter::showShufflingAd() {
    fire(showShufflingAdDel, "showShufflingAdDel is null", "showShufflingAdDel Invoked");
}

// msg reaches the handlers by reference; one that needs it after the call must copy it.
void AdsAdopter::logEvent(const std::string& msg) {
    fire(firebaseDelegate, "firebaseDelegate delegate is null", "firebaseDelegate delegate Invoked",
         msg);
}

void AdsAdopter::clearAll() {
    // Cleared apart from the rest because its handlers take a string, so its type does not fit the
    // AdsDelegate* list. A new slot has to be added to that list by hand.
    firebaseDelegate.clear();
    for (AdsDelegate* s : {&banner,
                           &rectBanner,
                           &showAdmobInterstitialDelElseSPriority,
                           &showVorrelAdDel,
                           &rewardedAdmob,
                           &rewardedVorrel,
                           &showShufflingAdDel,
                           &hideBanner,
                           &hideRectBanner,
                           &admobInterstitial,
                           &vorrelInterstitial,
                           &admobVorrelInterstitial,
                           &vorrelAdmobInterstitial,
                           &rewardedAdmobVorrel,
                           &rewardedVorrelAdmob,
                           &splashInterstitial,
                           &failedAds,
                           &pausedAds,
                           &completeAds,
                           &fbInterstitialReq,
                           &fbInterstitial})
        s->clear();
}

}  // namespace ads

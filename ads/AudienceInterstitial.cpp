/*
 * Carries one Audience Network interstitial at a time through load, show and close. awake sets up
 * the SDK, LoadInterstitial builds a fresh ad object and wires its handlers, and ShowInterstitial
 * uses up the loaded ad. The handlers come back through the SDK's queue and change the state that
 * the next load or show reads: isLoaded, didClose and the status line. A serial number ties the
 * load and close answers to the ad they were registered for.
 */
#include "ads/AudienceInterstitial.h"

#include "ads/AdsSdk.h"
#include "platform/prefs/Prefs.h"
#include "platform/sdk/AudienceNetwork.h"
#include "platform/ui/Graphics.h"

namespace ads {

namespace audience = platform::audience;
using platform::Ref;

void AudienceInterstitial::describe(platform::ClassBuilder<AudienceInterstitial>& c) {
    c.field("statusLabel", &AudienceInterstitial::statusLabel)
        .op("LoadInterstitial", &AudienceInterstitial::LoadInterstitial)
        .op("ShowInterstitial", &AudienceInterstitial::ShowInterstitial);
}

void AudienceInterstitial::awake() {
    auto* sdk = sdkOf(*this);
    if (!sdk) return;
    audience::AudienceNetworkAds::initialize(*sdk);
    const auto* prefs = world().service<platform::Prefs>();
    // Prefs is optional, unlike the SDK service: without it the prefix is still set, to an empty
    // string.
    audience::AdSettings::setUrlPrefix(*sdk,
                                       prefs ? prefs->getString("URL_PREFIX", "") : std::string());
}

void AudienceInterstitial::onDestroy() {
    // The pointer is shared, so reset alone would only drop this component's reference; dispose
    // ends the ad itself.
    if (interstitialAd) interstitialAd->dispose();
    interstitialAd.reset();
    world().log().info("InterstitialAdTest was destroyed!");
}

void AudienceInterstitial::setStatus(std::string text) {
    // Kept even with no label attached, so status() still answers.
    status_ = std::move(text);
    if (auto* label = statusLabel.get()) label->setText(status_);
}

void AudienceInterstitial::LoadInterstitial() {
    // Only a finished load stops here. A call while ad 1 is still loading disposes of it and
    // starts ad 2, and a late answer carrying serial 1 then fails the check against adSerial_ ==
    // 2.
    if (isLoaded) return;
    setStatus("Loading interstitial ad...");
    auto* sdk = sdkOf(*this);
    if (!sdk) return;
    if (interstitialAd) interstitialAd->dispose();  // a failed one: its handlers are done with
    interstitialAd = std::make_shared<audience::InterstitialAd>(
        *sdk, productionId(*this, "audience.placementId"));
    interstitialAd->registerForImpression(gameObject());

    auto& q = sdk->queue();
    const Ref<AudienceInterstitial> me(this);
    // An answer already on its way to the main thread when this ad was replaced belongs to
    // the old one: it must not mark the new, still loading ad as loaded.
    const std::uint64_t ad = ++adSerial_;
    // These handlers only log, so they need no serial check. The line is captured by value because
    // it is used after this method has returned.
    auto say = [&q, me](std::string line) {
        return q.bind(me, [line](AudienceInterstitial& s) { s.world().log().info(line); });
    };
    interstitialAd->onLoaded = q.bind(me, [ad](AudienceInterstitial& s) {
        if (s.adSerial_ != ad) return;
        s.world().log().info("Interstitial ad loaded.");
        s.isLoaded = true;
        s.didClose = false;
        // Validity only changes the wording of the status; isLoaded is already true either way.
        const bool valid = s.interstitialAd && s.interstitialAd->isValid();
        s.setStatus(std::string("Ad loaded and is ") + (valid ? "valid" : "invalid") +
                    ". Click show to present!");
    });
    interstitialAd->onFailed = q.bind(me, [ad](AudienceInterstitial& s, const std::string& error) {
        if (s.adSerial_ != ad) return;
        s.world().log().info("Interstitial ad failed to load with error: " + error);
        // isLoaded stays false, so the next LoadInterstitial gets past its guard. Nothing retries
        // from here.
        s.setStatus("Interstitial ad failed to load. Check console for details.");
    });
    interstitialAd->onImpression = say("Interstitial ad logged impression.");
    interstitialAd->onClicked = say("Interstitial ad clicked.");
    interstitialAd->onClosed = q.bind(me, [ad](AudienceInterstitial& s) {
        if (s.adSerial_ != ad) return;
        s.world().log().info("Interstitial ad did close.");
        // Set before dispose, so that an activity-destroyed event handled after this one counts as
        // a normal close and logs nothing.
        s.didClose = true;
        if (s.interstitialAd) s.interstitialAd->dispose();
    });
    interstitialAd->onActivityDestroyed = q.bind(me, [](AudienceInterstitial& s) {
        if (s.didClose) return;
        s.world().log().info("Interstitial activity destroyed without being closed first.");
        s.world().log().info("Game should resume.");
    });
    // Comes last: the answer arrives on another thread, so every handler must be in place before
    // the request goes out.
    interstitialAd->loadAd();
}

void AudienceInterstitial::ShowInterstitial() {
    if (isLoaded && interstitialAd) {
        interstitialAd->show();
        // One load pays for one show. Clearing the flag sends a second show to the status message
        // and lets LoadInterstitial fetch the next ad.
        isLoaded = false;
    } else {
        setStatus("Ad not loaded. Click load to request an ad.");
    }
}

}  // namespace ads

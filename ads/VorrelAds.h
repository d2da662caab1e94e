#pragma once
// The second network's adapters: the SDK's initialisation, its interstitial (which the
// orchestrator's chains show) and a rewarded unit the game loads but never shows.
// Listener callbacks arrive on the SDK's thread; their effects are posted to the main-thread
// queue, bound to the component.
//
// Memory gate: the initialisation, the interstitial's first load and its ShowAd run only on
// a device with more than 1200 MB of memory.
#include <string>

#include "platform/core/Component.h"
#include "platform/core/Object.h"

namespace ads {

inline constexpr int kVorrelMemoryGateMB = 1200;

class VorrelInterstitial : public platform::Component {
    KV_COMPONENT(VorrelInterstitial)
  public:
    std::string _androidAdUnitId = "Android_Interstitial";
    bool isReady =
        false;  // a load of this unit succeeded; a failed load clears it, a show does not

    static void describe(platform::ClassBuilder<VorrelInterstitial>& c);
    void start() override;

    void LoadAd();
    void ShowAd();              // subject to the memory gate only
    void showInterstitialAd();  // if ready
    bool showInterstitial();    // if ready; answers isReady after the show call

  private:
    void show();
};

class VorrelRewarded : public platform::Component {
    KV_COMPONENT(VorrelRewarded)
  public:
    std::string _androidAdUnitId = "Android_Rewarded";

    static void describe(platform::ClassBuilder<VorrelRewarded>& c);
    void start() override;

    void LoadAd();
    void ShowAd();
    bool ShowRewardedVideo() { return true; }  // this network grants nothing in the game
    void showRewardedVideoAd() {}
};

class VorrelAdsManager : public platform::Component {
    KV_COMPONENT(VorrelAdsManager)
  public:
    platform::Ref<VorrelInterstitial> vorrelInterstitial;
    platform::Ref<VorrelRewarded> vorrelrewarded;

    static void describe(platform::ClassBuilder<VorrelAdsManager>& c);
    void awake() override;

    // The game id is a setting ("id.vorrel.gameId").
    const std::string& gameId() const { return gameId_; }

    // The interface the other networks' managers offer; the game's chains call the
    // interstitial directly, so nothing in the game calls these today.
    bool showInterstitial();    // answers the interstitial's showInterstitial(); false without one
    void showInterstitialAd();  // through the memory gate
    bool ShowRewardedVideo() { return true; }  // this network grants nothing in the game
    void ShowRewardedVideoAd() {}

  private:
    std::string gameId_;
};

// Whether the device passes the memory gate (false with no SDK service in the run).
bool passesVorrelMemoryGate(const platform::Component& c);

}  // namespace ads

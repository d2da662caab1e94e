#pragma once
// The AdMob adapters: a container that initialises the SDK and one component per format.
// They live on the orchestrator's persistent object, so each is created once per run; each
// loads its first ad by itself, reloads after a close (and the rewarded formats after a
// failure to open), and writes its progress to the debug log.
//
// SDK callbacks arrive on the SDK's thread. Each adapter turns them into work posted to the
// main-thread queue, bound to itself: an adapter destroyed before the work runs is skipped.
// With no SDK service in the run (tests, tools) every operation is a no-op.
#include <chrono>
#include <cstdint>
#include <functional>
#include <memory>
#include <string>

#include "platform/core/Component.h"
#include "platform/core/Object.h"
#include "platform/sdk/AdMob.h"

namespace ads {

// Google's published test units.
inline constexpr const char* kAdmobTestInterstitial = "ca-app-pub-3940256099942544/1033173712";
inline constexpr const char* kAdmobTestRewarded = "ca-app-pub-3940256099942544/5224354917";

class AdmobInterstitial : public platform::Component {
    KV_COMPONENT(AdmobInterstitial)
  public:
    std::string InterstitialAdId;  // production unit; empty or test mode: the test unit
    bool testMode = true;

    static void describe(platform::ClassBuilder<AdmobInterstitial>& c);
    void start() override;
    void onDestroy() override;

    void requestInsterstitial();
    void showInterstitialAd();
    bool showInsterstitialAndAck();  // true whether or not it showed
    bool isLoaded() const { return interstitialAd != nullptr; }

  private:
    std::shared_ptr<platform::admob::InterstitialAd> interstitialAd;
};

class AdmobRewardedInterstitial : public platform::Component {
    KV_COMPONENT(AdmobRewardedInterstitial)
  public:
    bool testMode = false;

    static void describe(platform::ClassBuilder<AdmobRewardedInterstitial>& c);
    void start() override;
    void onDestroy() override;

    void LoadRewardedInterstitialAd();
    void ShowRewardedInterstitialAd() { ShowRewardedInterstitialAdAndAck(); }
    bool ShowRewardedInterstitialAdAndAck();  // whether it showed
    bool isLoaded() const { return rewardedInterstitialAd != nullptr; }
    const std::string& adUnitId() const { return _adUnitId; }

  private:
    std::string
        _adUnitId;  // the production unit from the settings (id.admob.rewarded_interstitial)
    std::shared_ptr<platform::admob::RewardedInterstitialAd> rewardedInterstitialAd;
};

class AdmobRewardedVideo : public platform::Component {
    KV_COMPONENT(AdmobRewardedVideo)
  public:
    bool testMode = false;

    static void describe(platform::ClassBuilder<AdmobRewardedVideo>& c);
    void start() override;
    void onDestroy() override;

    void LoadRewardedAd();
    void ShowRewardedAd() { ShowRewardedAdAndAck(); }
    bool ShowRewardedAdAndAck();  // whether it showed
    bool isLoaded() const { return rewardedAd != nullptr; }
    const std::string& adUnitId() const { return _adUnitId; }

  private:
    std::string _adUnitId;  // the production unit from the settings (id.admob.rewarded)
    std::shared_ptr<platform::admob::RewardedAd> rewardedAd;
};

class AdmobAppOpenAd : public platform::Component {
    KV_COMPONENT(AdmobAppOpenAd)
  public:
    using Clock = std::chrono::system_clock;
    bool testMode = false;
    static constexpr std::chrono::hours TIMEOUT{4};
    // The device's local clock; tests set their own.
    std::function<Clock::time_point()> localClock = [] { return Clock::now(); };

    static void describe(platform::ClassBuilder<AdmobAppOpenAd>& c);
    void awake() override;
    void start() override;
    void onDestroy() override;
    void update() override;

    void LoadAd();
    void ShowAd();
    bool isAppOpenAdReadyToShow() const;
    // The app came back while a mission was being played: the ad waits for a pause or the end.
    bool showWaiting() const { return showWaiting_; }
    void DestroyAd();
    void LogResponseInfo();
    const std::string& adUnitId() const { return _adUnitId; }

  private:
    void onAppStateChanged(platform::admob::AppState state);

    std::string _adUnitId;  // the production unit from the settings (id.admob.app_open)
    Clock::time_point _expireTime{};
    std::shared_ptr<platform::admob::AppOpenAd> _appOpenAd;
    std::uint64_t appStateSubscription_ = 0;
    bool showWaiting_ = false;
};

enum class AdSizeEnum { Banner = 0, MediumRect = 1 };

class AdmobBanner : public platform::Component {
    KV_COMPONENT(AdmobBanner)
  public:
    AdSizeEnum BannerOrMediumR = AdSizeEnum::Banner;
    platform::admob::AdPosition adPosition = platform::admob::AdPosition::Top;  // read by nothing
    std::string bannerAdId;
    bool testMode = true;

    static void describe(platform::ClassBuilder<AdmobBanner>& c);
    void start() override;
    void onDestroy() override;

    void requestBanner();
    void CreateBannerView();
    void ShowAd();
    void HideAd();
    void DestroyAd();
    bool hasView() const { return _bannerView != nullptr; }

  private:
    std::unique_ptr<platform::admob::BannerView> _bannerView;
    platform::admob::AdSize adSize;
};

class AdmobAdsManager : public platform::Component {
    KV_COMPONENT(AdmobAdsManager)
  public:
    platform::Ref<AdmobInterstitial> admobInterstitial;
    platform::Ref<AdmobRewardedInterstitial> admobRewardedInterstitial;
    platform::Ref<AdmobRewardedVideo> admobRewardedVideo;
    platform::Ref<AdmobAppOpenAd> admobAppOpenAd;
    platform::Ref<AdmobBanner> admobBanner;
    bool testMode = true;  // read by nothing: each format has its own switch

    static void describe(platform::ClassBuilder<AdmobAdsManager>& c);
    void awake() override;

    bool showInterstitialAndAck();
    bool showRewardedInterstitialAndAck();
    void showRewardedInterstitial();
    bool showRewardedVideoAndAck();
    void showRewardedVideo();
    void showAppOpenAd();
};

}  // namespace ads

template <>
struct platform::EnumNames<ads::AdSizeEnum> {
    static std::vector<std::string> get() { return {"Banner", "MediumRect"}; }
};

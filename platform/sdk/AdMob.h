#pragma once
// The AdMob SDK as the game uses it, on the simulated services of SdkCore.
//
// Threads: every call is made on the main thread. Every callback (load results, ad events,
// rewards, initialisation, app state) runs on the SDK's worker thread: post its effects to
// the MainThreadQueue. Event handlers are read when the event is raised, on the main
// thread, so set them before showing.
//
// Lifetime: ad objects hold the services weakly; once the SdkHost is gone every call does
// nothing and can-show answers false.
#include <cstdint>
#include <functional>
#include <memory>
#include <optional>
#include <set>
#include <string>

namespace platform {
class SdkCore;
class SdkHost;
}  // namespace platform

namespace platform::admob {

// Google's published test units; a load of one of these is marked as a test ad.
inline constexpr const char* kTestUnitPrefix = "ca-app-pub-3940256099942544/";

struct AdError {
    int code = 0;
    std::string domain = "com.google.android.gms.ads";
    std::string message;
    std::string toString() const;  // as the SDK prints it
};
using LoadAdError = AdError;

struct ResponseInfo {
    std::string responseId;
    std::string adapter;
    std::string toString() const;
};

struct AdRequest {
    std::set<std::string> keywords;
    AdRequest& addKeyword(std::string k) {
        keywords.insert(std::move(k));
        return *this;
    }
};

struct Reward {
    std::string type;
    double amount = 0;
};

struct AdValue {
    long long valueMicros = 0;
    std::string currencyCode;
};

enum class ScreenOrientation { Portrait, Landscape };
enum class AppState { Background, Foreground };
const char* appStateName(AppState s);  // "Background", "Foreground"

struct AdSize {
    int width = 320, height = 50;
    static AdSize banner() { return {320, 50}; }
    static AdSize mediumRectangle() { return {300, 250}; }
};
enum class AdPosition { Top, Bottom };

struct InitializationStatus {
    bool ready = true;
};

class MobileAds {
  public:
    // Answers on the worker after the initialisation delay.
    static void initialize(SdkHost& sdk, std::function<void(const InitializationStatus&)> done);
};

// Foreground and background changes of the app (a window minimised or hidden, then restored).
class AppStateEventNotifier {
  public:
    static std::uint64_t subscribe(SdkHost& sdk, std::function<void(AppState)> handler);
    static void unsubscribe(SdkHost& sdk, std::uint64_t id);
};

// What the interstitial, rewarded, rewarded interstitial and app-open ads share. An ad is
// shown at most once.
class FullScreenAd {
  public:
    virtual ~FullScreenAd() = default;
    FullScreenAd(const FullScreenAd&) = delete;
    FullScreenAd& operator=(const FullScreenAd&) = delete;

    std::function<void()> onOpened, onClosed, onImpression, onClicked;
    std::function<void(const AdError&)> onFailedToShow;
    std::function<void(const AdValue&)> onPaid;

    bool canShowAd() const;  // loaded, not yet shown, not destroyed, services present
    void destroy();          // takes it off screen too, without a close event
    ResponseInfo responseInfo() const { return info_; }
    const std::string& unitId() const { return unit_; }

    // Made by the load operations.
    FullScreenAd(std::weak_ptr<SdkCore> core, std::string format, std::string unit);

  protected:
    // Shows it; with a reward callback, the reward is granted once it was watched to the end.
    void present(std::function<void(const Reward&)> onReward);

    template <class T>
    static void load(SdkHost& sdk, const char* format, const std::string& unit,
                     std::function<void(std::shared_ptr<T>, std::optional<LoadAdError>)> done);

  private:
    std::weak_ptr<SdkCore> core_;
    std::string format_, unit_;
    ResponseInfo info_;
    bool shown_ = false, destroyed_ = false;
    std::uint64_t showId_ = 0;
};

template <class T>
using LoadCallback = std::function<void(std::shared_ptr<T>, std::optional<LoadAdError>)>;

class InterstitialAd : public FullScreenAd {
  public:
    static void load(SdkHost& sdk, const std::string& unit, const AdRequest& request,
                     LoadCallback<InterstitialAd> done);
    void show() { present(nullptr); }
    using FullScreenAd::FullScreenAd;
};

class RewardedAd : public FullScreenAd {
  public:
    static void load(SdkHost& sdk, const std::string& unit, const AdRequest& request,
                     LoadCallback<RewardedAd> done);
    void show(std::function<void(const Reward&)> onReward) { present(std::move(onReward)); }
    using FullScreenAd::FullScreenAd;
};

class RewardedInterstitialAd : public FullScreenAd {
  public:
    static void load(SdkHost& sdk, const std::string& unit, const AdRequest& request,
                     LoadCallback<RewardedInterstitialAd> done);
    void show(std::function<void(const Reward&)> onReward) { present(std::move(onReward)); }
    using FullScreenAd::FullScreenAd;
};

class AppOpenAd : public FullScreenAd {
  public:
    static void load(SdkHost& sdk, const std::string& unit, ScreenOrientation orientation,
                     const AdRequest& request, LoadCallback<AppOpenAd> done);
    void show() { present(nullptr); }
    using FullScreenAd::FullScreenAd;
};

// A banner strip. It shows as soon as it has loaded, unless hidden.
class BannerView {
  public:
    BannerView(SdkHost& sdk, std::string unit, AdSize size, AdPosition position);
    ~BannerView() { destroy(); }
    BannerView(const BannerView&) = delete;
    BannerView& operator=(const BannerView&) = delete;

    void loadAd(const AdRequest& request);
    void show();
    void hide();
    void destroy();
    bool isLoaded() const;
    bool isVisible() const;

  private:
    std::weak_ptr<SdkCore> core_;
    std::uint64_t id_ = 0;
};

}  // namespace platform::admob

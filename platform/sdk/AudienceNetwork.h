#pragma once
// The Audience Network SDK as the game uses it: initialise, a URL prefix, and interstitials
// created per placement, registered with a scene object, loaded, shown and disposed of.
// Calls on the main thread; the handlers run on the SDK's worker thread (post their
// effects to the MainThreadQueue). A disposed interstitial raises nothing more.
#include <cstdint>
#include <functional>
#include <memory>
#include <string>

namespace platform {
class GameObject;
class SdkCore;
class SdkHost;
}  // namespace platform

namespace platform::audience {

class AudienceNetworkAds {
  public:
    static void initialize(SdkHost& sdk);
    static bool isInitialized(SdkHost& sdk);
};

class AdSettings {
  public:
    // The prefix the SDK puts before its service addresses (for test servers); empty: none.
    static void setUrlPrefix(SdkHost& sdk, const std::string& prefix);
    static std::string urlPrefix(SdkHost& sdk);
};

class InterstitialAd {
  public:
    InterstitialAd(SdkHost& sdk, std::string placementId);
    ~InterstitialAd() { dispose(); }
    InterstitialAd(const InterstitialAd&) = delete;
    InterstitialAd& operator=(const InterstitialAd&) = delete;

    std::function<void()> onLoaded, onImpression, onClicked, onClosed;
    std::function<void(const std::string& error)> onFailed;
    std::function<void()> onActivityDestroyed;  // Android only: never raised on a desktop

    void registerForImpression(const GameObject& owner);
    void loadAd();
    bool show();           // false if nothing is loaded
    bool isValid() const;  // loaded, not shown, not disposed
    void dispose();

  private:
    std::weak_ptr<SdkCore> core_;
    std::string placement_, owner_;
    bool loaded_ = false, disposed_ = false;
    std::shared_ptr<bool> alive_ =
        std::make_shared<bool>(true);  // main thread: false once disposed
    std::uint64_t showId_ = 0;
};

}  // namespace platform::audience

#pragma once
// The Audience Network interstitial. It loads only when asked (the hub's loadFbInterstitial
// moments: the loading splash, mission selection, mission start) and shows through the hub
// when the orchestrator's chain reaches it. A diagnostic status line goes to an optional
// text. SDK handlers arrive on the SDK's thread; their effects are posted to the main thread.
#include <cstdint>
#include <memory>
#include <string>

#include "platform/core/Component.h"
#include "platform/core/Object.h"

namespace platform {
class Text;
namespace audience {
class InterstitialAd;
}
}  // namespace platform

namespace ads {

class AudienceInterstitial : public platform::Component {
    KV_COMPONENT(AudienceInterstitial)
  public:
    platform::Ref<platform::Text> statusLabel;  // optional
    bool isLoaded = false;                      // loaded and not yet shown
    bool didClose = false;                      // the last shown interstitial was closed normally

    static void describe(platform::ClassBuilder<AudienceInterstitial>& c);
    void awake() override;
    void onDestroy() override;

    void LoadInterstitial();  // unless one is loaded
    void ShowInterstitial();
    const std::string& status() const { return status_; }

  private:
    void setStatus(std::string text);

    std::shared_ptr<platform::audience::InterstitialAd> interstitialAd;
    std::uint64_t adSerial_ = 0;  // which ad the handlers answer for
    std::string status_;
};

}  // namespace ads

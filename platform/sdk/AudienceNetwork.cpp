/*
 * Plays the life of an interstitial on SdkCore: loadAd schedules an answer, show puts the ad on
 * screen, and dispose withdraws it. State changes happen on the main thread, while handlers are
 * copied into jobs for the worker. The shared flag alive_ tells callbacks held by SdkCore whether
 * the object has been disposed of.
 */
#include "platform/sdk/AudienceNetwork.h"

#include "platform/core/GameObject.h"
#include "platform/sdk/SdkHost.h"

namespace platform::audience {

namespace {
constexpr const char* kNetwork = "audience";

template <class F, class... A>
void raise(SdkCore& core, const F& handler, A... args) {
    if (handler) core.onWorker([handler, args...] { handler(args...); });
}
}  // namespace

void AudienceNetworkAds::initialize(SdkHost& sdk) {
    sdk.core().audience.initialized = true;
}
bool AudienceNetworkAds::isInitialized(SdkHost& sdk) {
    return sdk.core().audience.initialized;
}

void AdSettings::setUrlPrefix(SdkHost& sdk, const std::string& prefix) {
    sdk.core().audience.urlPrefix = prefix;
}
std::string AdSettings::urlPrefix(SdkHost& sdk) {
    return sdk.core().audience.urlPrefix;
}

InterstitialAd::InterstitialAd(SdkHost& sdk, std::string placementId)
    : core_(sdk.shared()), placement_(std::move(placementId)) {}

void InterstitialAd::registerForImpression(const GameObject& owner) {
    owner_ = owner.name();
}

void InterstitialAd::loadAd() {
    auto core = core_.lock();
    if (!core || disposed_) return;
    std::string error;
    if (!core->audience.initialized) error = "SDK not initialized";
    // Without initialisation the fill draw is skipped, so it uses up no random number.
    const bool fill = error.empty() && core->fills(kNetwork, "interstitial");
    if (error.empty() && !fill) error = "No fill";
    // The handlers as they are now; a dispose before the answer drops it.
    core->after(
        core->loadDelay(kNetwork, "interstitial"),
        [this, alive = alive_, fill] {
            // Tested before any member is touched: the destructor runs dispose, which clears the
            // flag, so this may be dangling once it is false.
            if (!*alive) return false;
            // An ad already loaded survives a later load that gets no fill.
            loaded_ = loaded_ || fill;
            return true;
        },
        [loaded = onLoaded, failed = onFailed, fill, error] {
            if (fill && loaded) loaded();
            if (!fill && failed) failed(error);
        });
}

bool InterstitialAd::show() {
    auto core = core_.lock();
    if (!core || disposed_ || !loaded_) return false;
    AdPresentation p;
    p.network = "Audience Network";
    p.format = "Interstitial";
    p.detail = placement_.empty() ? "test placement" : placement_;
    if (!core->audience.urlPrefix.empty()) p.detail += "  via " + core->audience.urlPrefix;
    p.onClosed = [weak = core_, alive = alive_, closed = onClosed](bool) {
        auto c = weak.lock();
        if (c && *alive) raise(*c, closed);
    };
    showId_ = core->present(std::move(p));
    // Zero means another ad is on screen; loaded_ stays set, so show can be tried again.
    if (!showId_) return false;
    loaded_ = false;
    raise(*core, onImpression);
    return true;
}

bool InterstitialAd::isValid() const {
    return loaded_ && !disposed_ && !core_.expired();
}

void InterstitialAd::dispose() {
    if (disposed_) return;
    disposed_ = true;
    *alive_ = false;
    loaded_ = false;
    // dismiss ignores an id that is no longer showing, so disposing of a closed ad leaves a later
    // one on screen.
    if (auto core = core_.lock(); core && showId_) core->dismiss(showId_);
}

}  // namespace platform::audience

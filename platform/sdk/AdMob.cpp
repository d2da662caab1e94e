/*
 * Offers AdMob-style full-screen and banner ads whose fills, delays and display all come from the
 * shared SdkCore. A full-screen load settles its outcome at once and delivers the ad or an error
 * after a delay; present then hands the core a description and raises the ad's events through its
 * worker. Event handlers are copied when an event is raised or a presentation starts, so they must
 * be set before present. A banner is only an id for state held in the core. Ads and banners keep
 * weak pointers to the core and do nothing once it is gone.
 */
#include "platform/sdk/AdMob.h"

#include "platform/sdk/SdkHost.h"

namespace platform::admob {

namespace {

constexpr const char* kNetwork = "admob";

// Gives the on-screen label only; fills and delays are looked up by the raw format string. The
// four names match those passed by the load functions below.
const char* displayFormat(const std::string& f) {
    if (f == "interstitial") return "Interstitial";
    if (f == "rewarded") return "Rewarded video";
    if (f == "rewarded_interstitial") return "Rewarded interstitial";
    if (f == "app_open") return "App open";
    return "Ad";
}

bool isTestUnit(const std::string& unit) {
    return unit.starts_with(kTestUnitPrefix);
}

// Raises an event handler on the worker; an empty handler raises nothing.
template <class F, class... A>
void raise(SdkCore& core, const F& handler, A... args) {
    // The closure owns copies of the handler and arguments, so the ad may change or go away before
    // the worker runs it.
    if (handler) core.onWorker([handler, args...] { handler(args...); });
}

}  // namespace

std::string AdError::toString() const {
    return "Code: " + std::to_string(code) + ", Message: " + message + ", Domain: " + domain;
}

std::string ResponseInfo::toString() const {
    return "{ \"Response ID\": \"" + responseId + "\", \"Mediation Adapter Class Name\": \"" +
           adapter + "\" }";
}

const char* appStateName(AppState s) {
    return s == AppState::Foreground ? "Foreground" : "Background";
}

void MobileAds::initialize(SdkHost& sdk, std::function<void(const InitializationStatus&)> done) {
    SdkCore& core = sdk.core();
    if (done)
        core.after(core.settings().initDelay, {}, [done] { done(InitializationStatus{true}); });
}

std::uint64_t AppStateEventNotifier::subscribe(SdkHost& sdk,
                                               std::function<void(AppState)> handler) {
    // An empty handler subscribes nothing and yields id 0.
    if (!handler) return 0;
    return sdk.core().subscribeAppState([handler](bool foreground) {
        handler(foreground ? AppState::Foreground : AppState::Background);
    });
}

void AppStateEventNotifier::unsubscribe(SdkHost& sdk, std::uint64_t id) {
    sdk.core().unsubscribeAppState(id);
}

// --- Full-screen ads ----------------------------------------------------------------------------

FullScreenAd::FullScreenAd(std::weak_ptr<SdkCore> core, std::string format, std::string unit)
    : core_(std::move(core)), format_(std::move(format)), unit_(std::move(unit)) {
    // One counter serves all formats: an interstitial then a rewarded ad get "sim-interstitial-1"
    // and "sim-rewarded-2". The increment is unsynchronized, so ads must be constructed, and
    // therefore loaded, on that one thread.
    static std::uint64_t serial = 0;  // main thread
    info_.responseId = "sim-" + format_ + "-" + std::to_string(++serial);
    info_.adapter = "com.google.ads.mediation.admob.AdMobAdapter";
}

bool FullScreenAd::canShowAd() const {
    return !shown_ && !destroyed_ && !core_.expired();
}

void FullScreenAd::destroy() {
    if (destroyed_) return;
    destroyed_ = true;
    // showId_ is nonzero only after the core accepted a presentation, so an ad that was never
    // shown has nothing to dismiss.
    if (auto core = core_.lock(); core && showId_) core->dismiss(showId_);
}

void FullScreenAd::present(std::function<void(const Reward&)> onReward) {
    auto core = core_.lock();
    if (!core) return;
    if (!canShowAd()) {
        // The lock above proves the core is alive, so the cause is either destroyed or shown.
        // Destroyed wins: an ad shown and then destroyed reports code 1, not 3.
        raise(
            *core, onFailedToShow,
            AdError{destroyed_ ? 1 : 3, "com.google.android.gms.ads",
                    destroyed_ ? "The ad has been destroyed." : "The ad has already been shown."});
        return;
    }
    AdPresentation p;
    p.network = "AdMob";
    p.format = displayFormat(format_);
    p.detail = unit_ + (isTestUnit(unit_) ? "  (test ad)" : "");
    p.rewarded = onReward != nullptr;
    // The handlers as they are now: the worker never reads this object.
    p.onClosed = [weak = core_, closed = onClosed, onReward](bool watched) {
        // Captured weakly so that a presentation held by the core does not keep the core alive.
        auto c = weak.lock();
        if (!c) return;
        // The reward needs both a full watch and a reward handler, and is raised before the closed
        // event. The amount is fixed at 10.
        if (watched && onReward) raise(*c, onReward, Reward{"Reward", 10});
        raise(*c, closed);
    };
    showId_ = core->present(std::move(p));
    // Id 0 means the core refused. shown_ is still false at this point, so the same ad can be
    // presented again later.
    if (!showId_) {
        raise(*core, onFailedToShow,
              AdError{4, "com.google.android.gms.ads", "Another ad is already showing."});
        return;
    }
    shown_ = true;
    raise(*core, onOpened);
    raise(*core, onImpression);
    raise(*core, onPaid, AdValue{0, "USD"});
}

// The fill is decided now and only the delivery waits, so later changes in the core's fill answer
// do not affect this request. An empty unit fails with code 1 without asking the core. Without a
// callback nothing is requested at all.
template <class T>
void FullScreenAd::load(SdkHost& sdk, const char* format, const std::string& unit,
                        std::function<void(std::shared_ptr<T>, std::optional<LoadAdError>)> done) {
    SdkCore& core = sdk.core();
    if (!done) return;
    std::shared_ptr<T> ad;
    std::optional<LoadAdError> error;
    if (unit.empty())
        error =
            AdError{1, "com.google.android.gms.ads", "Invalid request: the ad unit ID is empty."};
    else if (core.fills(kNetwork, format))
        ad = std::make_shared<T>(sdk.shared(), format, unit);
    else
        error = AdError{3, "com.google.android.gms.ads", "No fill."};
    // Exactly one of `ad` and `error` is set. Until `done` keeps the pointer, these captures are
    // all that holds the ad.
    core.after(core.loadDelay(kNetwork, format), {}, [done, ad, error] { done(ad, error); });
}

void InterstitialAd::load(SdkHost& sdk, const std::string& unit, const AdRequest&,
                          LoadCallback<InterstitialAd> done) {
    FullScreenAd::load<InterstitialAd>(sdk, "interstitial", unit, std::move(done));
}

void RewardedAd::load(SdkHost& sdk, const std::string& unit, const AdRequest&,
                      LoadCallback<RewardedAd> done) {
    FullScreenAd::load<RewardedAd>(sdk, "rewarded", unit, std::move(done));
}

void RewardedInterstitialAd::load(SdkHost& sdk, const std::string& unit, const AdRequest&,
                                  LoadCallback<RewardedInterstitialAd> done) {
    FullScreenAd::load<RewardedInterstitialAd>(sdk, "rewarded_interstitial", unit, std::move(done));
}

// The orientation and the request are both ignored; only the unit and the format reach the shared
// load.
void AppOpenAd::load(SdkHost& sdk, const std::string& unit, ScreenOrientation, const AdRequest&,
                     LoadCallback<AppOpenAd> done) {
    FullScreenAd::load<AppOpenAd>(sdk, "app_open", unit, std::move(done));
}

// --- Banner -------------------------------------------------------------------------------------

BannerView::BannerView(SdkHost& sdk, std::string unit, AdSize size, AdPosition position)
    : core_(sdk.shared()) {
    BannerState b;
    b.network = "AdMob";
    b.unitId = std::move(unit);
    b.width = size.width;
    b.height = size.height;
    // Any position other than Top counts as not top.
    b.top = position == AdPosition::Top;
    id_ = sdk.core().addBanner(std::move(b));
}

void BannerView::loadAd(const AdRequest&) {
    auto core = core_.lock();
    if (!core || !id_) return;
    auto* b = core->banner(id_);
    // The core is asked for a fill only if the banner exists and has a unit id.
    const bool fill = b && !b->unitId.empty() && core->fills(kNetwork, "banner");
    core->after(core->loadDelay(kNetwork, "banner"),
                [weak = core_, id = id_, fill] {
                    // Works from the id rather than `this`, so the BannerView may be gone by now;
                    // a removed banner is simply not found. A reload without a fill keeps an
                    // already loaded banner loaded.
                    if (auto c = weak.lock())
                        if (auto* view = c->banner(id)) view->loaded = view->loaded || fill;
                    return false;
                },
                {});
}

void BannerView::show() {
    // Visibility is separate from loading, so a banner can be shown or hidden before its load
    // finishes.
    if (auto core = core_.lock())
        if (auto* b = core->banner(id_)) b->visible = true;
}

void BannerView::hide() {
    if (auto core = core_.lock())
        if (auto* b = core->banner(id_)) b->visible = false;
}

void BannerView::destroy() {
    if (auto core = core_.lock(); core && id_) core->removeBanner(id_);
    // Clearing the id turns later loadAd calls and a second destroy into no-ops.
    id_ = 0;
}

bool BannerView::isLoaded() const {
    auto core = core_.lock();
    auto* b = core ? core->banner(id_) : nullptr;
    return b && b->loaded;
}

bool BannerView::isVisible() const {
    auto core = core_.lock();
    auto* b = core ? core->banner(id_) : nullptr;
    return b && b->visible;
}

}  // namespace platform::admob

#pragma once
// The simulated outside services behind the ad and analytics SDK stand-ins: one clock, one
// worker thread, the fill draws, the ad on screen and the banners. The SDK-shaped APIs
// (AdMob.h, Vorrel.h, AudienceNetwork.h, Analytics.h) are thin layers over it.
//
// Threads. Everything here is main-thread only, except the onWorker part of a job, which
// runs on the SDK's own worker thread, as a real SDK's callbacks may. A job's onWorker must
// only touch what it captured by value (in practice: call the game's callback, which posts
// to the MainThreadQueue).
//
// Time. Delays are seconds of the engine's real time (a virtual clock in headless runs), so
// a headless run gives the same answers at the same frames every time. The host (SdkHost)
// advances the clock once a frame.
#include <cstdint>
#include <cstdio>
#include <filesystem>
#include <functional>
#include <map>
#include <memory>
#include <optional>
#include <random>
#include <string>
#include <string_view>
#include <vector>

#include "platform/sdk/MainThreadQueue.h"
#include "platform/sdk/SdkSettings.h"

namespace platform {

class Log;

// Where the app keeps its files. The app sets it as a World service; the analytics stand-in
// writes its event log there.
struct AppPaths {
    std::filesystem::path dataDir;
};

// A full-screen ad on screen.
struct AdPresentation {
    std::string network;  // as the panel names it: "AdMob"
    std::string format;   // "Interstitial"
    std::string detail;   // the unit, "test ad" ...
    bool rewarded = false;
    // Main thread, once, when the player closes it; watched: it played for the reward time.
    std::function<void(bool watched)> onClosed;
};

// A banner view as the overlay draws it.
struct BannerState {
    std::string network, unitId;
    int width = 320, height = 50;  // the SDK's size units (density-independent pixels)
    bool top = true;
    bool loaded = false;
    bool visible = true;
};

class SdkCore {
  public:
    using Ticket = std::uint64_t;

    SdkCore(Log& log, SdkSettings settings);
    ~SdkCore();  // stops the worker; jobs not yet run are dropped
    SdkCore(const SdkCore&) = delete;
    SdkCore& operator=(const SdkCore&) = delete;

    Log& log() { return log_; }
    const SdkSettings& settings() const { return settings_; }
    SdkSettings& settings() { return settings_; }
    MainThreadQueue& queue() { return queue_; }
    double now() const { return now_; }
    int deviceMemoryMB() const;

    // --- Jobs -------------------------------------------------------------------------------
    // After `seconds` of real time: onMain runs on the main thread (it may answer false to
    // drop the rest of the job), then onWorker on the worker thread. Either may be empty.
    Ticket after(double seconds, std::function<bool()> onMain, std::function<void()> onWorker);
    Ticket onWorker(std::function<void()> fn) { return after(0, {}, std::move(fn)); }
    void cancel(Ticket ticket);
    size_t pendingJobs() const { return agenda_.size(); }

    // The frame's turn (SdkHost::frameBegin): wait for last frame's worker batch, drain the
    // main-thread queue, close an ad whose time is up, then hand the jobs now due to the
    // worker, which runs them while this frame goes on.
    void frame(double now);
    // Tests and shutdown: run frames at the current time until nothing is due or queued.
    void settle();

    // --- Fill ---------------------------------------------------------------------------------
    // Draws whether a load of this network and format fills (seeded, main thread).
    bool fills(std::string_view network, std::string_view format);
    double loadDelay(std::string_view network, std::string_view format) const {
        return settings_.loadDelay(network, format);
    }

    // --- The ad on screen -----------------------------------------------------------------------
    // Puts an ad on screen; 0 (and nothing shown) while another is showing.
    std::uint64_t present(AdPresentation p);
    const AdPresentation* showing() const { return showing_ ? &*showing_ : nullptr; }
    double shownFor() const { return showing_ ? now_ - shownAt_ : 0; }
    // The player closed it (the panel's button, or the headless timer).
    void closeShowing();
    // Taken off screen without callbacks (its ad object was destroyed).
    void dismiss(std::uint64_t showId);
    std::function<void()> onScreenChanged;  // the host redraws its overlay

    // --- Banners --------------------------------------------------------------------------------
    std::uint64_t addBanner(BannerState b);
    BannerState* banner(std::uint64_t id);
    void removeBanner(std::uint64_t id);
    const std::map<std::uint64_t, BannerState>& banners() const { return banners_; }

    // --- App state (foreground / background) ---------------------------------------------------
    std::uint64_t subscribeAppState(std::function<void(bool foreground)> fn);
    void unsubscribeAppState(std::uint64_t id);
    void raiseAppState(bool foreground);  // handlers run on the worker

    // --- Per-service state, kept here so handles may outlive nothing ---------------------------
    struct Vorrel {
        enum class Init { None, Pending, Done, Failed } init = Init::None;
        double initDone = 0;  // real time the initialisation answers
        enum class Unit { Empty, Loading, Loaded };
        std::map<std::string, Unit, std::less<>> units;
    } vorrel;
    struct Audience {
        bool initialized = false;
        std::string urlPrefix;
    } audience;
    struct Analytics {
        std::function<std::filesystem::path()> dataDir;  // set by the host from AppPaths
        std::filesystem::path openPath;
        std::FILE* file = nullptr;
        int session = 0;
        std::vector<std::string> events;  // every event of this run, for tests and tools
    } analytics;

  private:
    class Worker;
    struct Job {
        std::function<bool()> onMain;
        std::function<void()> onWorker;
        Ticket ticket;
    };

    Log& log_;
    SdkSettings settings_;
    MainThreadQueue queue_;
    std::unique_ptr<Worker> worker_;
    double now_ = 0;
    std::multimap<std::pair<double, Ticket>, Job> agenda_;
    Ticket nextTicket_ = 1;
    std::mt19937 rng_;

    std::optional<AdPresentation> showing_;
    std::uint64_t showingId_ = 0, nextShowId_ = 1;
    double shownAt_ = 0;

    std::map<std::uint64_t, BannerState> banners_;
    std::uint64_t nextBanner_ = 1;
    std::map<std::uint64_t, std::function<void(bool)>> appState_;
    std::uint64_t nextAppState_ = 1;
};

}  // namespace platform

/*
 * Takes an ad unit through initialise, load and show against state held in core.vorrel: the init
 * state, the time initialisation ends, and one state for each unit name. Each step depends on the
 * one before: load needs initialisation to have been asked for, and show needs it done and the
 * unit Loaded. Results are handed to core.after or core.onWorker as lambdas that copy the
 * callbacks they need, so they outlive the call that made them.
 */
#include "platform/sdk/Vorrel.h"

#include <algorithm>

#include "platform/sdk/SdkHost.h"

namespace platform::vorrel {

namespace {
constexpr const char* kNetwork = "vorrel";
using Core = SdkCore::Vorrel;

// Units are named by the game ("Android_Rewarded"); the fill rate is per format.
const char* formatOf(const std::string& unit) {
    // Matching is done on a lowered copy, so "Android_Rewarded" and "REWARD_1" both give
    // "rewarded"; a name without "reward" counts as an interstitial.
    std::string lower(unit);
    // The unsigned char parameter matters: tolower is undefined for negative values, which a plain
    // char can hold.
    std::transform(lower.begin(), lower.end(), lower.begin(),
                   [](unsigned char c) { return std::tolower(c); });
    return lower.find("reward") != std::string::npos ? "rewarded" : "interstitial";
}
}  // namespace

const char* name(InitializationError e) {
    switch (e) {
        case InitializationError::InternalError:
            return "INTERNAL_ERROR";
        case InitializationError::InvalidArgument:
            return "INVALID_ARGUMENT";
        case InitializationError::AdBlockerDetected:
            return "AD_BLOCKER_DETECTED";
        default:
            return "UNKNOWN";
    }
}

const char* name(LoadError e) {
    switch (e) {
        case LoadError::InitializeFailed:
            return "INITIALIZE_FAILED";
        case LoadError::InternalError:
            return "INTERNAL_ERROR";
        case LoadError::InvalidArgument:
            return "INVALID_ARGUMENT";
        case LoadError::NoFill:
            return "NO_FILL";
        case LoadError::Timeout:
            return "TIMEOUT";
        default:
            return "UNKNOWN";
    }
}

// The default branch covers InternalError as well as values outside the enum, so this overload has
// no "UNKNOWN" answer.
const char* name(ShowError e) {
    switch (e) {
        case ShowError::NotInitialized:
            return "NOT_INITIALIZED";
        case ShowError::NotReady:
            return "NOT_READY";
        case ShowError::VideoPlayerError:
            return "VIDEO_PLAYER_ERROR";
        case ShowError::InvalidArgument:
            return "INVALID_ARGUMENT";
        case ShowError::NoConnection:
            return "NO_CONNECTION";
        case ShowError::AlreadyShowing:
            return "ALREADY_SHOWING";
        default:
            return "INTERNAL_ERROR";
    }
}

const char* name(ShowCompletionState s) {
    switch (s) {
        case ShowCompletionState::Skipped:
            return "SKIPPED";
        case ShowCompletionState::Completed:
            return "COMPLETED";
        default:
            return "UNKNOWN";
    }
}

void Ads::initialize(SdkHost& sdk, const std::string&, bool, InitializationListener listener) {
    SdkCore& core = sdk.core();
    // A repeated call returns here without using its listener, whether the first one is still
    // pending or already done.
    if (core.vorrel.init != Core::Init::None) return;  // the SDK initialises once
    core.vorrel.init = Core::Init::Pending;
    // load() reads this time to work out how much of the initialisation is still to come.
    core.vorrel.initDone = core.now() + core.settings().initDelay;
    core.after(
        core.settings().initDelay,
        [&core] {
            core.vorrel.init = Core::Init::Done;
            return true;
        },
        [done = listener.onComplete] {
            if (done) done();
        });
}

bool Ads::isInitialized(SdkHost& sdk) {
    return sdk.core().vorrel.init == Core::Init::Done;
}

// A load during initialisation adds the remaining time to its own delay: with initDone at 5.0, now
// at 3.5 and a delay of 0.8, it answers after 2.3 seconds. Once initDone has passed, the max()
// leaves just the delay.
void Ads::load(SdkHost& sdk, const std::string& unit, LoadListener listener) {
    SdkCore& core = sdk.core();
    const char* format = formatOf(unit);
    const double delay = core.loadDelay(kNetwork, format);
    // The inner lambda copies the callback, unit and message because it runs after load() has
    // returned.
    auto fail = [&](LoadError e, std::string message, double after) {
        core.after(after, {}, [f = listener.onFailed, unit, e, message] {
            if (f) f(unit, e, message);
        });
    };
    // Pending passes this test on purpose, since such a load waits instead of failing.
    if (core.vorrel.init == Core::Init::None || core.vorrel.init == Core::Init::Failed)
        return fail(LoadError::InitializeFailed, "the SDK is not initialized", 0);
    if (unit.empty()) return fail(LoadError::InvalidArgument, "the placement id is empty", 0);

    // A load asked for during initialisation waits for it.
    const double wait = std::max(0.0, core.vorrel.initDone - core.now()) + delay;
    // The outcome is drawn once and copied into both lambdas, so the stored unit state and the
    // listener's answer agree.
    const bool fill = core.fills(kNetwork, format);
    // This also overwrites Loaded, so reloading a ready unit makes it unshowable until the new
    // load ends.
    core.vorrel.units[unit] = Core::Unit::Loading;
    core.after(
        wait,
        [&core, unit, fill] {
            core.vorrel.units[unit] = fill ? Core::Unit::Loaded : Core::Unit::Empty;
            return true;
        },
        [listener, unit, fill] {
            if (fill && listener.onLoaded) listener.onLoaded(unit);
            if (!fill && listener.onFailed)
                listener.onFailed(unit, LoadError::NoFill, "no ad to show");
        });
}

void Ads::show(SdkHost& sdk, const std::string& unit, ShowListener listener) {
    SdkCore& core = sdk.core();
    auto fail = [&](ShowError e, std::string message) {
        core.onWorker([f = listener.onFailure, unit, e, message] {
            if (f) f(unit, e, message);
        });
    };
    if (core.vorrel.init != Core::Init::Done)
        return fail(ShowError::NotInitialized, "the SDK is not initialized");
    auto it = core.vorrel.units.find(unit);
    // A unit that was never loaded, is still loading, found no fill or was used up gives the same
    // NotReady answer.
    if (it == core.vorrel.units.end() || it->second != Core::Unit::Loaded)
        return fail(ShowError::NotReady, "placement " + unit + " is not ready");

    AdPresentation p;
    p.network = "Vorrel";
    // The std::string makes this a comparison of text; two const char pointers would compare
    // addresses.
    p.format = formatOf(unit) == std::string("rewarded") ? "Rewarded video" : "Interstitial";
    p.detail = unit;
    p.rewarded = false;
    // The closing callback holds core by reference, so core must outlive the presentation.
    p.onClosed = [&core, listener, unit](bool watched) {
        core.onWorker([f = listener.onComplete, unit, watched] {
            if (f) f(unit, watched ? ShowCompletionState::Completed : ShowCompletionState::Skipped);
        });
    };
    if (!core.present(std::move(p)))
        return fail(ShowError::AlreadyShowing, "another ad is showing");
    // Reached once present() has accepted the ad; a refused show leaves the unit Loaded for
    // another try.
    it->second = Core::Unit::Empty;  // used up
    core.onWorker([f = listener.onStart, unit] {
        if (f) f(unit);
    });
}

}  // namespace platform::vorrel

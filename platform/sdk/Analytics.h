#pragma once
// The analytics SDK as the game uses it: a dependency check, the default app, and events
// with a name and no parameters. The stand-in writes each event as one line of the event
// log `events.log` in the app's data folder (the AppPaths service):
//
//   # session 3 started 2025-05-01T10:00:00Z      (1970-01-01T00:00:00Z in headless runs)
//   12.350<TAB>3<TAB>level_1_started
//
// time is seconds of the engine's real time since start (virtual in headless runs, so the
// same run writes the same times), session counts the runs that wrote to this log.
#include <functional>
#include <stdexcept>
#include <string>
#include <string_view>
#include <vector>

namespace platform {
class SdkHost;
}

namespace platform::analytics {

enum class DependencyStatus {
    Available,
    UnavailableDisabled,
    UnavailableInvalid,
    UnavailableMissing,
    UnavailablePermission,
    UnavailableUpdateRequired,
    UnavailableUpdating,
    UnavailableOther
};
const char* name(DependencyStatus s);  // "Available", "UnavailableMissing", ...

struct App {
    std::string name = "[DEFAULT]";
};

// Raised by logEvent when the service cannot take events (here: no writable event log).
class InitializationError : public std::runtime_error {
  public:
    using std::runtime_error::runtime_error;
};

class Analytics {
  public:
    // Answers on the worker thread with the status the settings give ("analytics=...").
    static void checkAndFixDependenciesAsync(SdkHost& sdk,
                                             std::function<void(DependencyStatus)> done);
    static const App* defaultApp();
    // Main thread. A name must be 1 to 40 letters, digits and underscores starting with a
    // letter, as the service requires; another is refused with an error line and not logged.
    static void logEvent(SdkHost& sdk, std::string_view name);
    // Every event this run logged, in order.
    static const std::vector<std::string>& events(SdkHost& sdk);
};

}  // namespace platform::analytics

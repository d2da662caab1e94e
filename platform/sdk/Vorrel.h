#pragma once
// The second ad network's SDK as the game uses it: initialise with a game id, load a unit,
// show a unit, with listener callbacks. Calls on the main thread; every listener callback
// runs on the SDK's worker thread (post its effects to the MainThreadQueue).
//
// A unit loads once and is used up by a show; showing a unit that is not loaded (or is
// loading again) answers a show failure. Loads before initialisation has been asked for fail.
#include <functional>
#include <string>

namespace platform {
class SdkHost;
}

namespace platform::vorrel {

enum class InitializationError { Unknown, InternalError, InvalidArgument, AdBlockerDetected };
enum class LoadError { Unknown, InitializeFailed, InternalError, InvalidArgument, NoFill, Timeout };
enum class ShowError {
    NotInitialized,
    NotReady,
    VideoPlayerError,
    InvalidArgument,
    NoConnection,
    AlreadyShowing,
    InternalError
};
enum class ShowCompletionState { Skipped, Completed, Unknown };
// The SDK's names for them, as its logs print them ("NO_FILL").
const char* name(InitializationError e);
const char* name(LoadError e);
const char* name(ShowError e);
const char* name(ShowCompletionState s);

struct InitializationListener {
    std::function<void()> onComplete;
    std::function<void(InitializationError, const std::string& message)> onFailed;
};
struct LoadListener {
    std::function<void(const std::string& unit)> onLoaded;
    std::function<void(const std::string& unit, LoadError, const std::string& message)> onFailed;
};
struct ShowListener {
    std::function<void(const std::string& unit, ShowError, const std::string& message)> onFailure;
    std::function<void(const std::string&unit)> onStart, onClick;
    std::function<void(const std::string& unit, ShowCompletionState)> onComplete;
};

class Ads {
  public:
    static void initialize(SdkHost& sdk, const std::string& gameId, bool testMode,
                           InitializationListener listener);
    static bool isInitialized(SdkHost& sdk);
    static void load(SdkHost& sdk, const std::string& unit, LoadListener listener);
    static void show(SdkHost& sdk, const std::string& unit, ShowListener listener);
};

}  // namespace platform::vorrel

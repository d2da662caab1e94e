/*
 * Checks event names and appends accepted events to a log file, and reports a dependency status
 * taken from the settings. The state lives in the core's analytics member: the open file, its
 * path, the session number and the list of events. logEvent validates the name, has eventLog open
 * or reuse the file, writes and flushes the line, and then adds the name to the list. A name
 * therefore reaches the list only after the file could be opened.
 */
#include "platform/sdk/Analytics.h"

#include <cctype>
#include <cerrno>
#include <chrono>
#include <cstring>
#include <ctime>
#include <fstream>
#include <system_error>

#include "platform/core/Log.h"
#include "platform/sdk/SdkHost.h"

namespace platform::analytics {

namespace {

// Must keep the order of DependencyStatus: statusNamed casts an index to the enum and name()
// indexes with it.
constexpr const char* kStatusNames[] = {
    "Available",           "UnavailableDisabled",   "UnavailableInvalid",
    "UnavailableMissing",  "UnavailablePermission", "UnavailableUpdateRequired",
    "UnavailableUpdating", "UnavailableOther"};

// Matches the exact name, its lower-case form or the lower-case part after "unavailable":
// "missing" becomes "unavailablemissing" and matches index 3. Text that matches nothing, "MISSING"
// included, gives UnavailableOther.
DependencyStatus statusNamed(const std::string& s) {
    for (int i = 0; i < 8; ++i) {
        std::string lower = kStatusNames[i];
        for (auto& c : lower) c = static_cast<char>(std::tolower(static_cast<unsigned char>(c)));
        if (s == kStatusNames[i] || s == lower || "unavailable" + s == lower)
            return static_cast<DependencyStatus>(i);
    }
    return DependencyStatus::UnavailableOther;
}

bool validName(std::string_view n) {
    if (n.empty() || n.size() > 40 || !std::isalpha(static_cast<unsigned char>(n.front())))
        return false;
    for (char c : n)
        if (!std::isalnum(static_cast<unsigned char>(c)) && c != '_') return false;
    return true;
}

// The session of the last line of an existing log, or 0.
int lastSession(const std::filesystem::path& path) {
    std::ifstream in(path);
    std::string line;
    int last = 0;
    while (std::getline(in, line)) {
        // 10 is the length of "# session ". atoi stops at the space after the number, so "#
        // session 3 started ..." gives 3, and later headers replace earlier ones.
        if (line.starts_with("# session ")) last = std::atoi(line.c_str() + 10);
    }
    return last;
}

std::string utcNow(bool virtualClock) {
    const std::time_t t =
        virtualClock ? std::time_t(0)
                     : std::chrono::system_clock::to_time_t(std::chrono::system_clock::now());
    std::tm tm{};
    gmtime_r(&t, &tm);
    char buf[32];
    std::strftime(buf, sizeof buf, "%Y-%m-%dT%H:%M:%SZ", &tm);
    return buf;
}

// The open event log, opened on first use (the data folder may be set after the host).
std::FILE* eventLog(SdkCore& core) {
    auto& a = core.analytics;
    const std::filesystem::path dir = a.dataDir ? a.dataDir() : std::filesystem::path();
    if (dir.empty())
        throw InitializationError("analytics has no data folder to write events.log in");
    const auto path = dir / "events.log";
    if (a.file && a.openPath == path) return a.file;
    if (a.file) std::fclose(a.file);
    // Cleared at once, so that a failure below does not leave a closed handle for the next call to
    // reuse.
    a.file = nullptr;
    std::error_code ec;
    std::filesystem::create_directories(dir, ec);
    // Has to be read before this run's header is written. A last header of 3 gives 4; a missing
    // file gives 1.
    a.session = lastSession(path) + 1;
    a.file = std::fopen(path.c_str(), "a");
    if (!a.file)
        throw InitializationError("cannot write " + path.string() + ": " + std::strerror(errno));
    a.openPath = path;
    std::fprintf(a.file, "# session %d started %s\n", a.session,
                 utcNow(core.settings().virtualClock).c_str());
    return a.file;
}

}  // namespace

const char* name(DependencyStatus s) {
    return kStatusNames[static_cast<int>(s)];
}

void Analytics::checkAndFixDependenciesAsync(SdkHost& sdk,
                                             std::function<void(DependencyStatus)> done) {
    SdkCore& core = sdk.core();
    // Read at the time of the call and captured by value, so later changes to the settings do not
    // alter the answer.
    const DependencyStatus status = statusNamed(core.settings().analyticsStatus);
    if (done) core.after(core.settings().initDelay, {}, [done, status] { done(status); });
}

const App* Analytics::defaultApp() {
    static const App app;
    return &app;
}

void Analytics::logEvent(SdkHost& sdk, std::string_view n) {
    SdkCore& core = sdk.core();
    if (!validName(n)) {
        core.log().error(
            "analytics: event name '" + std::string(n.substr(0, 64)) +
            "' refused (1 to 40 letters, digits or underscores, starting with a letter)");
        return;
    }
    // Throws InitializationError when there is no data folder or the file cannot be opened; the
    // exception passes to the caller.
    std::FILE* f = eventLog(core);
    // The precision is needed because a string_view need not end in a null; validName has limited
    // the length to 40.
    std::fprintf(f, "%.3f\t%d\t%.*s\n", core.now(), core.analytics.session,
                 static_cast<int>(n.size()), n.data());
    std::fflush(f);
    core.analytics.events.emplace_back(n);
}

const std::vector<std::string>& Analytics::events(SdkHost& sdk) {
    return sdk.core().analytics.events;
}

}  // namespace platform::analytics

#pragma once
// How the simulated ad and analytics services behave, and the production identifiers the
// game's adapters read. Set from a text of `key=value` items separated by commas or new
// lines (the `--sdk` option, the KORVANE_SDK variable or a settings file):
//
//   fill=0.5                   every network and format fills half its loads
//   fill.admob=0               one network ...
//   fill.admob.rewarded=1      ... or one format of it (the most specific key wins)
//   delay=2, delay.vorrel=4    seconds of real time before a load answers
//   close=3                    a shown ad closes itself after this long (headless runs); 0: never
//   reward=5                   a rewarded ad grants its reward only if watched this long
//   memory=1024                the device memory in MB the games's memory gates read
//   seed=7                     the seed of the fill draws
//   analytics=missing          the analytics dependency check answers this status
//   id.vorrel.gameId=...       a production identifier (any key after "id.")
//   allfill, nofill, slow      presets: fill=1, fill=0, delay=8
//
// Networks: admob, vorrel, audience. Formats: interstitial, rewarded, rewarded_interstitial,
// app_open, banner.
#include <filesystem>
#include <map>
#include <optional>
#include <string>
#include <string_view>

namespace platform {

struct SdkSettings {
    double fill = 1.0;            // fill rate when no key is more specific, 0..1
    double delay = 1.0;           // load delay in real seconds when no key is more specific
    double initDelay = 0.25;      // SDK initialisation, real seconds
    double autoCloseSeconds = 0;  // 0: a shown ad waits for the player to close it
    double rewardSeconds = 5.0;
    int memoryMB = 0;  // 0: the machine's
    unsigned seed = 1;
    std::string analyticsStatus = "available";
    // Headless runs keep no wall clock: the event log's session line reads the epoch, so
    // the same run writes the same log.
    bool virtualClock = false;
    std::map<std::string, double, std::less<>> fills, delays;  // "admob", "admob.rewarded"
    std::map<std::string, std::string, std::less<>> ids;

    double fillRate(std::string_view network, std::string_view format) const;
    double loadDelay(std::string_view network, std::string_view format) const;
    // A production identifier; empty if the settings give none.
    std::string id(std::string_view key) const;

    // Applies a settings text; on a bad item answers its description (the items before it
    // are kept).
    std::optional<std::string> apply(std::string_view text);
    // Applies a settings file if it exists ('#' starts a comment line).
    std::optional<std::string> applyFile(const std::filesystem::path& path);
    // Defaults, then KORVANE_SDK if it is set.
    static SdkSettings fromEnvironment();
};

}  // namespace platform

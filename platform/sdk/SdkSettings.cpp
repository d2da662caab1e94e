/*
 * Parses settings text into the fields of SdkSettings and answers rate, delay and id queries from
 * them. Text from a file or from the environment goes through the same item loop, which writes
 * either a general value or an entry in an override map. Queries try the overrides first and fall
 * back to the general value. Items take effect in order, so a later one replaces an earlier one,
 * and parsing stops at the first bad item.
 */
#include "platform/sdk/SdkSettings.h"

#include <algorithm>
#include <charconv>
#include <cmath>
#include <cstdlib>
#include <fstream>
#include <sstream>

namespace platform {

namespace {

// Strips '\r' as well as blanks, so a text with CRLF line ends leaves no stray character on a
// value.
std::string_view trim(std::string_view s) {
    while (!s.empty() && (s.front() == ' ' || s.front() == '\t' || s.front() == '\r'))
        s.remove_prefix(1);
    while (!s.empty() && (s.back() == ' ' || s.back() == '\t' || s.back() == '\r'))
        s.remove_suffix(1);
    return s;
}

// The whole string must be consumed: "5s" stops at the 's' and is rejected, and so is an empty
// value. from_chars ignores the locale, so the decimal sign is always a point.
std::optional<double> number(std::string_view s) {
    double v = 0;
    auto [end, ec] = std::from_chars(s.data(), s.data() + s.size(), v);
    if (ec != std::errc() || end != s.data() + s.size()) return std::nullopt;
    return v;
}

// The value of the most specific key: "network.format", then "network", then the default.
double lookup(const std::map<std::string, double, std::less<>>& m, std::string_view network,
              std::string_view format, double def) {
    // With fill=0.5, fill.admob=0 and fill.admob.rewarded=1, admob rewarded gets 1, admob banner
    // gets 0 and vorrel banner gets 0.5.
    std::string key = std::string(network) + "." + std::string(format);
    if (auto it = m.find(key); it != m.end()) return it->second;
    if (auto it = m.find(network); it != m.end()) return it->second;
    return def;
}

}  // namespace

double SdkSettings::fillRate(std::string_view network, std::string_view format) const {
    return lookup(fills, network, format, fill);
}

double SdkSettings::loadDelay(std::string_view network, std::string_view format) const {
    return lookup(delays, network, format, delay);
}

std::string SdkSettings::id(std::string_view key) const {
    auto it = ids.find(key);
    return it == ids.end() ? std::string() : it->second;
}

std::optional<std::string> SdkSettings::apply(std::string_view text) {
    size_t start = 0;
    // The bound is <= because start ends at size + 1 once the last item is taken. An empty text
    // makes one pass with an empty item and stops.
    while (start <= text.size()) {
        size_t end = text.find_first_of(",\n", start);
        if (end == std::string_view::npos) end = text.size();
        std::string_view item = trim(text.substr(start, end - start));
        start = end + 1;
        if (item.empty() || item.front() == '#') continue;

        // Presets also clear the overrides, so order matters: "fill.admob=0,allfill" fills
        // everything, while "allfill,fill.admob=0" still keeps admob at 0.
        if (item == "allfill") {
            fill = 1;
            fills.clear();
            continue;
        }
        if (item == "nofill") {
            fill = 0;
            fills.clear();
            continue;
        }
        if (item == "slow") {
            delay = 8;
            delays.clear();
            continue;
        }

        // Splits at the first '=', so a value may contain further ones.
        const size_t eq = item.find('=');
        if (eq == std::string_view::npos)
            return "sdk setting '" + std::string(item) +
                   "': expected key=value or allfill, nofill, slow";
        const std::string_view key = trim(item.substr(0, eq));
        const std::string_view value = trim(item.substr(eq + 1));
        const std::string where = "sdk setting '" + std::string(item) + "': ";

        // Text values are stored here, ahead of the numeric checks that every remaining key must
        // pass.
        if (key.starts_with("id.")) {
            ids[std::string(key.substr(3))] = std::string(value);
            continue;
        }
        if (key == "analytics") {
            analyticsStatus = std::string(value);
            continue;
        }
        static constexpr std::string_view kNumeric[] = {"close", "reward", "init", "memory",
                                                        "seed"};
        // Checked before the value is parsed, so a misspelt key is reported as unknown even if its
        // value is bad too. It also lets the last branch below assume seed.
        const bool known =
            key == "fill" || key.starts_with("fill.") || key == "delay" ||
            key.starts_with("delay.") ||
            std::find(std::begin(kNumeric), std::end(kNumeric), key) != std::end(kNumeric);
        if (!known)
            return where +
                   "unknown key (fill, delay, close, reward, init, memory, seed, analytics, id.*)";
        auto v = number(value);
        if (!v) return where + "the value is not a number";
        // nan and inf parse as numbers; neither is a rate, a time or a count.
        if (!std::isfinite(*v)) return where + "the value must be a finite number";
        if (*v < 0) return where + "the value must not be negative";
        // Drops the prefix and its dot: "fill.admob.rewarded" with prefix "fill" is cut at 5 and
        // stored under "admob.rewarded", the form lookup builds.
        auto scoped = [&](std::string_view prefix, double& all, auto& map) {
            if (key == prefix)
                all = *v;
            else
                map[std::string(key.substr(prefix.size() + 1))] = *v;
        };
        if (key == "fill" || key.starts_with("fill.")) {
            if (*v > 1) return where + "a fill rate is from 0 to 1";
            scoped("fill", fill, fills);
        } else if (key == "delay" || key.starts_with("delay.")) {
            scoped("delay", delay, delays);
        } else if (key == "close") {
            autoCloseSeconds = *v;
        } else if (key == "reward") {
            rewardSeconds = *v;
        } else if (key == "init") {
            initDelay = *v;
        } else if (key == "memory") {
            // Clamped before the cast, since converting a double outside the target's range is
            // undefined. 1e9 fits an int and 4e9 a 32-bit unsigned; fractions are cut off.
            memoryMB = static_cast<int>(std::min(*v, 1e9));
        } else {
            seed = static_cast<unsigned>(std::min(*v, 4e9));
        }
    }
    return std::nullopt;
}

std::optional<std::string> SdkSettings::applyFile(const std::filesystem::path& path) {
    std::ifstream in(path);
    // A file that can't be opened counts as no settings, the same answer as success.
    if (!in) return std::nullopt;
    std::stringstream text;
    text << in.rdbuf();
    if (auto e = apply(text.str())) return path.string() + ": " + *e;
    return std::nullopt;
}

SdkSettings SdkSettings::fromEnvironment() {
    SdkSettings s;
    if (const char* env = std::getenv("KORVANE_SDK")) s.apply(env);
    return s;
}

}  // namespace platform

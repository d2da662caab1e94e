/*
 * Turns argv into an Options value, or into an exit code when the run should not start.
 * parseOptions binds CLI11 options to the fields of one Options object, parses, and then applies
 * the rules that one option's own check does not cover: options that need each other, ranges, and
 * values given but empty. A failure in either stage prints one line to stderr and sets exit code
 * 2, while --help prints to stdout and sets 0. parseSize serves both stages, first for the shape
 * of --size and later for its numbers.
 */
#include "app/Options.h"

#include <CLI/CLI.hpp>

#include <charconv>
#include <climits>
#include <cstdio>
#include <cstdlib>
#include <string_view>
#include <utility>

namespace app {

namespace {

constexpr int kMaxSide = 16384;  // beyond any screen, and what GL textures allow

// "WxH" with both numbers read in full; null if the shape is wrong or a number too long.
std::optional<std::pair<int, int>> parseSize(std::string_view s) {
    // Splits at the first x, so 1280x720 gives 1280 and 720, while 12x3x4 leaves 3x4 for the
    // height and fails the digit test. An x at either end means a number is missing.
    const auto x = s.find('x');
    if (x == std::string_view::npos || x == 0 || x + 1 == s.size()) return std::nullopt;
    // from_chars stops at the first character it cannot use and still reports success, so the end
    // pointer has to be compared as well.
    auto read = [](std::string_view d, int& v) {
        auto r = std::from_chars(d.data(), d.data() + d.size(), v);
        return r.ec == std::errc() && r.ptr == d.data() + d.size() && !d.starts_with('-') &&
               !d.starts_with('+');
    };
    int w = 0, h = 0;
    // Too many digits for an int: say out of range, not malformed.
    auto digits = [](std::string_view d) {
        return !d.empty() && d.find_first_not_of("0123456789") == std::string_view::npos;
    };
    if (!digits(s.substr(0, x)) || !digits(s.substr(x + 1))) return std::nullopt;
    // The digit test has passed, so a failed read here means overflow. INT_MAX then takes the
    // number's place: 99999999999x720 keeps a valid shape and is refused later by the range test
    // in parseOptions, with the message that names the limits.
    if (!read(s.substr(0, x), w)) w = INT_MAX;
    if (!read(s.substr(x + 1), h)) h = INT_MAX;
    return std::pair{w, h};
}

// An argument as quoted in a message: long ones cut, so the line stays one readable line.
std::string clip(const std::string& s) {
    // The limit counts bytes: up to 40 pass unchanged, and a longer text becomes its first 40 plus
    // three dots, 43 in all.
    return s.size() <= 40 ? s : s.substr(0, 40) + "...";
}

}  // namespace

std::string defaultDataDir() {
    // A variable that is set but empty counts as unset, here and for HOME; otherwise the path
    // would become /korvane, at the root. This builds the path and creates no folder.
    if (const char* x = std::getenv("XDG_DATA_HOME"); x && *x) return std::string(x) + "/korvane";
    if (const char* h = std::getenv("HOME"); h && *h)
        return std::string(h) + "/.local/share/korvane";
    // With neither variable the folder is relative to the working directory, so runs started from
    // different places use different profiles.
    return ".korvane";
}

std::optional<Options> parseOptions(int argc, char** argv, int& exitCode) {
    // CLI11 keeps references to these fields and to the locals style, size and windowed, and
    // writes them during parse, so they must outlive that call. A field whose option is absent
    // keeps its default from Options.h.
    Options o;
    CLI::App cli{"Korvane: a sniper game. With no options it opens the game in a window."};
    cli.set_help_flag("-h,--help", "print this help and exit");
    cli.add_flag(
        "--headless", o.headless,
        "no window, no audio device; fixed 1/60 s frames as fast as possible, virtual real time");
    cli.add_option("--scene", o.scene, "start at this scene");
    // A negative count is refused, so the default of -1 (run until quit) is reached by leaving the
    // option out.
    cli.add_option("--frames", o.frames, "stop after N frames, exit 0")
        ->check(CLI::NonNegativeNumber);
    cli.add_option("--data", o.dataDir,
                   "folder of profile.db and events.log (default " + defaultDataDir() + ")");
    // The first = ends the key, so a value may hold more of them: name=string:a=b passes. An entry
    // such as =int:5 fails for its empty key, and gold=5 for its missing type. Returning an empty
    // string tells CLI11 that the argument is valid.
    cli.add_option("--set", o.sets,
                   "write one profile entry before the run: KEY=TYPE:VALUE, TYPE int|float|string; "
                   "may repeat")
        ->check([](const std::string& s) -> std::string {
            // A shape check only (the profile store checks the value); no regex: a long
            // argument must not cost stack.
            const auto eq = s.find('=');
            const std::string_view rest =
                eq == std::string::npos ? std::string_view() : std::string_view(s).substr(eq + 1);
            const bool typed = rest.starts_with("int:") || rest.starts_with("float:") ||
                               rest.starts_with("string:");
            return eq != std::string::npos && eq > 0 && typed
                       ? ""
                       : "expected KEY=TYPE:VALUE with TYPE int, float or string";
        });
    cli.add_flag("--profile-show", o.profileShow,
                 "print every profile entry as key<TAB>type<TAB>value and exit");
    cli.add_option("--seed", o.seed, "random seed; the same seed and input give the same run");
    cli.add_option("--input", o.inputFile, "replay scripted input from FILE");
    std::string style;
    auto* autoplay =
        cli.add_option("--autoplay", style,
                       "a bot plays the game; =human plays at a person's pace, =careless as a "
                       "careless one (plain: the fast bot)")
            ->expected(0, 1)
            ->check(CLI::IsMember({"fast", "human", "careless"}));
    cli.add_option("--log", o.logFile, "also write the debug log to FILE");
    cli.add_flag("--stats", o.stats, "at exit print one line of frame statistics");
    cli.add_option(
        "--frame-times", o.frameTimesFile,
        "write one line a frame to FILE: frame number, game seconds, microseconds of work");
    cli.add_option("--screenshot", o.screenshot, "save the last frame as PNG");
    std::string size;
    cli.add_option("--size", size, "window size WxH")
        ->check([](const std::string& s) -> std::string {
            return parseSize(s) ? "" : "expected WxH, e.g. 1280x720";
        });
    auto* fullscreen =
        cli.add_flag("--fullscreen", o.fullscreen, "start in full screen (F11 toggles)");
    // Used after parsing, to mark that the window mode was chosen on the command line. Giving it
    // together with --fullscreen is a parse error.
    bool windowed = false;
    cli.add_flag("--windowed", windowed,
                 "start in a window (without either, the window opens as it was last left)")
        ->excludes(fullscreen);
    cli.add_flag("--uncapped", o.uncapped,
                 "no frame cap in the window (to measure the frame rate with --stats)");
    cli.add_option("--scenes", o.scenesDir, "read scene and template files from DIR");
    cli.add_flag("--validate", o.validate,
                 "check every scene and template file and exit (1 if any problem)");
    cli.add_option("--sdk", o.sdk,
                   "simulated ad and analytics services, e.g. 'fill=0.5,delay=2', 'nofill', "
                   "'allfill', 'close=3' "
                   "(also KORVANE_SDK)");
    cli.add_option("--audio-out", o.audioOut,
                   "headless: mix the sound offline as a player would hear it and write it to "
                   "FILE (WAV, 16-bit stereo); at exit print its peak and level");
    cli.add_option("--scene-dump", o.sceneDump,
                   "print a scene's objects and fields as loaded, and exit");
    // CallForHelp derives from ParseError, so it must be caught first; the other way round, --help
    // would end with exit code 2.
    try {
        cli.parse(argc, argv);
    } catch (const CLI::CallForHelp&) {
        std::fputs(cli.help().c_str(), stdout);
        exitCode = 0;
        return std::nullopt;
    } catch (const CLI::ParseError& e) {
        std::string what = e.what();
        if (auto nl = what.find('\n'); nl != std::string::npos) what.resize(nl);
        std::fprintf(stderr, "korvane: %s (see --help)\n", what.c_str());
        exitCode = 2;
        return std::nullopt;
    }
    auto refuse = [&](const std::string& line) {
        std::fprintf(stderr, "korvane: %s (see --help)\n", line.c_str());
        exitCode = 2;
        return std::nullopt;
    };
    // The option's count turns the bot on, not its text: plain --autoplay leaves style empty, and
    // autoplayStyle then keeps its default, fast.
    o.autoplay = autoplay->count() > 0;
    if (!o.audioOut.empty() && !o.headless) return refuse("--audio-out needs --headless");
    if (!style.empty()) o.autoplayStyle = style;
    // Shape was checked during parsing, range is checked here: 32x720 is well formed but too
    // narrow. Width and height are stored only once both have passed.
    if (!size.empty()) {
        auto wh = parseSize(size);
        if (!wh || wh->first < 64 || wh->second < 64 || wh->first > kMaxSide ||
            wh->second > kMaxSide)
            return refuse("--size " + clip(size) + " is out of range (64x64 to " +
                          std::to_string(kMaxSide) + "x" + std::to_string(kMaxSide) + ")");
        o.width = wh->first;
        o.height = wh->second;
        o.sizeGiven = true;
    }
    // --windowed leaves fullscreen false but still sets this, which is how an explicit window
    // differs from no choice at all.
    o.fullscreenGiven = o.fullscreen || windowed;
    // An empty value is a script's unset variable, not a wish for the default: the
    // default profile is the player's own progress.
    for (auto [name, value] : {std::pair{"--data", &o.dataDir},
                               {"--scene", &o.scene},
                               {"--scene-dump", &o.sceneDump},
                               {"--log", &o.logFile},
                               {"--screenshot", &o.screenshot},
                               {"--scenes", &o.scenesDir},
                               {"--frame-times", &o.frameTimesFile},
                               {"--input", &o.inputFile}})
        if (cli.count(name) > 0 && value->empty())
            return refuse(std::string(name) + " needs a value, got an empty one");
    // Must stay after the loop above: an explicit empty --data has been refused there, so an empty
    // folder here means the option was absent.
    if (o.dataDir.empty()) o.dataDir = defaultDataDir();
    // Help also ends with 0, so a caller has to test the returned optional, not the code, to know
    // whether to run.
    exitCode = 0;
    return o;
}

}  // namespace app

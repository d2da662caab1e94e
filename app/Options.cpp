/*
 * Binds the command-line options to the fields of one Options object with CLI11, so an option that
 * is not given leaves its field's default. Checks attached to an option reject malformed text
 * during parsing; the window size and the data folder are settled afterwards. A result without a
 * value means the process should end with exitCode, 0 after help and 2 after an error.
 */
#include "app/Options.h"

#include <CLI/CLI.hpp>

#include <cstdio>
#include <cstdlib>
#include <regex>

namespace app {

// An environment variable that is set but empty counts as unset. The last resort is a folder
// relative to the current directory.
std::string defaultDataDir() {
    if (const char* x = std::getenv("XDG_DATA_HOME"); x && *x) return std::string(x) + "/korvane";
    if (const char* h = std::getenv("HOME"); h && *h)
        return std::string(h) + "/.local/share/korvane";
    return ".korvane";
}

std::optional<Options> parseOptions(int argc, char** argv, int& exitCode) {
    Options o;
    CLI::App cli{"Korvane: a sniper game. With no options it opens the game in a window."};
    cli.set_help_flag("-h,--help", "print this help and exit");
    cli.add_flag(
        "--headless", o.headless,
        "no window, no audio device; fixed 1/60 s frames as fast as possible, virtual real time");
    cli.add_option("--scene", o.scene, "start at this scene");
    // The check refuses negative numbers, so running without a limit is asked for by leaving the
    // option out.
    cli.add_option("--frames", o.frames, "stop after N frames, exit 0")
        ->check(CLI::NonNegativeNumber);
    cli.add_option("--data", o.dataDir,
                   "folder of profile.db and events.log (default " + defaultDataDir() + ")");
    // A check returns an empty string to accept. This one looks at the form only: coins=int:5
    // passes and coins=bool:1 does not, while coins=int:abc passes here and is left to
    // applySetOption. The key cannot contain an equals sign, but the value can.
    cli.add_option("--set", o.sets,
                   "write one profile entry before the run: KEY=TYPE:VALUE, TYPE int|float|string; "
                   "may repeat")
        ->check([](const std::string& s) -> std::string {
            static const std::regex form(R"(^[^=]+=(int|float|string):.*$)", std::regex::extended);
            return std::regex_match(s, form)
                       ? ""
                       : "expected KEY=TYPE:VALUE with TYPE int, float or string";
        });
    cli.add_flag("--profile-show", o.profileShow,
                 "print every profile entry as key<TAB>type<TAB>value and exit");
    cli.add_option("--seed", o.seed, "random seed; the same seed and input give the same run");
    cli.add_option("--input", o.inputFile, "replay scripted input from FILE");
    cli.add_flag("--autoplay", o.autoplay, "a bot plays the game");
    cli.add_option("--log", o.logFile, "also write the debug log to FILE");
    cli.add_flag("--stats", o.stats, "at exit print one line of frame statistics");
    cli.add_option(
        "--frame-times", o.frameTimesFile,
        "write one line a frame to FILE: frame number, game seconds, microseconds of work");
    cli.add_option("--screenshot", o.screenshot, "save the last frame as PNG");
    // Kept as text until parsing is done, because one argument fills two fields.
    std::string size;
    cli.add_option("--size", size, "window size WxH")
        ->check([](const std::string& s) -> std::string {
            static const std::regex form("^[0-9]+x[0-9]+$", std::regex::extended);
            return std::regex_match(s, form) ? "" : "expected WxH, e.g. 1280x720";
        });
    cli.add_flag("--fullscreen", o.fullscreen, "start in full screen (F11 toggles)");
    cli.add_flag("--uncapped", o.uncapped,
                 "no frame cap in the window (to measure the frame rate with --stats)");
    cli.add_option("--scenes", o.scenesDir, "read scene and template files from DIR");
    cli.add_flag("--validate", o.validate,
                 "check every scene and template file and exit (1 if any problem)");
    cli.add_option("--sdk", o.sdk,
                   "simulated ad and analytics services, e.g. 'fill=0.5,delay=2', 'nofill', "
                   "'allfill', 'close=3' "
                   "(also KORVANE_SDK)");
    cli.add_option("--scene-dump", o.sceneDump,
                   "print a scene's objects and fields as loaded, and exit");
    // CLI11 derives CallForHelp from ParseError, so it has to be caught first or --help would be
    // reported as an error.
    try {
        cli.parse(argc, argv);
    } catch (const CLI::CallForHelp&) {
        std::fputs(cli.help().c_str(), stdout);
        exitCode = 0;
        return std::nullopt;
    } catch (const CLI::ParseError& e) {
        std::string what = e.what();
        // Keeps the report to one line when CLI11's message has several.
        if (auto nl = what.find('\n'); nl != std::string::npos) what.resize(nl);
        std::fprintf(stderr, "korvane: %s (see --help)\n", what.c_str());
        exitCode = 2;
        return std::nullopt;
    }
    // The check has already guaranteed digits, one x and digits. For 1280x720 the first atoi stops
    // at the x and gives 1280, and the second starts just past it and gives 720.
    if (!size.empty()) {
        o.width = std::atoi(size.c_str());
        o.height = std::atoi(size.c_str() + size.find('x') + 1);
        if (o.width < 64 || o.height < 64) {
            std::fprintf(stderr, "korvane: --size %s is too small (at least 64x64)\n",
                         size.c_str());
            exitCode = 2;
            return std::nullopt;
        }
    }
    // Filled in after parsing, so an empty --data value gets the default folder as well.
    if (o.dataDir.empty()) o.dataDir = defaultDataDir();
    exitCode = 0;
    return o;
}

}  // namespace app

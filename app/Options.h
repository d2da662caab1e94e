#pragma once
// What the command line of `korvane` asks for. Parsing lives in Options.cpp (CLI11 is a slow
// header: it stays in that one file).
#include <chrono>
#include <functional>
#include <optional>
#include <string>
#include <vector>

namespace platform {
class World;
}

namespace app {

struct Options {
    bool headless = false;
    std::string scene;  // empty: the first scene of the list
    long frames = -1;   // -1: run until quit
    std::string dataDir;
    std::vector<std::string> sets;  // KEY=TYPE:VALUE
    bool profileShow = false;
    unsigned seed = 12345;
    std::string inputFile;
    bool autoplay = false;
    std::string autoplayStyle = "fast";  // --autoplay=STYLE: fast, human or careless
    std::string logFile;
    bool stats = false;
    std::string frameTimesFile;  // one line a frame: frame, game seconds, microseconds
    std::string screenshot;
    int width = 1280, height = 720;
    bool fullscreen = false;
    // Given on the command line (--size; --fullscreen or --windowed): they win over the
    // window the profile saved, for this run.
    bool sizeGiven = false, fullscreenGiven = false;
    bool uncapped = false;  // no frame cap: measure how fast the window can go
    std::string scenesDir;
    bool validate = false;
    std::string sceneDump;
    std::string sdk;  // simulated ad/analytics services: "fill=0.5,delay=2", "nofill", ...
    // Headless: mix the sound offline as it would be heard; --audio-out also keeps it as a WAV.
    bool mixAudio = false;
    std::string audioOut;
    // For tools that run the game in-process (korvane-bench): called after every frame with
    // the world and the frame's work in microseconds. Not an option of the command line.
    std::function<void(platform::World&, double workUs)> frameObserver;
    // When the process began (main's first line), for the start-up time --stats reports.
    std::chrono::steady_clock::time_point startedAt = std::chrono::steady_clock::now();
};

// Parses argv. On --help prints the help and returns exit code 0 in `exitCode`; on a bad
// option prints one line to stderr and sets a non-zero `exitCode`.
std::optional<Options> parseOptions(int argc, char** argv, int& exitCode);

std::string defaultDataDir();

}  // namespace app

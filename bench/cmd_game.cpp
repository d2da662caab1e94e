// korvane-bench campaign / window: the game itself, as a player meets it, measured.
//
//   campaign  the headless campaign with the bot from a fresh profile (splashes to the last
//             mission): frames per second over the missions' frames and over all frames,
//             and the peak memory. Pin it to one core with taskset for the one-core figure.
//   window    one mission in the window with the frame cap off and the bot playing, from
//             the intro into the firefight: frames per second and the work per frame.
#include <algorithm>
#include <chrono>
#include <cstdio>
#include <filesystem>
#include <string>
#include <vector>

#include <unistd.h>

#include "app/Game.h"
#include "app/Options.h"
#include "app/Stats.h"
#include "bench/Commands.h"
#include "platform/core/World.h"

namespace {

namespace fs = std::filesystem;
using Clock = std::chrono::steady_clock;

// A data folder of its own for the run, removed after it.
struct FreshData {
    fs::path dir = fs::temp_directory_path() / ("korvane-bench-" + std::to_string(::getpid()));
    FreshData() {
        fs::remove_all(dir);
        fs::create_directories(dir);
    }
    ~FreshData() { fs::remove_all(dir); }
};

double percentileMs(std::vector<double> us, double p) {
    if (us.empty()) return 0;
    std::sort(us.begin(), us.end());
    return us[std::min(us.size() - 1, size_t(p * double(us.size() - 1) + 0.5))] / 1000.0;
}

int campaign(const std::vector<std::string>& args) {
    FreshData data;
    app::Options opt;
    opt.headless = true;
    opt.autoplay = true;
    opt.autoplayStyle = bench::option(args, "--style", "fast");
    opt.seed =
        static_cast<unsigned>(bench::wholeNumber(bench::option(args, "--seed", "7"), "seed"));
    opt.frames = 2'000'000;
    opt.dataDir = data.dir.string();
    opt.logFile = (data.dir / "log").string();
    opt.scenesDir = bench::option(args, "--scenes", "");
    long missionFrames = 0, allFrames = 0;
    double missionUs = 0, allUs = 0;
    opt.frameObserver = [&](platform::World& world, double us) {
        ++allFrames;
        allUs += us;
        if (world.activeSceneName().rfind("Level", 0) == 0) ++missionFrames, missionUs += us;
    };
    const auto t0 = Clock::now();
    const int rc = app::run(opt);
    const double wall = std::chrono::duration<double>(Clock::now() - t0).count();
    std::printf(
        "campaign: mission_frames=%ld mission_fps=%.0f all_frames=%ld all_fps=%.0f wall_s=%.1f "
        "peak_rss_mib=%.1f\n",
        missionFrames, missionUs > 0 ? missionFrames / (missionUs / 1e6) : 0.0, allFrames,
        allUs > 0 ? allFrames / (allUs / 1e6) : 0.0, wall, app::FrameStats::peakRssMiB());
    return rc;
}

int window(const std::vector<std::string>& args) {
    FreshData data;
    app::Options opt;
    opt.scene = bench::option(args, "--scene", "Level1");
    opt.frames = bench::wholeNumber(bench::option(args, "--frames", "1800"), "frames");
    opt.autoplay = true;
    opt.seed =
        static_cast<unsigned>(bench::wholeNumber(bench::option(args, "--seed", "7"), "seed"));
    opt.uncapped = true;
    opt.dataDir = data.dir.string();
    opt.logFile = (data.dir / "log").string();
    opt.scenesDir = bench::option(args, "--scenes", "");
    const std::string size = bench::option(args, "--size", "1280x720");
    if (std::sscanf(size.c_str(), "%dx%d", &opt.width, &opt.height) != 2) {
        std::fprintf(stderr, "window: --size wants WxH, got '%s'\n", size.c_str());
        return 2;
    }
    std::vector<double> work;
    Clock::time_point first{}, last{};
    opt.frameObserver = [&](platform::World&, double us) {
        last = Clock::now();
        if (work.empty()) first = last;
        work.push_back(us);
    };
    const int rc = app::run(opt);
    const double span = std::chrono::duration<double>(last - first).count();
    const double fps = work.size() > 1 && span > 0 ? double(work.size() - 1) / span : 0;
    std::printf(
        "window: scene=%s size=%dx%d frames=%zu fps=%.1f work_ms_p50=%.2f work_ms_p99=%.2f "
        "peak_rss_mib=%.1f\n",
        opt.scene.c_str(), opt.width, opt.height, work.size(), fps, percentileMs(work, 0.5),
        percentileMs(work, 0.99), app::FrameStats::peakRssMiB());
    return rc;
}

bench::Command campaignCommand{"campaign",
                               "campaign [--seed S] [--style fast|human] [--scenes DIR]",
                               [](const std::vector<std::string>& args) { return campaign(args); }};
bench::Command windowCommand{
    "window", "window --scene LevelN --frames 1800 [--size WxH] [--seed S] [--scenes DIR]",
    [](const std::vector<std::string>& args) { return window(args); }};

}  // namespace

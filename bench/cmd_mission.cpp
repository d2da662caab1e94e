// korvane-bench mission: a mission map with N riflemen from the scene templates, patrolling
// on the navigation mesh; the alarm goes up after 5 s and everyone runs to his firing
// position and shoots at the tower. Measured over the 60 s after the alarm, headless at 60 Hz.
#include <algorithm>
#include <chrono>
#include <cstdio>
#include <stdexcept>
#include <string>
#include <vector>

#include "bench/Commands.h"
#include "bench/MissionMap.h"

namespace {

// Counts error lines and keeps the first few, so a long run holds no growing log.
struct ErrorTally : platform::LogSink {
    size_t count = 0;
    std::vector<std::string> first;
    void write(platform::LogLevel level, std::string_view text) override {
        if (level != platform::LogLevel::Error) return;
        if (++count <= 10) first.emplace_back(text);
    }
};

double percentile(std::vector<double> v, double p) {
    if (v.empty()) return 0;
    std::sort(v.begin(), v.end());
    const size_t i =
        std::min(v.size() - 1, static_cast<size_t>(p * static_cast<double>(v.size() - 1) + 0.5));
    return v[i];
}

int runMission(const std::vector<std::string>& args) {
    const int n = bench::wholeNumber(bench::option(args, "--n", "100"), "n");
    const int before = bench::wholeNumber(bench::option(args, "--before", "5"), "before");
    const int after =
        std::max(1, bench::wholeNumber(bench::option(args, "--seconds", "60"), "seconds"));
    const int seed = bench::wholeNumber(bench::option(args, "--seed", "1"), "seed");
    const bool verbose = bench::hasFlag(args, "--verbose");
    const std::string frameTimes = bench::option(args, "--frame-times", "");
    const bool stages = bench::hasFlag(args, "--stages");

    platform::Log log;
    auto errors = std::make_shared<ErrorTally>();
    log.addSink(errors);
    bench::MissionMap map(log, n, static_cast<unsigned>(seed));

    for (int i = 0; i < before * 60; ++i) map.frame();
    map.raiseAlarm();
    map.world().stageClock().enabled = stages;
    using Clock = std::chrono::steady_clock;
    std::vector<double> us;
    us.reserve(static_cast<size_t>(after) * 60);
    for (int i = 0; i < after * 60; ++i) {
        const auto t0 = Clock::now();
        map.frame();
        us.push_back(std::chrono::duration<double, std::micro>(Clock::now() - t0).count());
    }
    if (!frameTimes.empty()) {
        // One line a measured frame: its number after the alarm and its microseconds.
        std::FILE* f = std::fopen(frameTimes.c_str(), "w");
        if (!f) throw std::runtime_error("cannot write " + frameTimes);
        for (size_t i = 0; i < us.size(); ++i) std::fprintf(f, "%zu %.1f\n", i, us[i]);
        std::fclose(f);
    }
    double sum = 0;
    for (double u : us) sum += u;
    std::printf("korvane N=%d us_per_frame=%.2f p50=%.2f p99=%.2f max=%.2f\n", n,
                sum / static_cast<double>(us.size()), percentile(us, 0.5), percentile(us, 0.99),
                percentile(us, 1.0));
    if (stages) {
        // Microseconds a measured frame, by part of the frame (after the result line).
        std::fflush(stdout);
        const auto& clock = map.world().stageClock();
        std::fprintf(stderr, "stages (us/frame):");
        for (int p = 0; p < platform::World::StageClock::kParts; ++p)
            std::fprintf(stderr, " %s=%.0f", platform::World::StageClock::kNames[p],
                         clock.seconds[p] * 1e6 /
                             static_cast<double>(std::max<std::uint64_t>(1, clock.frames)));
        std::fprintf(stderr, "\n");
    }
    if (verbose) {
        size_t firing = 0;
        for (auto& s : map.soldiers())
            if (s)
                if (auto* gun = s->getComponent<enemies::FiringScript>(); gun && gun->enabled())
                    ++firing;
        std::fprintf(stderr,
                     "soldiers=%zu firing=%zu objects=%zu bodies=%zu health=%.4f errors=%zu\n",
                     map.soldiers().size(), firing, map.world().objectCount(),
                     map.physics().bodyCount(), static_cast<double>(map.health()), errors->count);
        for (auto& e : errors->first) std::fprintf(stderr, "  %s\n", e.c_str());
    }
    return 0;
}

bench::Command missionCommand{"mission",
                              "mission --n N [--before 5] [--seconds 60] [--seed S] [--verbose] "
                              "[--frame-times FILE] [--stages]",
                              runMission};

}  // namespace

/*
 * Collects the work time of each frame and prints the two summary lines of --stats. FrameStats
 * keeps every sample until the end, so its memory grows with the run, and sorts out percentiles
 * only when printing. printLoadTimes works from the world's list of scene loads instead.
 */
#pragma once
// Per-frame wall times for the --stats line.
#include <algorithm>
#include <cstdint>
#include <cstdio>
#include <vector>

#include <sys/resource.h>

#include "platform/core/World.h"

namespace app {

class FrameStats {
  public:
    void add(double microseconds) { us_.push_back(microseconds); }
    // Takes p from 0 to 1 and picks the nearest rank, with halves going up: for 4 samples and p
    // 0.5 the index is 1.5 + 0.5 = 2, the third smallest. No samples give 0.
    double percentile(double p) const {
        if (us_.empty()) return 0;
        // nth_element reorders what it works on, so a copy keeps us_ in frame order.
        std::vector<double> s = us_;
        size_t k = static_cast<size_t>(p * static_cast<double>(s.size() - 1) + 0.5);
        std::nth_element(s.begin(), s.begin() + static_cast<long>(k), s.end());
        return s[k];
    }
    static double peakRssMiB() {
        rusage u{};
        getrusage(RUSAGE_SELF, &u);
        return static_cast<double>(u.ru_maxrss) / 1024.0;  // ru_maxrss is in KiB on Linux
    }
    void print(std::FILE* out, std::uint64_t frames, double gameSeconds, double wallMs) const {
        std::fprintf(out,
                     "frames=%llu game_s=%.3f wall_ms=%.1f us_per_frame_p50=%.1f "
                     "us_per_frame_p99=%.1f peak_rss_mib=%.1f\n",
                     static_cast<unsigned long long>(frames), gameSeconds, wallMs, percentile(0.5),
                     percentile(0.99), peakRssMiB());
    }

  private:
    std::vector<double> us_;
};

// The second --stats line: start-up and scene loads.
//   load: first_frame_ms=<ms> first_scene=<name> first_scene_ms=<ms> slowest_scene=<name>
//         slowest_scene_ms=<ms> scenes_loaded=<n>
inline void printLoadTimes(std::FILE* out, double firstFrameMs,
                           const std::vector<platform::SceneLoadTime>& loads) {
    const platform::SceneLoadTime none{"-", 0};
    const auto& first = loads.empty() ? none : loads.front();
    // Starts at the placeholder, so an empty list prints "-" and 0.0. The strict comparison keeps
    // the earlier of two equal loads.
    const platform::SceneLoadTime* slowest = &none;
    for (auto& l : loads)
        if (l.ms > slowest->ms) slowest = &l;
    std::fprintf(out,
                 "load: first_frame_ms=%.1f first_scene=%s first_scene_ms=%.1f slowest_scene=%s "
                 "slowest_scene_ms=%.1f scenes_loaded=%zu\n",
                 firstFrameMs, first.scene.c_str(), first.ms, slowest->scene.c_str(), slowest->ms,
                 loads.size());
}

}  // namespace app

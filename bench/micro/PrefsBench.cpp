// The profile store on the frame's path: reads come from memory; a frame that changed
// something pays one transaction with a full sync of the journal.
#include <benchmark/benchmark.h>
#include <unistd.h>

#include <filesystem>
#include <string>

#include "platform/core/Log.h"
#include "platform/prefs/Prefs.h"

namespace {

void BM_PrefsRead(benchmark::State& state) {
    auto p = platform::Prefs::inMemory();
    for (int i = 0; i < 100; ++i) p->setInt("key" + std::to_string(i), i);
    for (auto _ : state) benchmark::DoNotOptimize(p->getInt("key57"));
}
BENCHMARK(BM_PrefsRead);

// One changed entry committed per frame (a shot taking a round off the reserve).
void BM_PrefsFrameCommit(benchmark::State& state) {
    auto dir =
        std::filesystem::temp_directory_path() / ("kv_prefs_bench_" + std::to_string(::getpid()));
    std::filesystem::create_directories(dir);
    {
        platform::Log log;
        auto p = platform::Prefs::open(dir / "profile.db", log);
        int n = 0;
        for (auto _ : state) {
            p->setInt("TotalBullets", ++n);
            p->commitIfDirty();
        }
    }
    std::filesystem::remove_all(dir);
}
BENCHMARK(BM_PrefsFrameCommit)->Unit(benchmark::kMicrosecond);

}  // namespace

// The core frame loop's own cost: N objects with one trivial per-frame component each, and
// one component counting a tag every frame. Reported per frame and per component call.
#include <benchmark/benchmark.h>

#include <string>

#include "platform/core/World.h"

namespace {

using namespace platform;

class Tick : public Component {
    KV_COMPONENT(Tick)
  public:
    int ticks = 0;
    void update() override { ++ticks; }
};

class TagCounter : public Component {
    KV_COMPONENT(TagCounter)
  public:
    size_t seen = 0;
    void update() override { seen = world().countWithTag("EnemyRoot"); }
};

void BM_FrameLoop(benchmark::State& state) {
    const int n = static_cast<int>(state.range(0));
    Log log;
    World world(log);
    for (int i = 0; i < n; ++i) {
        auto& o = world.createObject("Soldier");
        o.setTag("EnemyRoot");
        o.addComponent<Tick>();
    }
    auto& counter = world.createObject("Referee").addComponent<TagCounter>();
    world.frame(1.0 / 60);  // first-frame calls out of the way
    for (auto _ : state) world.frame(1.0 / 60);
    benchmark::DoNotOptimize(counter.seen);
    state.counters["us_per_frame"] =
        benchmark::Counter(static_cast<double>(state.iterations()) * 1e-6,
                           benchmark::Counter::kIsRate | benchmark::Counter::kInvert);
    state.counters["ns_per_call"] =
        benchmark::Counter(static_cast<double>(state.iterations()) * (n + 1) * 1e-9,
                           benchmark::Counter::kIsRate | benchmark::Counter::kInvert);
}
BENCHMARK(BM_FrameLoop)->Arg(10)->Arg(100)->Arg(1000)->Arg(10000)->Unit(benchmark::kMicrosecond);

// Counting a tag must not depend on how many objects carry it.
void BM_CountWithTag(benchmark::State& state) {
    const int n = static_cast<int>(state.range(0));
    Log log;
    World world(log);
    for (int i = 0; i < n; ++i) world.createObject("Soldier").setTag("EnemyRoot");
    for (auto _ : state) benchmark::DoNotOptimize(world.countWithTag("EnemyRoot"));
}
BENCHMARK(BM_CountWithTag)->Arg(10)->Arg(10000);

}  // namespace

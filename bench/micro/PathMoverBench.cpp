// The route movers' per-frame cost: N vehicles (the game's WaypointMover, four wheels each)
// driving looped routes of eight waypoints, with the engine's bare PathMover beside it. A
// frame of the world with nothing else in it, so the figure is the movers' own.
#include <benchmark/benchmark.h>

#include <cmath>
#include <string>

#include "enemies/WaypointMover.h"
#include "platform/core/World.h"
#include "platform/path/PathContainer.h"

namespace {

using namespace platform;

template <class Mover>
void moversFrame(benchmark::State& state) {
    const int n = static_cast<int>(state.range(0));
    Log log;
    World world(log);
    world.createObject("Player").transform().setPosition({0, 2, 100});
    auto& route = world.createObject("Route");
    for (int i = 0; i < 8; ++i) {
        const float a = 6.2831853f * static_cast<float>(i) / 8;
        world.createObject(std::to_string(i), &route)
            .transform()
            .setPosition({40 * std::sin(a), 0, 40 * std::cos(a)});
    }
    auto& path = route.addComponent<PathContainer>();
    for (int i = 0; i < n; ++i) {
        auto& v = world.createObject("Truck");
        auto& m = v.addComponent<Mover>();
        m.pathContainer = &path;
        m.loopType = PathLoop::loop;
        m.speed = 5.0f + static_cast<float>(i % 7);
        m.turnRate = 4;
        if constexpr (std::is_same_v<Mover, enemies::WaypointMover>) {
            Ref<GameObject>* wheels[] = {&m.FR, &m.FL, &m.RR, &m.RL};
            for (auto* w : wheels) *w = &world.createObject("Wheel", &v);
        }
    }
    world.frame(1.0 / 60);  // routes started
    for (auto _ : state) world.frame(1.0 / 60);
    state.counters["us_per_frame"] =
        benchmark::Counter(static_cast<double>(state.iterations()) * 1e-6,
                           benchmark::Counter::kIsRate | benchmark::Counter::kInvert);
    state.counters["ns_per_mover"] =
        benchmark::Counter(static_cast<double>(state.iterations()) * n * 1e-9,
                           benchmark::Counter::kIsRate | benchmark::Counter::kInvert);
}

void BM_WaypointMovers(benchmark::State& state) {
    moversFrame<enemies::WaypointMover>(state);
}
void BM_PathMovers(benchmark::State& state) {
    moversFrame<PathMover>(state);
}
BENCHMARK(BM_WaypointMovers)->Arg(100)->Arg(1000)->Unit(benchmark::kMicrosecond);
BENCHMARK(BM_PathMovers)->Arg(100)->Arg(1000)->Unit(benchmark::kMicrosecond);

}  // namespace

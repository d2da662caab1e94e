// Loading a scene file of N objects with three components each: read, parse, expand,
// check and build, as World::loadSceneNow does it. Reported per load in ms.
#include <benchmark/benchmark.h>

#include <memory>
#include <string>

#include "platform/scene/SceneFiles.h"
#include "platform/scene/demo/DemoComponents.h"

namespace {

using namespace platform;

class BenchMover : public Component {
    KV_COMPONENT(BenchMover)
  public:
    glm::vec3 velocity{0};
    int hp = 100;
    std::string label;
    static void describe(ClassBuilder<BenchMover>& c) {
        c.field("velocity", &BenchMover::velocity)
            .field("hp", &BenchMover::hp)
            .field("label", &BenchMover::label);
    }
};

// Groups of ten under a parent; every object has a spinner, a mover and a greeter whose
// reference points at the group's parent.
std::string makeScene(int objects) {
    std::string s = "{\"objects\": [\n";
    for (int i = 0; i < objects; ++i) {
        std::string name = "O" + std::to_string(i);
        bool group = i % 10 == 0;
        std::string parent = group ? "" : "O" + std::to_string(i - i % 10);
        s += i ? ",\n" : "";
        s += "{\"name\": \"" + name + "\"";
        if (!group) s += ", \"parent\": \"" + parent + "\"";
        s += ", \"pos\": [" + std::to_string(i % 97) + ", 0, " + std::to_string(i % 13) +
             "], \"components\": {";
        s += "\"DemoSpinner\": {\"speed\": " + std::to_string(i % 360) + ", \"axis\": \"Z\"}, ";
        s += "\"BenchMover\": {\"velocity\": [1, 0, 0.5], \"hp\": " + std::to_string(i) +
             ", \"label\": \"unit\"}, ";
        s += "\"DemoGreeter\": {\"greeting\": \"hi\", \"friends\": [\"" +
             (group ? name : parent + "/" + name) + "\"]}}}";
    }
    return s + "\n]}\n";
}

void SceneLoad(benchmark::State& state) {
    const int n = static_cast<int>(state.range(0));
    ComponentRegistry registry;
    demo::registerSceneDemo(registry);
    registry.add<BenchMover>();
    auto folder = std::make_shared<MemoryFolder>();
    folder->put("build.list", "Big\nEmpty\n");
    folder->put("Big.json", makeScene(n));
    folder->put("Empty.json", "{}");
    Log log;
    FileSceneSource source(folder, registry);
    for (auto _ : state) {
        state.PauseTiming();
        auto world = std::make_unique<World>(log);
        source.install(*world);
        state.ResumeTiming();
        bool ok = world->loadSceneNow("Big");
        benchmark::DoNotOptimize(ok);
        state.PauseTiming();
        if (!ok || world->objectCount() != static_cast<size_t>(n))
            state.SkipWithError("scene did not load");
        world.reset();
        state.ResumeTiming();
    }
    state.counters["objects"] = n;
}
BENCHMARK(SceneLoad)->Arg(1000)->Arg(10000)->Unit(benchmark::kMillisecond);

}  // namespace

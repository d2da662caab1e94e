// The renderer's CPU cost per frame without the GPU: gathering, culling and batching the
// demonstration scene's mesh renderers (about 940 at scale 1, 3 760 at scale 4).
#include <benchmark/benchmark.h>

#include "art/DemoScene.h"
#include "platform/render/Renderer.h"

namespace {

using namespace platform;

struct Scene {
    explicit Scene(int scale) {
        renderer.attach(world);
        art::DemoSceneOptions o;
        o.scale = scale;
        art::buildDemoScene(world, meshes, o);
        world.frame(1.0 / 60);
    }
    Log log;
    World world{log};
    MeshLibrary meshes;
    TextureLibrary textures;
    Renderer renderer{meshes, textures, nullptr};
};

// Nothing moves: what a still frame costs (world matrices are cached).
void RenderPrepareStill(benchmark::State& state) {
    Scene s(static_cast<int>(state.range(0)));
    for (auto _ : state) benchmark::DoNotOptimize(s.renderer.prepare(s.world).stats.drawn);
    state.counters["renderers"] = s.renderer.stats().renderers;
    state.counters["drawn"] = s.renderer.stats().drawn;
    state.counters["batches"] = s.renderer.stats().batches;
}
BENCHMARK(RenderPrepareStill)->Arg(1)->Arg(4)->Unit(benchmark::kMicrosecond);

// A whole frame of the scene: the soldiers walk (their joints' matrices go stale every
// frame), then the renderer gathers, culls and batches.
void RenderFrameWalking(benchmark::State& state) {
    Scene s(static_cast<int>(state.range(0)));
    for (auto _ : state) s.world.frame(1.0 / 60);
    state.counters["drawn"] = s.renderer.stats().drawn;
}
BENCHMARK(RenderFrameWalking)->Arg(1)->Arg(4)->Unit(benchmark::kMicrosecond);

}  // namespace

#pragma once
// The renderers' demonstration scene: a lit, fogged stretch of ground with box buildings,
// trees and soldiers walking with a swinging gait, seen from a slowly swaying camera. It
// is built from ordinary objects and components (one mesh renderer per building, tree part
// and body part), so drawing it costs what a mission's scene costs. The benchmark, the
// screenshot checks and the micro-benchmark all draw it.
//
// Animation follows the frame count (frame / 60 s), not the clock, so every run draws the
// same frames. Sizes in metres.
#include <cstdint>
#include <vector>

#include "platform/core/World.h"
#include "platform/render/MeshLibrary.h"
#include "platform/render/RenderComponents.h"

namespace art {

struct DemoSceneOptions {
    int scale = 1;  // 60 buildings, 200 trees and 40 soldiers per unit
    std::uint32_t seed = 12345;
};

struct DemoScene {
    platform::Camera* camera = nullptr;
    std::vector<platform::GameObject*> soldiers;
    int buildings = 0, trees = 0;
    int meshRenderers = 0;
};

// Adds the scene's meshes to `meshes` (names starting "demo_") and its objects to `world`.
DemoScene buildDemoScene(platform::World& world, platform::MeshLibrary& meshes,
                         const DemoSceneOptions& options = {});

}  // namespace art

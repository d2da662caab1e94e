// The UI's cost a frame: a store-sized canvas drawn into ImGui's draw data, and the
// hit-test a press makes through it.
#include <benchmark/benchmark.h>

#include "platform/core/World.h"
#include "platform/input/Input.h"
#include "platform/ui/UiComponents.h"
#include "platform/ui/UiSystem.h"

using namespace platform;

namespace {

// Holds a world with its services, input and UI systems, and a canvas of labelled buttons, ready
// to be timed.
struct UiWorld {
    Log log;
    World world{log};
    Screen screen{1920, 1080};
    Input input{log};
    std::unique_ptr<UiSystem> ui;
    Canvas* canvas = nullptr;

    explicit UiWorld(int elements) {
        world.setService(&screen);
        world.setService(&input);
        world.addSystem(&input);
        ui = std::make_unique<UiSystem>(world, &input);
        world.addSystem(ui.get());
        auto& root = world.createObject("Canvas");
        canvas = &root.addComponent<Canvas>();
        // Rows of buttons with labels, as the store and menus have.
        for (int i = 0; i < elements; ++i) {
            auto& b = world.createObject("Button", &root);
            auto& rt = b.addComponent<RectTransform>();
            rt.anchorMin = rt.anchorMax = rt.pivot = {0, 0};
            // Ten buttons to a row: element 23 is column 3 of row 2, at x = 40 + 555 = 595 and y =
            // 40 + 100 = 140.
            rt.anchoredPosition = {40.0f + (i % 10) * 185.0f, 40.0f + (i / 10) * 50.0f};
            rt.sizeDelta = {170, 40};
            b.addComponent<Image>().color = {0.2f, 0.2f, 0.25f, 0.9f};
            b.addComponent<Button>();
            auto& t = world.createObject("Label", &b);
            auto& trt = t.addComponent<RectTransform>();
            // Anchors at opposite corners with a zero size delta stretch the label over its whole
            // button.
            trt.anchorMin = {0, 0};
            trt.anchorMax = {1, 1};
            trt.sizeDelta = {0, 0};
            auto& text = t.addComponent<Text>();
            text.text = "Item " + std::to_string(i) + " 1500";
            text.alignment = TextAnchor::MiddleCenter;
        }
        // Runs one frame here so that first-frame work stays out of the timings.
        world.frame(1.0 / 60);
    }
    // Members are destroyed in reverse order, so the UI and input go before the world; both are
    // unregistered first, while they still exist.
    ~UiWorld() {
        world.removeSystem(ui.get());
        world.removeSystem(&input);
    }
};

void BM_UiFrame(benchmark::State& state) {
    UiWorld w(static_cast<int>(state.range(0)));
    for (auto _ : state) w.world.frame(1.0 / 60);
    // Counts buttons rather than frames, so the reported rate is per element.
    state.SetItemsProcessed(state.iterations() * state.range(0));
}
BENCHMARK(BM_UiFrame)->Arg(20)->Arg(200);

void BM_UiRaycast(benchmark::State& state) {
    UiWorld w(static_cast<int>(state.range(0)));
    // Tests the middle of the 1920 by 1080 screen.
    for (auto _ : state) benchmark::DoNotOptimize(w.canvas->raycast({960, 540}));
}
BENCHMARK(BM_UiRaycast)->Arg(20)->Arg(200);

}  // namespace

// korvane-bench render: the demonstration scene in a real window, vsync off and no frame
// cap, through the ordinary objects, components, renderer and UI. Prints one line.
#include <SDL2/SDL.h>

#include <chrono>
#include <cstdio>
#include <limits>
#include <string>

#include "art/DemoScene.h"
#include "bench/Commands.h"
#include "bench/WindowRig.h"
#include "platform/core/Screen.h"
#include "platform/core/World.h"
#include "platform/render/Renderer.h"
#include "platform/render/Window.h"
#include "platform/ui/Canvas.h"
#include "platform/ui/Graphics.h"
#include "platform/ui/RectTransform.h"
#include "platform/ui/Selectables.h"
#include "platform/ui/UiSystem.h"

namespace {

using namespace platform;

// Rewrites the range and clock lines of the HUD every frame.
class HudTicker : public Component {
    KV_COMPONENT(HudTicker)
  public:
    Ref<Text> range, clock;
    Ref<Camera> camera;
    std::vector<Ref<GameObject>> soldiers;

    // The distance runs from the camera to the closest soldier, and a reference that no longer
    // resolves is skipped, so soldiers may disappear during a run. Without a camera both lines
    // keep their last text.
    void update() override {
        if (!camera) return;
        const glm::vec3 eye = camera->transform().position();
        float nearest = std::numeric_limits<float>::max();
        for (auto& s : soldiers)
            if (auto* o = s.get())
                nearest = std::min(nearest, glm::distance(eye, o->transform().position()));
        char buf[64];
        if (auto* t = range.get()) {
            std::snprintf(buf, sizeof buf, "Range: %d m", static_cast<int>(nearest));
            t->setText(buf);
        }
        // The clock goes by the world's frame count at 60 to the second, not by wall time: frame
        // 90 shows 1.5 s however fast the frames were drawn.
        if (auto* t = clock.get()) {
            std::snprintf(buf, sizeof buf, "Time: %.1f s",
                          static_cast<double>(world().time().frameCount) / 60.0);
            t->setText(buf);
        }
    }
};

// The ticker sits on the HUD root and gets its camera, soldiers and two text lines here, before
// its first update. All objects are made between beginBatch and endBatch, which must stay paired.
void buildHud(World& w, const art::DemoScene& scene) {
    w.beginBatch();
    auto& root = w.createObject("HUD");
    auto& canvas = root.addComponent<Canvas>();
    canvas.referenceResolution = {1280, 720};
    auto& ticker = root.addComponent<HudTicker>();
    ticker.camera = scene.camera;
    for (auto* s : scene.soldiers) ticker.soldiers.emplace_back(s);

    // The order matters: the loop below hands entries 4 and 5 to the ticker by index, so a line
    // added above them must shift those two tests. The enemy count is written once and does not
    // follow the scene later.
    const std::string lines[6] = {"Enemies: " + std::to_string(scene.soldiers.size()),
                                  "Bullets: 20",
                                  "Score: 0",
                                  "Wind: 3.5 m/s NE",
                                  "Range: 0 m",
                                  "Time: 0.0 s"};
    for (int i = 0; i < 6; ++i) {
        auto& line = w.createObject("Line", &root);
        // Each row is 30 units high and 30 below the last, so rows touch without overlapping: row
        // 0 sits at -14 and row 5 at -164.
        bench::place(line, {0, 1}, {18, -14.0f - 30.0f * static_cast<float>(i)}, {420, 30});
        Text& t = bench::fillText(w, line, lines[i], 22, TextAnchor::MiddleLeft, false);
        if (i == 4) ticker.range = &t;
        if (i == 5) ticker.clock = &t;
    }
    const char* buttons[4] = {"Zoom", "Reload", "Pause", "Menu"};
    for (int i = 0; i < 4; ++i) {
        auto& b = w.createObject(buttons[i], &root);
        // Offsets count back from the right edge, with a step of 132 for a 120 wide button and a
        // gap of 12. Menu (i = 3) lands at -16 and Zoom (i = 0) at -412.
        bench::place(b, {1, 0}, {-16.0f - 132.0f * static_cast<float>(3 - i), 16}, {120, 52});
        auto& img = b.addComponent<Image>();
        img.texture.name = "ui_button";
        b.addComponent<Button>();
        bench::fillText(w, b, buttons[i], 22, TextAnchor::MiddleCenter, false);
    }
    auto& sliderObject = w.createObject("Zoom slider", &root);
    bench::place(sliderObject, {0, 0}, {20, 28}, {280, 26});
    auto& slider = sliderObject.addComponent<Slider>();
    slider.value = 0.35f;
    w.endBatch();
}

// Returns 2 for a bad size or count, 1 when the window cannot open or the screenshot fails, and 0
// otherwise. Text that is no number makes std::stoi and its kin throw out of this function.
int run(const std::vector<std::string>& args) {
    const int scale = std::stoi(bench::option(args, "--scale", "1"));
    const long frames = std::stol(bench::option(args, "--frames", "600"));
    const long warmup = std::stol(bench::option(args, "--warmup", "120"));
    const auto seed =
        static_cast<std::uint32_t>(std::stoul(bench::option(args, "--seed", "12345")));
    const std::string shot = bench::option(args, "--shot", "");
    WindowOptions wo;
    if (!bench::parseSize(bench::option(args, "--size", "1280x720"), wo.width, wo.height)) {
        std::fprintf(stderr, "korvane-bench render: --size wants WxH, e.g. 1280x720\n");
        return 2;
    }
    // At least one frame is required because the time per frame is divided by this count.
    if (scale < 1 || frames < 1 || warmup < 0) {
        std::fprintf(
            stderr,
            "korvane-bench render: --scale and --frames must be at least 1, --warmup at least 0\n");
        return 2;
    }
    bench::WindowRig rig;
    // This must succeed before the renderer pointer is dereferenced below.
    if (!rig.open("korvane-bench render", wo)) return 1;
    auto& window = rig.window;
    World& world = rig.world;
    Renderer& renderer = *rig.renderer;
    rig.addUi();

    art::DemoSceneOptions so;
    so.scale = scale;
    so.seed = seed;
    const art::DemoScene scene = art::buildDemoScene(world, rig.meshes, so);
    buildHud(world, scene);

    // Empties the SDL queue before each frame, so the window sees a close request during the
    // warm-up too.
    auto pump = [&] {
        SDL_Event e;
        while (SDL_PollEvent(&e)) window->handleEvent(e);
    };
    // Closing the window cuts the warm-up short. The measured loop makes no such check and runs
    // exactly the requested number of frames, which the printed figures divide by.
    for (long i = 0; i < warmup && !window->closeRequested(); ++i) {
        pump();
        world.frame(1.0 / 60.0);
    }
    using Clock = std::chrono::steady_clock;
    // Started after the warm-up, so the cost of the first frames stays out of the result.
    const auto t0 = Clock::now();
    for (long i = 0; i < frames; ++i) {
        pump();
        // The capture has to be asked for before the frame is drawn; with the default 600 frames
        // that is at i = 599. The file is written after the clock has stopped.
        if (!shot.empty() && i == frames - 1) renderer.captureNextFrame();
        world.frame(1.0 / 60.0);
    }
    const double seconds = std::chrono::duration<double>(Clock::now() - t0).count();
    if (!shot.empty() && !renderer.screenshot(shot)) return 1;
    // Details go to stderr, which leaves stdout with the single result line.
    std::fprintf(
        stderr,
        "korvane-bench render: %s, %d mesh renderers, %d drawn, %d culled, %d draws a frame\n",
        renderer.gpuName().c_str(), renderer.stats().renderers, renderer.stats().drawn,
        renderer.stats().culled, renderer.stats().batches);
    // For example, 600 frames in 2.4 seconds print fps=250.0 and ms_per_frame=4.000.
    std::printf("korvane-render scale=%d size=%dx%d fps=%.1f ms_per_frame=%.3f\n", scale, wo.width,
                wo.height, static_cast<double>(frames) / seconds,
                seconds * 1000.0 / static_cast<double>(frames));
    return 0;
}

bench::Command command{
    "render", "render [--scale K] [--frames F] [--warmup W] [--size WxH] [--seed S] [--shot FILE]",
    [](const std::vector<std::string>& args) { return run(args); }};

}  // namespace

// korvane-bench ui: a mission-style HUD over the demonstration scene, in a window (or SDL's
// offscreen driver with --offscreen), driven by the input module: a label, a bound button,
// a zoom slider, the look pad, fire button, joystick and zoom strip, and an immediate-mode
// help box. With --input FILE the scripted input plays; with --shot FILE the last frame is
// saved. Prints one line with the frame rate and what the input did.
#include <SDL2/SDL.h>

#include <chrono>
#include <cstdio>
#include <string>

#include "art/DemoScene.h"
#include "bench/Commands.h"
#include "bench/WindowRig.h"
#include "platform/core/Screen.h"
#include "platform/core/World.h"
#include "platform/input/Controls.h"
#include "platform/input/Input.h"
#include "platform/render/Renderer.h"
#include "platform/render/Window.h"
#include "platform/ui/UiComponents.h"
#include "platform/ui/UiSystem.h"

namespace {

using namespace platform;

// Turns the camera by the look axes and shows what the controls do.
class UiDemo : public Component {
    KV_COMPONENT(UiDemo)
  public:
    Ref<Text> status;
    Ref<Camera> camera;
    // Running sums of the raw look axes, kept apart from the camera's own angles, so they grow
    // even when there is no camera.
    float yaw = 0, pitch = 0;
    // Fired counts frames with the button down, not shots: holding it for 30 frames adds 30.
    int pauses = 0, fired = 0;

    void Pause() { ++pauses; }
    // Without an input service nothing is counted and the status line keeps its text. Otherwise
    // the counters are updated first, so the text shows this frame's values.
    void update() override {
        auto* in = world().service<Input>();
        if (!in) return;
        yaw += in->getAxis("Mouse X");
        pitch += in->getAxis("Mouse Y");
        if (in->getButton("Fire1")) ++fired;
        if (auto* c = camera.get()) {
            const glm::vec3 e = c->transform().localEulerAngles();
            // Mouse X is subtracted here but added to the yaw sum, so an axis value of 2 raises
            // the printed yaw by 2 and lowers the camera's y angle by 2. Roll is left as it was.
            c->transform().setLocalEulerAngles(
                {e.x + in->getAxis("Mouse Y"), e.y - in->getAxis("Mouse X"), e.z});
        }
        char buf[160];
        std::snprintf(buf, sizeof buf,
                      "Yaw %.1f   Pitch %.1f   Fire frames %d   Pause clicks %d   Stick %.2f %.2f",
                      static_cast<double>(yaw), static_cast<double>(pitch), fired, pauses,
                      static_cast<double>(in->getAxis("Horizontal")),
                      static_cast<double>(in->getAxis("Vertical")));
        if (auto* t = status.get()) t->setText(buf);
    }
    void onGUI() override {
        Gui::textArea({400, 150, 330, 150},
                      "\n  How to play\n\n   - Shoot :Left Mouse\n   - Zoom :Right Mouse\n   - "
                      "Zoom Scale:Scroll Mouse");
        // Help shares its counter with the Pause button, so the printed pause_clicks is the sum of
        // both.
        if (Gui::button({400, 310, 150, 44}, "Help")) ++pauses;
    }
    // The name given here is what the button's onClick text refers to, so the two must change
    // together.
    static void describe(ClassBuilder<UiDemo>& c) { c.op("Pause", &UiDemo::Pause); }
};

// Returns the demo component, which belongs to the world, so the reference may be used only while
// the world and its HUD root live. The touch controls at the end are made without the canvas root
// as parent.
UiDemo& buildHud(World& w, Camera* camera) {
    w.beginBatch();
    auto& root = w.createObject("GamePlayCanvas");
    auto& canvas = root.addComponent<Canvas>();
    // The positions and sizes below are chosen for a 1920 by 1080 layout, and the look pad's size
    // repeats these numbers.
    canvas.referenceResolution = {1920, 1080};
    auto& demo = root.addComponent<UiDemo>();
    demo.camera = camera;

    auto& title = w.createObject("Enemies", &root);
    bench::place(title, {0, 1}, {30, -20}, {900, 60});
    bench::fillText(w, title, "Enemies left: 5   Bullets: 20", 40, TextAnchor::MiddleLeft);
    auto& status = w.createObject("Status", &root);
    bench::place(status, {0, 1}, {30, -80}, {1500, 50});
    // The text starts empty and is kept by reference because update() rewrites it every frame.
    demo.status = &bench::fillText(w, status, "", 28, TextAnchor::MiddleLeft);

    // Health bar: its horizontal scale is the value.
    auto& back = w.createObject("HealthBack", &root);
    bench::place(back, {0.5f, 1}, {0, -40}, {500, 30});
    back.addComponent<Image>().color = {0, 0, 0, 0.5f};
    auto& bar = w.createObject("HealthBar", &root);
    // The pivot at x = 0 with an offset of -250, half the width of 500, pins the bar's left edge.
    // Scaling by 0.7 then leaves 350 units and shortens it from the right; a centred pivot would
    // shrink both ends.
    bench::place(bar, {0.5f, 1}, {-250, -40}, {500, 30}).pivot = {0, 1};
    bar.getComponent<RectTransform>()->localScale = {0.7f, 1, 1};
    bar.addComponent<Image>().color = {0.85f, 0.15f, 0.1f, 0.9f};

    auto& pause = w.createObject("PauseButton", &root);
    bench::place(pause, {1, 1}, {-30, -30}, {220, 90});
    pause.addComponent<Image>().color = {0.2f, 0.25f, 0.3f, 0.85f};
    // The target is found by text: object name, component class, then operation. Renaming the root
    // object, the class or the operation means changing this string as well.
    pause.addComponent<Button>().onClick = {"GamePlayCanvas:UiDemo.Pause"};
    bench::fillText(w, pause, "Pause", 40, TextAnchor::MiddleCenter);

    auto& sliderObject = w.createObject("Slider", &root);
    bench::place(sliderObject, {0.5f, 0}, {0, 40}, {600, 40});
    auto& slider = sliderObject.addComponent<Slider>();
    slider.maxValue = 12;
    slider.wholeNumbers = true;
    slider.value = 4;

    // The on-screen controls, laid out as a mission scene does.
    auto& pad = w.createObject("LookPad").addComponent<TouchPad>();
    pad.size = {1920, 1080};
    auto& fire = w.createObject("FireButton").addComponent<VirtualButton>();
    fire.label = "FIRE";
    w.createObject("Joystick").addComponent<VirtualJoystick>();
    auto& zoom = w.createObject("ZoomStrip").addComponent<ZoomSlider>();
    zoom.maxValue = 12;
    zoom.value = 3;
    zoom.label = "ZOOM";
    w.endBatch();
    return demo;
}

// Returns 2 for bad arguments or an input script that does not load, 1 when the window or the
// screenshot fails, and 0 otherwise. A frame count that is no number makes std::stol throw.
int run(const std::vector<std::string>& args) {
    const long frames = std::stol(bench::option(args, "--frames", "300"));
    const std::string shot = bench::option(args, "--shot", "");
    const std::string inputFile = bench::option(args, "--input", "");
    WindowOptions wo;
    if (!bench::parseSize(bench::option(args, "--size", "1280x720"), wo.width, wo.height) ||
        frames < 1) {
        std::fprintf(stderr, "korvane-bench ui: --size wants WxH and --frames at least 1\n");
        return 2;
    }
    // Has to be set before the rig opens the window, since open() takes these options.
    wo.offscreen = bench::hasFlag(args, "--offscreen");
    bench::WindowRig rig;
    if (!rig.open("korvane-bench ui", wo)) return 1;
    World& world = rig.world;
    Input& input = rig.addInput();
    std::string error;
    // The script is loaded and started before the scene is built and the first frame runs, so a
    // bad file ends the run early with the loader's message.
    if (!inputFile.empty()) {
        auto script = ScriptedInput::load(inputFile, &error);
        if (!script) {
            std::fprintf(stderr, "korvane-bench ui: %s\n", error.c_str());
            return 2;
        }
        input.play(*script);
    }

    Renderer& renderer = *rig.renderer;
    rig.addUi();

    const art::DemoScene scene = art::buildDemoScene(world, rig.meshes);
    // Kept by reference because the result line reads the totals from it once the loop has ended.
    UiDemo& demo = buildHud(world, scene.camera);

    using Clock = std::chrono::steady_clock;
    // There is no warm-up here, so the very first frame is part of the timed stretch.
    const auto t0 = Clock::now();
    for (long i = 0; i < frames && !world.quitRequested(); ++i) {
        // The request must come before the frame it is meant for, at i = 299 with the default 300.
        if (!shot.empty() && i == frames - 1) renderer.captureNextFrame();
        world.frame(1.0 / 60.0);
    }
    const double seconds = std::chrono::duration<double>(Clock::now() - t0).count();
    // A screenshot that cannot be saved ends the run before the result line is printed.
    if (!shot.empty() && !renderer.screenshot(shot)) return 1;
    std::printf(
        "korvane-ui size=%dx%d fps=%.1f yaw=%.2f pitch=%.2f fire_frames=%d pause_clicks=%d\n",
        wo.width, wo.height, static_cast<double>(frames) / seconds, static_cast<double>(demo.yaw),
        static_cast<double>(demo.pitch), demo.fired, demo.pauses);
    return 0;
}

bench::Command command{"ui",
                       "ui [--frames F] [--size WxH] [--input FILE] [--shot FILE] [--offscreen]",
                       [](const std::vector<std::string>& args) { return run(args); }};

}  // namespace

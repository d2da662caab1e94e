// korvane-bench ads: the simulated ad services drawn over a stand-in main menu, for looking
// at and for pictures: the banner at the top of the menu, then an AdMob interstitial panel.
// In a window (or SDL's offscreen driver with --offscreen); --banner FILE and
// --interstitial FILE save the two frames. Prints one line with what was on screen.
#include <SDL2/SDL.h>

#include <cstdio>
#include <string>

#include "ads/AdsAdopter.h"
#include "ads/AdsComponents.h"
#include "art/DemoScene.h"
#include "bench/Commands.h"
#include "bench/WindowRig.h"
#include "platform/core/Screen.h"
#include "platform/core/World.h"
#include "platform/input/Input.h"
#include "platform/render/Renderer.h"
#include "platform/render/Window.h"
#include "platform/sdk/SdkHost.h"
#include "platform/ui/UiComponents.h"
#include "platform/ui/UiSystem.h"

namespace {

using namespace platform;

GameObject& element(World& w, GameObject& parent, const char* name, glm::vec2 anchor, glm::vec2 pos,
                    glm::vec2 size) {
    auto& o = w.createObject(name, &parent);
    auto& r = o.addComponent<RectTransform>();
    r.anchorMin = r.anchorMax = r.pivot = anchor;
    r.anchoredPosition = pos;
    r.sizeDelta = size;
    return o;
}

void label(World& w, GameObject& parent, const std::string& s, int size) {
    auto& o = w.createObject("Label", &parent);
    auto& r = o.addComponent<RectTransform>();
    r.anchorMin = {0, 0};
    r.anchorMax = {1, 1};
    r.sizeDelta = {0, 0};
    auto& t = o.addComponent<Text>();
    t.text = s;
    t.fontSize = size;
    t.alignment = TextAnchor::MiddleCenter;
    t.fontStyle = FontStyle::Bold;
    t.shadow = true;
}

// A menu laid out like the game's: a title and three buttons, centred.
void buildMenu(World& w) {
    auto& root = w.createObject("MainMenuCanvas");
    auto& canvas = root.addComponent<Canvas>();
    canvas.referenceResolution = {1920, 1080};
    auto& title = element(w, root, "Title", {0.5f, 0.5f}, {0, 230}, {1200, 160});
    label(w, title, "KORVANE", 120);
    const char* buttons[] = {"PLAY", "STORE", "SETTINGS"};
    for (int i = 0; i < 3; ++i) {
        auto& b = element(w, root, buttons[i], {0.5f, 0.5f}, {0, 40.0f - i * 150.0f}, {520, 120});
        b.addComponent<Image>().color = {0.16f, 0.2f, 0.16f, 0.92f};
        b.addComponent<Button>();
        label(w, b, buttons[i], 56);
    }
}

std::string onScreen(SdkHost& sdk) {
    auto* p = sdk.core().showing();
    return p ? p->network + " / " + p->format : "none";
}

int run(const std::vector<std::string>& args) {
    const std::string bannerShot = bench::option(args, "--banner", "");
    const std::string adShot = bench::option(args, "--interstitial", "");
    WindowOptions wo;
    wo.offscreen = bench::hasFlag(args, "--offscreen");
    bench::WindowRig rig;
    if (!rig.open("korvane-bench ads", wo)) return 1;
    ads::AdsAdopter::setLog(&rig.log);
    World& world = rig.world;
    Renderer& renderer = *rig.renderer;
    rig.addInput();
    rig.addUi();

    SdkSettings settings;
    settings.apply("delay=0.3");
    auto sdk = std::make_unique<SdkHost>(world, settings);
    art::buildDemoScene(world, rig.meshes);
    buildMenu(world);
    ads::createAdsObjects(world);

    auto frames = [&](int n, const std::string& shot) {
        for (int i = 0; i < n; ++i) {
            if (!shot.empty() && i == n - 1) renderer.captureNextFrame();
            world.frame(1.0 / 60.0);
        }
        return shot.empty() || renderer.screenshot(shot);
    };
    bool ok = frames(5, "");
    ads::AdsManager1::requestBannerShow();  // the main menu opens
    ok = ok && frames(60, bannerShot);
    const bool banner =
        !sdk->core().banners().empty() && sdk->core().banners().begin()->second.loaded;
    ads::AdsAdopter::showAdmobInterstitial();  // a mission chosen
    ok = ok && frames(30, adShot);
    std::printf("korvane-ads banner=%s on_screen=\"%s\"\n", banner ? "shown" : "none",
                onScreen(*sdk).c_str());

    sdk.reset();
    ads::AdsAdopter::clearAll();
    ads::AdsAdopter::setLog(nullptr);
    return ok ? 0 : 1;
}

bench::Command command{"ads", "ads [--banner FILE] [--interstitial FILE] [--offscreen]",
                       [](const std::vector<std::string>& args) { return run(args); }};

}  // namespace

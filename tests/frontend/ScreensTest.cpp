// Pictures of every front-end screen, drawn by the real renderer in a window (or SDL's
// offscreen driver). Runs only when KV_SCREENS_DIR names a folder to write them to (the
// README's pictures come from scripts/screens.sh), e.g.
//   KV_SCREENS_DIR=/tmp/screens xvfb-run -a -s "-screen 0 1280x720x24" test_game
//   --gtest_filter='Screens*'
// KV_SCREENS_SIZE (default 1280x720) picks the window size, so other shapes can be checked.
#include <cstdlib>

#include "platform/render/Window.h"
#include "tests/frontend/FrontendFixture.h"

namespace frontend::test {
namespace {

platform::Window* screenshotWindow() {
    static std::unique_ptr<platform::Window> window = []() -> std::unique_ptr<platform::Window> {
        if (!std::getenv("KV_SCREENS_DIR")) return nullptr;
        platform::WindowOptions wo;
        if (const char* size = std::getenv("KV_SCREENS_SIZE"))
            std::sscanf(size, "%dx%d", &wo.width, &wo.height);
        wo.offscreen = std::getenv("DISPLAY") == nullptr;
        wo.resizable = false;
        wo.vsync = false;
        std::string error;
        auto w = platform::Window::create(wo, error);
        if (!w) std::fprintf(stderr, "no window for screenshots: %s\n", error.c_str());
        return w;
    }();
    return window.get();
}

struct Screens : FrontendFixture {
    Screens() : FrontendFixture(screenshotWindow()) {
        if (auto* w = screenshotWindow()) w->bindScreen(&screen);
    }
    void SetUp() override {
        if (!std::getenv("KV_SCREENS_DIR"))
            GTEST_SKIP() << "set KV_SCREENS_DIR to write the screenshots";
        if (!screenshotWindow()) GTEST_SKIP() << "no GL window here";
    }
    void shot(const std::string& name) {
        renderer->captureNextFrame();
        frames(1);
        std::string suffix;
        if (const char* size = std::getenv("KV_SCREENS_SIZE")) suffix = std::string("-") + size;
        const std::string path =
            std::string(std::getenv("KV_SCREENS_DIR")) + "/" + name + suffix + ".png";
        ASSERT_TRUE(renderer->screenshot(path)) << path;
        // A drawn screen is never one flat colour.
        const auto& img = renderer->capturedFrame();
        ASSERT_GT(img.width, 0);
        int differing = 0;
        for (size_t i = 4; i < img.rgba.size(); i += 4 * 97)
            differing += img.rgba[i] != img.rgba[0] || img.rgba[i + 1] != img.rgba[1];
        EXPECT_GT(differing, 50) << name << " looks blank";
    }
};

TEST_F(Screens, SplashesAndMenu) {
    load("PellixSplash");
    seconds(2);
    shot("01-publisher-splash");
    load("SplashScreen");
    seconds(2);
    shot("02-game-splash");
    load("MainMenu_New");
    seconds(1.5);
    shot("03-main-menu");
    click("Canvas/MainPanel/Buttons/SettingsButton");
    seconds(1);
    shot("04-settings");
    click("Canvas/SettingPanel/Box/SoundRow/SoundOn");
    seconds(0.5);
    shot("05-settings-sound-off");
    click("Canvas/SettingPanel/Box/InfoButton");
    seconds(0.5);
    shot("06-about");
    click("Canvas/InfoPanel/Box/CloseButton");
    click("Canvas/SettingPanel/Box/BackButton");
    pressEscape();
    seconds(0.3);
    shot("07-quit");
}

TEST_F(Screens, Store) {
    prefs->setInt(game::ProfileKeys::TotalCash, 5000);
    load("Store");
    seconds(1.5);
    shot("08-store-rifle");
    click("Canvas/NextButton");
    seconds(0.5);
    shot("09-store-slide");
    seconds(0.6);
    click("Canvas/NextButton");
    seconds(1.1);
    click("Canvas/NextButton");
    seconds(1.1);
    shot("10-store-rifle-locked");
    click("Canvas/Tabs/ArmourTab");
    click("Canvas/NextButton");
    seconds(1.1);
    click("Canvas/NextButton");
    seconds(1.1);
    click("Canvas/Details/BuyButton");
    seconds(0.5);
    shot("11-store-armour-bought");
    click("Canvas/Tabs/HealthKitsTab");
    click("Canvas/Details/BuyButton");
    seconds(0.5);
    shot("12-store-kit-purchased");
    click("Canvas/Tabs/BulletsTab");
    click("Canvas/NextButton");
    seconds(1.1);
    click("Canvas/NextButton");
    seconds(1.1);
    shot("13-store-bullets");
    prefs->setInt(game::ProfileKeys::TotalCash, 10);
    click("Canvas/Details/BuyButton");
    seconds(0.3);
    shot("14-store-short-of-coins");
}

TEST_F(Screens, MissionSelection) {
    for (int n = 1; n <= 3; ++n) game::setLevelCleared(*prefs, n, true);
    load("MissionSelection");
    seconds(3);
    shot("15-mission-selection");
    SelectionLevel::imageCount = 6;
    seconds(1.5);
    shot("16-mission-locked");
    SelectionLevel::imageCount = 1;
    seconds(3);
    shot("17-mission-1");
    // Play, pressed as a player presses it: the loading screen counts up after the ad. (This
    // fixture knows no mission components, so Level1's load fails part way and the screen goes
    // back to the missions: the picture is taken early in the count.)
    for (const auto& button : ui->lastButtons())
        if (button.content.find("|play") != std::string::npos) input.click(button.rect.center());
    seconds(2.0);
    for (int i = 0; i < 60 && component<SelectionLevel>("SelectionLevel").shownPercent() < 20; ++i)
        frames(1);
    shot("18-mission-loading");
    load("Store");  // leave before the mission itself comes in
}

}  // namespace
}  // namespace frontend::test

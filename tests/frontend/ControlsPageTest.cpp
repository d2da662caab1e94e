// The CONTROLS & DISPLAY page of the main menu's settings, driven by clicks on screen: each
// control writes its key at once, a taken key asks before it swaps, Esc backs out one step.
#include "frontend/ControlsPage.h"
#include "game/Bindings.h"
#include "game/Settings.h"
#include "platform/render/Display.h"
#include "tests/frontend/FrontendFixture.h"

namespace frontend::test {
namespace {

constexpr const char* kBox = "Canvas/ControlsPanel/Box/";

struct ControlsPageTest : FrontendFixture {
    void open() {
        load("MainMenu_New");
        frames(2);
        click("Canvas/MainPanel/Buttons/SettingsButton");
        click("Canvas/SettingPanel/Box/ControlsButton");
    }
    ControlsPage& page() { return component<ControlsPage>("ControlsPage"); }
    void press(const char* key) {
        input.pressKey(key);
        frames(1);
        input.releaseKey(key);
        frames(2);
    }
};

TEST_F(ControlsPageTest, OpensFromTheSettingsAndEachControlWritesItsKeyAtOnce) {
    open();
    ASSERT_TRUE(shown("Canvas/ControlsPanel"));
    EXPECT_FALSE(shown("Canvas/SettingPanel"));
    EXPECT_EQ(prefs->size(), 2u) << "opening writes nothing of its own (the switches: the menu)";

    click(std::string(kBox) + "InvertY/Toggle");
    EXPECT_EQ(prefString("InvertY"), "True");
    EXPECT_EQ(text(std::string(kBox) + "InvertY/Toggle/Label"), "ON");
    click(std::string(kBox) + "FrameCap/Toggle");
    EXPECT_EQ(prefs->getInt("FrameCap"), 30);

    // The volume slider's middle is half volume; the switches stay as they were.
    click(std::string(kBox) + "Music/Slider");
    EXPECT_NEAR(game::readSetting(*prefs, game::kMusicVolume), 50, 1);
    EXPECT_EQ(prefString("MusicOn"), "True");
    click(std::string(kBox) + "Sensitivity/Slider");
    EXPECT_NEAR(game::readSetting(*prefs, game::kMouseSensitivity), game::sliderToSensitivity(0.5f),
                0.05f);

    click(std::string(kBox) + "BackButton");
    EXPECT_FALSE(shown("Canvas/ControlsPanel"));
    EXPECT_TRUE(shown("Canvas/SettingPanel")) << "back to the settings it came from";
}

TEST_F(ControlsPageTest, ATakenKeyAsksAndSwapsOnYesOrKeepsBothOnNo) {
    open();
    const std::string reload = std::string(kBox) + "BindReload/Key";
    click(reload);
    EXPECT_EQ(page().waitingFor(), "Reload");
    EXPECT_EQ(text(reload + "/Label"), "PRESS A KEY");
    press("q");  // next rifle's
    ASSERT_TRUE(shown("Canvas/ControlsPanel/SwapDialog"));
    EXPECT_EQ(text("Canvas/ControlsPanel/SwapDialog/Box/Question"), "Swap with NEXT RIFLE?");
    click("Canvas/ControlsPanel/SwapDialog/Box/NoButton");
    EXPECT_FALSE(prefs->hasKey("Bind.Reload"));
    EXPECT_EQ(game::bindingOf(*prefs, "NextRifle"), "q");

    click(reload);
    press("q");
    click("Canvas/ControlsPanel/SwapDialog/Box/YesButton");
    EXPECT_EQ(game::bindingOf(*prefs, "Reload"), "q");
    EXPECT_EQ(game::bindingOf(*prefs, "NextRifle"), "r");
    EXPECT_EQ(text(reload + "/Label"), "Q");

    // A click that goes down and up within one frame starts the wait; it is not the key.
    const glm::vec2 at =
        object(reload)->getComponent<platform::RectTransform>()->screenRect().center();
    input.warpMouse(at);
    input.mouseButton(platform::MouseButton::Left, true);
    input.mouseButton(platform::MouseButton::Left, false);
    frames(3);
    EXPECT_EQ(page().waitingFor(), "Reload");
    EXPECT_FALSE(shown("Canvas/ControlsPanel/SwapDialog")) << "the click was taken for a key";
    EXPECT_EQ(game::bindingOf(*prefs, "Reload"), "q");

    // Esc while waiting cancels the wait only; a second Esc leaves the page.
    click(reload);
    pressEscape();
    EXPECT_TRUE(page().waitingFor().empty());
    EXPECT_TRUE(shown("Canvas/ControlsPanel"));
    EXPECT_EQ(game::bindingOf(*prefs, "Reload"), "q");

    // While waiting, a click on BACK is the key (the left mouse, free once fire is on the
    // space bar), and BACK does not also act on it.
    game::bind(*prefs, "Fire", "space");
    click(reload);
    click(std::string(kBox) + "BackButton");
    EXPECT_TRUE(shown("Canvas/ControlsPanel")) << "the click that was the key also went back";
    EXPECT_EQ(game::bindingOf(*prefs, "Reload"), "mouse 0");
    game::bind(*prefs, "Reload", "q");
    game::bind(*prefs, "Fire", "mouse 0");

    pressEscape();
    EXPECT_FALSE(shown("Canvas/ControlsPanel"));
    EXPECT_TRUE(shown("Canvas/SettingPanel"));

    click("Canvas/SettingPanel/Box/ControlsButton");
    click(std::string(kBox) + "ResetButton");
    EXPECT_EQ(game::bindingOf(*prefs, "Reload"), "r");
    EXPECT_FALSE(prefs->hasKey("Bind.NextRifle"));
}

// Full screen and the window size reach the display at once and are kept under their own
// keys; full screen switched another way (F11) shows on the open page; reset gives the window
// a fresh profile has. Headless, the display keeps what it is asked.
TEST_F(ControlsPageTest, FullScreenAndWindowSizeApplyAtOnceAndAreKept) {
    platform::Display display(nullptr, {1280, 720}, false);
    world.setService(&display);
    open();
    const std::string fullscreen = std::string(kBox) + "FullScreen/Toggle";
    const std::string size = std::string(kBox) + "WindowSize/Toggle";
    EXPECT_EQ(text(fullscreen + "/Label"), "OFF");
    EXPECT_EQ(text(size + "/Label"), "1280 x 720");

    click(fullscreen);
    EXPECT_TRUE(display.fullscreen());
    EXPECT_EQ(prefString("FullScreen"), "True");
    EXPECT_EQ(text(fullscreen + "/Label"), "ON");
    display.setFullscreen(false);  // F11
    frames(1);
    EXPECT_EQ(text(fullscreen + "/Label"), "OFF") << "the page shows what F11 set";

    // Headless the sizes go up to 1920x1080: 1280x720 is followed by 1280x800.
    click(size);
    EXPECT_EQ(display.windowSize(), glm::ivec2(1280, 800));
    EXPECT_EQ(prefs->getInt("WindowWidth"), 1280);
    EXPECT_EQ(prefs->getInt("WindowHeight"), 800);
    EXPECT_EQ(text(size + "/Label"), "1280 x 800");
    for (int i = 0; i < 6; ++i) click(size);  // up to 1920x1080, then round to the smallest
    EXPECT_EQ(display.windowSize(), glm::ivec2(1024, 576));

    click(fullscreen);
    click(std::string(kBox) + "ResetButton");
    EXPECT_FALSE(display.fullscreen());
    EXPECT_EQ(display.windowSize(), glm::ivec2(1280, 720));
    for (const char* key : {"FullScreen", "WindowWidth", "WindowHeight"})
        EXPECT_FALSE(prefs->hasKey(key)) << key;
    world.setService<platform::Display>(nullptr);
}

// The About text lists the keys as they are bound now, and follows a rebind.
TEST_F(ControlsPageTest, TheAboutTextShowsTheCurrentKeys) {
    load("MainMenu_New");
    frames(2);
    click("Canvas/MainPanel/Buttons/SettingsButton");
    click("Canvas/SettingPanel/Box/InfoButton");
    const std::string sniper = "Canvas/InfoPanel/Box/SniperKeys";
    ASSERT_TRUE(shown(sniper));
    EXPECT_TRUE(text(sniper).starts_with("FIRE: LEFT MOUSE\nSCOPE: RIGHT MOUSE\n")) << text(sniper);
    EXPECT_TRUE(text("Canvas/InfoPanel/Box/FlightKeys").starts_with("TURN LEFT: Q\n"))
        << "the column's heading names the flight game";
    game::bind(*prefs, "Fire", "space");
    frames(1);
    EXPECT_TRUE(text(sniper).starts_with("FIRE: SPACE\n")) << text(sniper);
}

}  // namespace
}  // namespace frontend::test

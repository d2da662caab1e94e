// The CONTROLS & DISPLAY page of the main menu's settings, driven by clicks on screen: each
// control writes its key at once, a taken key asks before it swaps, Esc backs out one step.
#include "frontend/ControlsPage.h"
#include "game/Bindings.h"
#include "game/Settings.h"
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
    pressEscape();
    EXPECT_FALSE(shown("Canvas/ControlsPanel"));
    EXPECT_TRUE(shown("Canvas/SettingPanel"));

    click("Canvas/SettingPanel/Box/ControlsButton");
    click(std::string(kBox) + "ResetButton");
    EXPECT_EQ(game::bindingOf(*prefs, "Reload"), "r");
    EXPECT_FALSE(prefs->hasKey("Bind.NextRifle"));
}

}  // namespace
}  // namespace frontend::test

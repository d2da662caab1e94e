// The framework's scenes as the game runs them: the menu's pages and overlays under the back
// key, and the gameplay stand-in returning to the menu on mode selection.
#include "platform/tween/Tweener.h"
#include "screens/ScreensComponents.h"
#include "tests/frontend/FrontendFixture.h"
#include "tests/screens/ScreensFixture.h"

namespace Qor::test {
namespace {

// Loads the real menu and GamePlay scenes and plays them through clicks and the back key, then
// checks which panels show, what the labels say and what was saved in prefs. Level choice and
// progress pass between scenes through statics and prefs, so tests set those before loading. The
// flow tests end by checking that no error was logged.
struct MenuScenes : frontend::test::FrontendFixture {
    platform::Tweener tween{world};
    // The statics outlive a test, so they are reset before it and again in the destructor.
    // Components are registered here, ahead of any load.
    MenuScenes() {
        registerScreensComponents(registry);
        resetFrameworkStatics();
    }
    ~MenuScenes() override { resetFrameworkStatics(); }
};

TEST_F(MenuScenes, TheBackKeyWalksThePagesAndOverlays) {
    load("menu");
    seconds(1);
    EXPECT_TRUE(shown("Canvas/MainMenu"));
    EXPECT_EQ(component<platform::RectTransform>("Canvas/MainMenu/Left").anchoredPosition,
              glm::vec2(0))
        << "the main menu has slid in";

    click("Canvas/MainMenu/Left/Buttons/PlayButton");
    seconds(0.5);
    EXPECT_TRUE(shown("Canvas/ModeSelection"));
    EXPECT_FALSE(shown("Canvas/MainMenu"));
    pressEscape();
    seconds(0.5);
    EXPECT_TRUE(shown("Canvas/MainMenu"));
    EXPECT_FALSE(shown("Canvas/ModeSelection"));

    pressEscape();  // on the main menu: the quit question
    seconds(0.5);
    EXPECT_TRUE(shown("Canvas/QuitPanel"));
    // With the question open, the same key closes it and leaves the main menu showing.
    pressEscape();
    seconds(0.5);
    EXPECT_FALSE(shown("Canvas/QuitPanel"));
    EXPECT_TRUE(shown("Canvas/MainMenu"));

    click("Canvas/MainMenu/Left/Buttons/SettingsButton");
    EXPECT_TRUE(shown("Canvas/SettingPanel"));
    EXPECT_TRUE(shown("Canvas/MainMenu")) << "an overlay opens over the page";
    click("Canvas/SettingPanel/Box/SoundRow/Switch");
    EXPECT_EQ(prefs->getInt("soundOn"), 1);
    pressEscape();
    EXPECT_FALSE(shown("Canvas/SettingPanel"));
    EXPECT_EQ(errorText(), "");
}

TEST_F(MenuScenes, LeavingGamePlayForTheMenuReopensOnModeSelection) {
    // The saved number is a level index counted from 0: 3 opens indices 0 to 3, which are the
    // buttons Level1 to Level4 checked below.
    prefs->setInt("highestUnlockedLevel1", 3);
    load("GamePlay");
    frames(2);
    click("Canvas/GamePlayPanel/TopBar/PauseButton");
    click("Canvas/PausePanel/Box/MenuButton");
    frames(2);
    // The paths clicked from here on belong to the menu scene, so the test stops if it was not
    // reached.
    ASSERT_EQ(scene(), "menu");
    seconds(0.5);
    EXPECT_TRUE(shown("Canvas/ModeSelection"));
    EXPECT_FALSE(shown("Canvas/MainMenu"));
    click("Canvas/ModeSelection/Mode1");
    seconds(0.5);
    EXPECT_TRUE(shown("Canvas/LevelSelection1"));
    for (int i = 1; i <= 10; ++i) {
        const auto path = "Canvas/LevelSelection1/Center/Board/Level" + std::to_string(i);
        EXPECT_EQ(component<platform::Button>(path).interactable, i <= 4) << path;
        EXPECT_EQ(text(path + "/Label"), std::to_string(i));
    }
    EXPECT_EQ(errorText(), "");
}

TEST_F(MenuScenes, CompletingTwiceInGamePlayPaysOnce) {
    // Also counted from 0 and set before the load: index 0 is shown as level "1".
    LevelSelectionManager::_CurrentLevel = 0;
    LevelSelectionManager::_TotalLevels = 10;
    load("GamePlay");
    frames(2);
    EXPECT_EQ(text("Canvas/GamePlayPanel/TopBar/LevelBox/Number"), "1");
    click("Canvas/GamePlayPanel/StandIn/CompleteButton");
    EXPECT_TRUE(shown("Canvas/CompletePanel"));
    // Hidden by hand, so that seeing it again proves the second report reopened it.
    object("Canvas/CompletePanel")->setActive(false);
    click("Canvas/GamePlayPanel/StandIn/CompleteButton");
    EXPECT_TRUE(shown("Canvas/CompletePanel")) << "the second report shows the panel again";
    EXPECT_EQ(prefs->typeOf("cash"), platform::Prefs::Type::Float);
    // Two reports, one reward: paying for both would leave 2000.
    EXPECT_FLOAT_EQ(prefs->getFloat("cash"), 1000);
    // Completing index 0 opens index 1, the level the next button then loads as "2".
    EXPECT_EQ(prefs->getInt("highestUnlockedLevel0"), 1);
    click("Canvas/CompletePanel/Box/NextButton");
    frames(2);
    EXPECT_EQ(scene(), "GamePlay");
    EXPECT_EQ(text("Canvas/GamePlayPanel/TopBar/LevelBox/Number"), "2");
    EXPECT_EQ(errorText(), "");
}

}  // namespace
}  // namespace Qor::test

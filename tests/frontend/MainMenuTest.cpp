// The main menu of MainMenu_New and the alternative single-canvas menu.
#include "tests/frontend/FrontendFixture.h"

namespace frontend::test {
namespace {

// Each button stands for the present state: the On object shows while the switch is on, and
// clicking it turns the switch off.
constexpr const char* kSoundOn = "Canvas/SettingPanel/Box/SoundRow/SoundOn";
constexpr const char* kSoundOff = "Canvas/SettingPanel/Box/SoundRow/SoundOff";
constexpr const char* kMusicOn = "Canvas/SettingPanel/Box/MusicRow/MusicOn";
constexpr const char* kMusicOff = "Canvas/SettingPanel/Box/MusicRow/MusicOff";

struct MainMenu : FrontendFixture {
    void open() {
        load("MainMenu_New");
        frames(2);
    }
    MenuController& menu() { return component<MenuController>("MenuController"); }
    bool panel(const char* name) { return shown(std::string("Canvas/") + name); }
};

// What a stored switch value opens as: only "True" and "False" are read, anything else keeps
// the switch on; a value never stored becomes "True" and is saved.
struct SwitchCase {
    const char* stored;  // nullptr: never stored
    bool on;
    const char* after;
};
struct MenuSwitchValues : MainMenu, ::testing::WithParamInterface<SwitchCase> {};

TEST_P(MenuSwitchValues, OpenWithTheStoredSoundAndMusic) {
    const auto c = GetParam();
    // With a null value both keys stay absent, which is the case of a profile that has never
    // stored them.
    if (c.stored) {
        prefs->setString("SoundOn", c.stored);
        prefs->setString("MusicOn", c.stored);
    }
    open();
    EXPECT_EQ(menu().soundSwitch(), c.on);
    EXPECT_EQ(menu().musicSwitch(), c.on);
    EXPECT_EQ(prefString("SoundOn"), c.after);
    // Holds for every row, including those where the test itself has just written the values:
    // opening the menu leaves nothing unsaved.
    EXPECT_FALSE(prefs->dirty());
    EXPECT_EQ(shown("BGMusic"), c.on);
    EXPECT_EQ(object(kSoundOn)->activeSelf(), c.on);
    EXPECT_EQ(object(kSoundOff)->activeSelf(), !c.on);
    EXPECT_EQ(object("TransitionSoundsetting")->activeSelf(), c.on);
    // The click is heard only when the stored text is exactly "True".
    const size_t before = clicksHeard();
    click("Canvas/MainPanel/Buttons/SettingsButton");
    // The switch and the click sound follow different rules. With "true" stored, the switch opens
    // on, yet the text is not "True", so the expected number of clicks is 0. The comparison goes
    // through std::string because two char pointers would compare addresses.
    EXPECT_EQ(clicksHeard() - before, std::string(c.after) == "True" ? 1u : 0u);
}
INSTANTIATE_TEST_SUITE_P(Stored, MenuSwitchValues,
                         ::testing::Values(SwitchCase{nullptr, true, "True"},
                                           SwitchCase{"True", true, "True"},
                                           SwitchCase{"False", false, "False"},
                                           SwitchCase{"true", true, "true"},
                                           SwitchCase{"off", true, "off"}));

TEST_F(MainMenu, TogglingSoundOffIsHeardAndOnIsSilentAndSavesAtOnce) {
    open();
    click("Canvas/MainPanel/Buttons/SettingsButton");
    EXPECT_TRUE(panel("SettingPanel"));
    EXPECT_FALSE(panel("MainPanel"));
    size_t before = clicksHeard();
    click(kSoundOn);
    // The sound follows the value stored before the press: turning off is heard because "True" was
    // still stored, and turning on is silent because "False" was.
    EXPECT_EQ(clicksHeard() - before, 1u);
    EXPECT_EQ(prefString("SoundOn"), "False");
    EXPECT_FALSE(prefs->dirty());
    EXPECT_TRUE(shown(kSoundOff));
    EXPECT_FALSE(shown(kSoundOn));
    EXPECT_FALSE(object("TransitionSoundsetting")->activeSelf());
    before = clicksHeard();
    click(kSoundOff);
    EXPECT_EQ(clicksHeard(), before);
    EXPECT_EQ(prefString("SoundOn"), "True");

    click(kMusicOn);
    EXPECT_EQ(prefString("MusicOn"), "False");
    // Music is checked by the object itself, which is deactivated and reactivated along with the
    // switch.
    EXPECT_FALSE(shown("BGMusic"));
    click(kMusicOff);
    EXPECT_TRUE(shown("BGMusic"));
}

// Walks the key from the main panel to the exit panel and back, then from information through
// settings to the main panel, one step per press.
TEST_F(MainMenu, BackKeyFollowsThePanels) {
    open();
    pressEscape();
    EXPECT_TRUE(panel("ExitPanel"));
    EXPECT_TRUE(sink->contains("Show exit dialogue"));
    pressEscape();
    EXPECT_TRUE(panel("MainPanel"));
    click("Canvas/MainPanel/Buttons/SettingsButton");
    click("Canvas/SettingPanel/Box/InfoButton");
    EXPECT_TRUE(panel("InfoPanel"));
    pressEscape();
    EXPECT_TRUE(panel("SettingPanel")) << "back from information goes to settings";
    EXPECT_FALSE(panel("MainPanel"));
    pressEscape();
    EXPECT_TRUE(panel("MainPanel"));
    EXPECT_FALSE(panel("SettingPanel"));

    // Two panels at once, or none: the key does nothing.
    object("Canvas/SettingPanel")->setActive(true);
    pressEscape();
    EXPECT_TRUE(panel("MainPanel"));
    EXPECT_TRUE(panel("SettingPanel"));
    EXPECT_FALSE(panel("ExitPanel"));
    // Both panels are now inactive, which sets up the case with no panel open.
    object("Canvas/SettingPanel")->setActive(false);
    object("Canvas/MainPanel")->setActive(false);
    pressEscape();
    EXPECT_FALSE(panel("ExitPanel"));
}

TEST_F(MainMenu, PlayFadesHidesTheBannerAndOpensTheStoreASecondLater) {
    // Any value other than 1 would do; it shows that Play resets the count.
    SelectionLevel::imageCount = 6;
    open();
    click("Canvas/MainPanel/Buttons/PlayButton");
    EXPECT_EQ(SelectionLevel::imageCount, 1);
    EXPECT_TRUE(shown("Canvas/FadeIn"));
    EXPECT_EQ(scene(), "MainMenu_New");
    // The click has already run 3 frames, so this reaches frame 51, about 0.85 seconds after the
    // press and still short of the one-second delay. The next 0.3 seconds reach frame 69, past it.
    seconds(0.8);
    EXPECT_EQ(scene(), "MainMenu_New");
    seconds(0.3);
    EXPECT_EQ(scene(), "Store");
    EXPECT_FALSE(MenuController::callAdmobInt);
}

// The menu with the simulated ad services and the game's orchestrator, as the game runs it:
// the banner is the menu's own doing, not the test's.
struct MainMenuWithAds : MainMenu {
    // The services start before the menu is opened, so the banner already exists when the menu
    // asks for it.
    MainMenuWithAds() { startAds(); }
    // Looks up the first banner afresh on each call, or gives null when there is none. The tests
    // assert that it is there before reading it.
    const platform::BannerState* banner() {
        auto& all = sdk->core().banners();
        return all.empty() ? nullptr : &all.begin()->second;
    }
};

TEST_F(MainMenuWithAds, OpeningShowsTheBannerAndPlayHidesIt) {
    ASSERT_NE(banner(), nullptr);
    // Without hiding it first, the check after open() would pass on a banner that had been visible
    // all along.
    ads::AdsManager1::requestBannerHide();  // as Play on an earlier visit left it
    ASSERT_FALSE(banner()->visible);
    open();
    EXPECT_TRUE(banner()->visible);
    click("Canvas/MainPanel/Buttons/PlayButton");
    EXPECT_FALSE(banner()->visible);
    seconds(1.2);
    EXPECT_EQ(scene(), "Store");
    EXPECT_FALSE(banner()->visible);
}

TEST_F(MainMenu, ShareLinksAndQuit) {
    open();
    click("Canvas/MainPanel/Buttons/MoreGamesButton");
    click("Canvas/MainPanel/SiblingGames/FenmoorCard");
    click("Canvas/MainPanel/Buttons/SettingsButton");
    click("Canvas/SettingPanel/Box/ShareButton");
    menu().shareAlternative();
    const auto& h = share.history();
    // An ASSERT, because the lines below index the list up to 3. The records stand in the order of
    // the actions: more games, the sibling card, the share button, then shareAlternative; opening
    // the settings adds none.
    ASSERT_EQ(h.size(), 4u);
    EXPECT_EQ(h[0].url, "https://play.google.com/store/apps/developer?id=Pellix+Games");
    EXPECT_EQ(h[1].url, "https://play.google.com/store/apps/details?id=com.pellix.fenmoor");
    EXPECT_EQ(h[2].kind, platform::ShareSheet::Record::Kind::Share);
    EXPECT_EQ(h[2].text, "Korvane");
    EXPECT_NE(h[2].url.find("id=com.pellix.korvane"), std::string::npos);
    EXPECT_EQ(h[3].text, "Korvane : ") << "the send intent's subject";
    // Leaves settings for the main panel first, because the exit panel opens only from there.
    click("Canvas/SettingPanel/Box/BackButton");
    pressEscape();
    click("Canvas/ExitPanel/Box/NoButton");
    EXPECT_FALSE(world.quitRequested());
    // The No button has closed the panel, so it must be opened again before Yes can be clicked.
    pressEscape();
    click("Canvas/ExitPanel/Box/YesButton");
    EXPECT_TRUE(world.quitRequested());
    EXPECT_EQ(errorText(), "");
}

// The alternative menu, built in code: it hosts no scene of the game's flow.
struct AltMenu : FrontendFixture {
    // The world owns these objects. Each open() builds a new set and replaces the pointers, so
    // copies taken before a second open() must not be used after it.
    platform::GameObject *normal, *cover, *exit, *info, *strip, *soundOn, *soundOff;
    frontend::menu* m = nullptr;
    void open() {
        load("PellixSplash");
        // The splash scene serves only as a place to put the menu. Its controller is removed so
        // that the menu alone acts on the scene.
        world.destroy(*object("SplashController"));
        auto make = [&](const char* n, bool active) {
            auto& o = world.createObject(n);
            o.setActive(active);
            return &o;
        };
        // Only the cover starts active, so whatever else a test finds active was switched on by
        // the menu.
        normal = make("Normal", false);
        cover = make("Cover", true);
        exit = make("Exit", false);
        info = make("Info", false);
        strip = make("Strip", false);
        soundOn = make("SOn", false);
        soundOff = make("SOff", false);
        auto& o = world.createObject("Menu");
        m = &o.addComponent<frontend::menu>();
        // These fields are wired by hand, since the menu comes from no scene file, and before the
        // first frame runs.
        m->NormalCanvas = normal;
        m->loadingTex = cover;
        m->exitDialogueCanvas = exit;
        m->informationCanvas = info;
        m->swipeGO = strip;
        m->SoundOnGO = soundOn;
        m->SoundOffGO = soundOff;
        frames(1);
    }
};

TEST_F(AltMenu, FirstVisitIsCoveredForFiveSecondsAndTheSecondIsNot) {
    open();
    EXPECT_EQ(prefInt(game::ProfileKeys::TotalCash), 0);
    // The value 0 alone could be a default for an absent key; this shows that it was really
    // stored.
    EXPECT_TRUE(prefs->hasKey("TotalCash"));
    pressEscape();
    EXPECT_FALSE(exit->activeSelf()) << "no back key under the cover";
    // Five seconds are 300 frames, on top of the 4 already run by open() and the key press.
    seconds(5);
    EXPECT_FALSE(cover->activeSelf());
    EXPECT_TRUE(normal->activeSelf());
    pressEscape();
    EXPECT_TRUE(exit->activeSelf());
    EXPECT_FALSE(normal->activeSelf());
    pressEscape();
    EXPECT_TRUE(normal->activeSelf());

    open();  // a second visit in the same run
    // open() creates the cover active, so finding it inactive after a single frame shows that the
    // menu took it down at once.
    EXPECT_FALSE(cover->activeSelf());
    EXPECT_TRUE(m->escAllowed());
}

TEST_F(AltMenu, StoreButtonWithTheStripOutOnlyClosesTheStrip) {
    open();
    m->settingsClicked();
    EXPECT_TRUE(strip->activeSelf());
    EXPECT_TRUE(soundOn->activeSelf());
    // With the strip out, this press is spent on closing it, and the scene stays as it was.
    m->StoreBtnClicked();
    frames(2);
    EXPECT_FALSE(strip->activeSelf());
    EXPECT_FALSE(m->settingsOut());
    EXPECT_EQ(scene(), "PellixSplash");
    SelectionLevel::imageCount = 4;
    m->PlayClicked();
    frames(1);
    EXPECT_EQ(SelectionLevel::imageCount, 1);
    EXPECT_EQ(scene(), "MissionSelection");
}

}  // namespace
}  // namespace frontend::test

// Screen navigation: next and previous, animated or not, directly or through the loading
// screen; overlays; the back key; the initial screen; screens whose scene is gone.
#include "tests/screens/ScreensFixture.h"

namespace Qor::test {
namespace {

// One row of the navigation table. The three flags are written into screen A before the request is
// made, and arrival is the delay the test then expects. An arrival of 0 has a meaning of its own:
// the target must be up when the call returns, before a single frame has run.
struct NavCase {
    const char* name;
    bool animated;
    bool previous;
    bool throughLoading;
    double arrival;  // seconds from the request until the target shows
};

// WithParamInterface is used instead of TestWithParam because ScreensWorld already derives from
// ::testing::Test, and a fixture may have that base only once.
class Navigation : public ScreensWorld, public ::testing::WithParamInterface<NavCase> {};

TEST_P(Navigation, TheTargetShowsWhenItsRouteSays) {
    const NavCase& c = GetParam();
    // The loading run is given 1 s here, and the arrivals of the ThroughLoading rows in the table
    // depend on it. Change one and the other must follow.
    auto& manager = makeManager(1.0f);
    auto& a = makeScreen("A");
    auto& b = makeScreen("B");
    // A is the only entry, so the manager opens it whichever initial screen is asked for.
    manager.allFullScreens = {&a};
    a.shouldAnimate = c.animated;
    // The parts start in place because A is about to be sent out from its shown position.
    if (c.animated) addParts(a, false);
    (c.previous ? a.screensNavigationProperties.previousScreen
                : a.screensNavigationProperties.nextScreen) = &b;
    (c.previous ? a.showLoadingWhilePrevious : a.showLoadingWhileNext) = c.throughLoading;
    frames(2);  // the manager opens A
    ASSERT_TRUE(shown(a));
    ASSERT_EQ(MenuScreenGeneric::currentScreen.get(), &a);
    // Opening A has already written to the log. Clearing here makes the counts and the error check
    // below speak for the navigation alone.
    sink->clear();

    if (c.previous)
        a.gotoPreviousScreen();
    else
        a.gotoNextScreen();
    if (c.arrival == 0) {
        EXPECT_TRUE(shown(b));
    } else {
        EXPECT_FALSE(shown(b));
        // Steps whole frames of 1/60 s and gives up after 10 s, so a target that never shows comes
        // back as about 10 and fails the comparison. The tolerance of 0.05 is three frames.
        const double took = secondsUntil([&] { return shown(b); });
        EXPECT_NEAR(took, c.arrival, 0.05);
    }
    EXPECT_EQ(MenuScreenGeneric::currentScreen.get(), &b);
    EXPECT_EQ(MenuScreenGeneric::_currentFullScreen.get(), &b);
    // A non-animated screen hides its panel; an animated one slides out and stays active.
    EXPECT_EQ(shown(a), c.animated);
    EXPECT_EQ(sink->count("next coroutine"), c.animated && !c.previous ? 1u : 0u);
    EXPECT_EQ(sink->count("B"), 1u) << "the target's name is logged once, when it is enabled";
    EXPECT_TRUE(sink->errors().empty());
}

// The arrivals add up from two parts: 0.3 s for sliding out and 1.0 s for the loading run.
// NextAnimatedThroughLoading expects 0.3 + 1.0 = 1.3, which means the loading run starts only
// after the slide has finished, not alongside it.
INSTANTIATE_TEST_SUITE_P(Screens, Navigation,
                         ::testing::ValuesIn(std::vector<NavCase>{
                             {"NextAtOnce", false, false, false, 0},
                             {"PreviousAtOnce", false, true, false, 0},
                             {"NextAnimated", true, false, false, 0.3},
                             {"PreviousAnimated", true, true, false, 0.3},
                             {"NextThroughLoading", false, false, true, 1.0},
                             {"PreviousThroughLoading", false, true, true, 1.0},
                             {"NextAnimatedThroughLoading", true, false, true, 1.3},
                         }),
                         [](const auto& info) { return std::string(info.param.name); });

using MenuScreens = ScreensWorld;

TEST_F(MenuScreens, AnimatedScreensSlideOutAndInAndHoldWhilePaused) {
    auto& a = makeScreen("A");
    auto& b = makeScreen("B");
    a.shouldAnimate = true;
    addParts(a, true);  // every part out, as a screen first shown stands
    a.screenAnimProperties.animInTime = 0.2f;
    a.screensNavigationProperties.nextScreen = &b;
    auto& p = a.screenAnimProperties;

    a.enable();
    // Six frames are 0.1 s, half of the animInTime of 0.2 s set above, so the left part must be
    // strictly between its out position of -900 and 0.
    frames(6);  // 0.1 s: on the way in
    const float leftMid = p.left->anchoredPosition.x;
    EXPECT_LT(leftMid, 0);
    EXPECT_GT(leftMid, -900);
    EXPECT_FALSE(p.bg->raycastTarget) << "the background blocks touches once it has faded in";
    seconds(0.4);
    for (auto* r : {p.left.get(), p.right.get(), p.top.get(), p.bottom.get(), p.center.get()})
        EXPECT_EQ(r->anchoredPosition, glm::vec2(0)) << r->gameObject().name();
    EXPECT_FLOAT_EQ(p.bg->color.a, 1);
    EXPECT_TRUE(p.bg->raycastTarget);

    // Frames keep running with the scale at 0, 120 of them in the next two seconds, but game time
    // stands still. B would show if the wait counted real time.
    world.time().timeScale = 0;
    a.gotoNextScreen();
    seconds(2);
    EXPECT_FALSE(shown(b)) << "the wait before the next screen is in game time";
    world.time().timeScale = 1;
    seconds(0.4);
    EXPECT_TRUE(shown(b));
    // The out positions are the ones addParts wrote into the screen's properties: the sides move
    // along x, the top, bottom and centre along y.
    EXPECT_EQ(p.left->anchoredPosition, glm::vec2(-900, 0));
    EXPECT_EQ(p.right->anchoredPosition, glm::vec2(900, 0));
    EXPECT_EQ(p.top->anchoredPosition, glm::vec2(0, 400));
    EXPECT_EQ(p.bottom->anchoredPosition, glm::vec2(0, -300));
    EXPECT_EQ(p.center->anchoredPosition, glm::vec2(0, -1100));
    EXPECT_FLOAT_EQ(p.bg->color.a, 0);
    EXPECT_FALSE(p.bg->raycastTarget);
    EXPECT_TRUE(shown(a)) << "without shouldBeDisabledAfterUse the panel stays active";

    // B was never given parts, so this also takes the animated route with nothing to slide.
    b.shouldAnimate = true;
    b.shouldBeDisabledAfterUse = true;
    b.screensNavigationProperties.nextScreen = &a;
    b.gotoNextScreen();
    seconds(0.4);
    EXPECT_FALSE(shown(b)) << "shouldBeDisabledAfterUse switches the panel off at the end";
}

TEST_F(MenuScreens, BringingInAtOnceLeavesTheCentreWhereItIs) {
    auto& a = makeScreen("A");
    addParts(a, true);
    // No frame runs between this call and the checks, so whatever moves has to be moved inside
    // enable. The centre stays at -1100, where addParts put it, so a screen that does not animate
    // must be built with its centre already in place.
    a.enable();
    auto& p = a.screenAnimProperties;
    EXPECT_EQ(p.left->anchoredPosition, glm::vec2(0));
    EXPECT_EQ(p.top->anchoredPosition, glm::vec2(0));
    EXPECT_EQ(p.center->anchoredPosition, glm::vec2(0, -1100));
    EXPECT_FLOAT_EQ(p.bg->color.a, 1);
    EXPECT_TRUE(p.bg->raycastTarget);
}

TEST_F(MenuScreens, AnOverlayGoesBackToTheFullScreenBeneathAndEscapeClosesIt) {
    auto& main = makeScreen("Main");
    auto& other = makeScreen("Other");
    auto& panel = makeScreen<PanelScreen>("Settings");
    panel.screensNavigationProperties.previousScreen = &other;  // overridden when it opens
    main.enable();
    panel.enable();
    // Opening the overlay replaces the previousScreen set by hand with the full screen that was
    // up. The overlay becomes currentScreen but leaves _currentFullScreen alone, which is how the
    // way back stays known.
    EXPECT_EQ(panel.screensNavigationProperties.previousScreen.get(), &main);
    EXPECT_EQ(MenuScreenGeneric::currentScreen.get(), &panel);
    EXPECT_EQ(MenuScreenGeneric::_currentFullScreen.get(), &main);

    // The key is held over one frame and released for the next, so the press is seen by a running
    // frame. Other staying hidden at the end shows that the replaced target is the one used.
    input.pressKey("escape");
    frames(1);
    input.releaseKey("escape");
    frames(1);
    EXPECT_FALSE(shown(panel));
    EXPECT_TRUE(shown(main));
    EXPECT_FALSE(shown(other));
    EXPECT_EQ(MenuScreenGeneric::currentScreen.get(), &main);
}

TEST_F(MenuScreens, OnlyTheMainMenuScreenListensForTheBackKey) {
    auto& modes = makeScreen("Modes");
    modes.fullScreenName = FullScreenName::ModeSelection;
    // Built as the base type and not as a FullScreen, so its name alone does not make it the main
    // menu. It is set as the previous screen so that a key press that was heard would have
    // somewhere to go and would hide Modes.
    auto& main = makeScreen<MenuScreenGeneric>("Main");
    modes.screensNavigationProperties.previousScreen = &main;
    modes.enable();
    input.pressKey("escape");
    frames(2);
    EXPECT_TRUE(shown(modes)) << "no main-menu screen in the scene: the key does nothing";
}

TEST_F(MenuScreens, TwoNavigationsThroughLoadingEnableBothTargetsInOrder) {
    makeManager(1.0f);
    auto& a = makeScreen("A");
    auto& b = makeScreen("B");
    auto& c = makeScreen("C");
    a.showLoadingWhileNext = true;
    a.enable();
    a.gotoNextScreen(&b);
    // Ten frames are about 0.17 s, well inside the 1 s loading run, so the second request arrives
    // while the first is still waiting. It must neither replace nor drop it.
    frames(10);
    a.gotoNextScreen(&c);
    sink->clear();
    secondsUntil([&] { return shown(c); });
    EXPECT_TRUE(shown(b));
    EXPECT_EQ(MenuScreenGeneric::currentScreen.get(), &c) << "enabled in the order added";
    const auto lines = sink->infos();
    // Yields the end iterator for a name that was not logged, so a missing "B" fails the
    // comparison below. Both iterators come from the one copy in lines, which makes them
    // comparable.
    auto at = [&](const std::string& s) { return std::find(lines.begin(), lines.end(), s); };
    EXPECT_LT(at("B"), at("C"));
}

TEST_F(MenuScreens, TheInitialScreenIsTheFirstOfItsNameOrElseTheFirstListed) {
    auto& main = makeScreen("Main");
    auto& modesA = makeScreen("ModesA");
    auto& modesB = makeScreen("ModesB");
    modesA.fullScreenName = modesB.fullScreenName = FullScreenName::ModeSelection;
    auto& m = makeManager();
    m.allFullScreens = {&main, &modesA, &modesB};
    FullScreen::_initialFullScreen = FullScreenName::ModeSelection;
    m.setInitialScreen();
    EXPECT_TRUE(shown(modesA));
    EXPECT_FALSE(shown(modesB));

    // A menu without the asked-for page (the game manager asks for mode selection).
    m.allFullScreens = {nullptr, &main};
    FullScreen::_initialFullScreen = FullScreenName::LevelSelection;
    sink->clear();
    m.setInitialScreen();
    EXPECT_TRUE(shown(main));
    EXPECT_EQ(sink->count("No full screen LevelSelection in MenuManager: opening Main"), 1u);
}

TEST_F(MenuScreens, ScreensAndManagerOfAGoneSceneCountAsNone) {
    makeManager();
    auto& a = makeScreen("A");
    a.enable();
    ASSERT_TRUE(MenuManager::Instance);
    // From here on `a` refers to an object the scene change clears, so nothing below touches it.
    // The statics must read as empty instead of keeping hold of it.
    world.loadScene("GamePlay");
    frames(2);
    EXPECT_FALSE(MenuScreenGeneric::currentScreen);
    EXPECT_FALSE(MenuScreenGeneric::_currentFullScreen);
    EXPECT_FALSE(MenuManager::Instance);
    MenuScreenGeneric::backButton();  // nothing to go back from

    // A navigation through loading with no manager in the scene shows the target at once.
    auto& c = makeScreen("C");
    auto& d = makeScreen("D");
    c.showLoadingWhileNext = true;
    c.screensNavigationProperties.nextScreen = &d;
    c.enable();
    sink->clear();
    c.gotoNextScreen();
    EXPECT_TRUE(shown(d));
    EXPECT_EQ(sink->count("No loading screen: showing D directly"), 1u);
    EXPECT_TRUE(sink->errors().empty());
}

TEST_F(MenuScreens, NavigationWithoutATargetDoesNothing) {
    auto& a = makeScreen("A");
    a.enable();
    a.gotoNextScreen();
    a.gotoPreviousScreen();
    a.gotoNextScreen(nullptr);
    EXPECT_TRUE(shown(a));

    // The animated form still switches its own panel off.
    a.shouldAnimate = true;
    a.shouldBeDisabledAfterUse = true;
    a.gotoNextScreen();
    // One frame is enough here, well short of the 0.3 s slide: with no target there is nothing to
    // wait for before the panel goes off.
    frames(1);
    EXPECT_FALSE(shown(a));
}

TEST_F(MenuScreens, EventsRunAroundEnablingAndDisabling) {
    auto& a = makeScreen("A");
    std::vector<std::string> calls;
    a.eventAfterEnabling.addListener([&] { calls.push_back("after enabling"); });
    a.eventBeforeDisabling.addListener([&] {
        // Records the panel's state at the moment of the call, so the comparison below proves that
        // the event comes before the panel is hidden, and that each event runs once.
        calls.push_back(shown(a) ? "before disabling (shown)" : "before disabling (hidden)");
    });
    a.enable();
    a.disable();
    EXPECT_EQ(calls, (std::vector<std::string>{"after enabling", "before disabling (shown)"}));
    EXPECT_TRUE(sink->contains("game object name: A"));
}

}  // namespace
}  // namespace Qor::test

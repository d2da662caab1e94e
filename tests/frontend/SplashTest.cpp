// The splash sequence from launch to the main menu, and the timed loader.
#include "tests/frontend/FrontendFixture.h"

namespace frontend::test {
namespace {

using Splash = FrontendFixture;

// Returns the world time spent, or roughly the limit if the scene never comes. It does not fail by
// itself, so callers check scene() afterwards.
double switchTime(FrontendFixture& f, const std::string& to, double limit) {
    const double start = f.world.time().time;
    while (f.scene() != to && f.world.time().time - start < limit) f.frames(1);
    return f.world.time().time - start;
}

TEST_F(Splash, LaunchWalksToTheMainMenuAndWritesItsDefaults) {
    load("PellixSplash");
    frames(4.4 * 60);
    EXPECT_FALSE(shown("Canvas/FadeIn"));
    frames(0.2 * 60);
    EXPECT_TRUE(shown("Canvas/FadeIn")) << "the publisher splash fades at 4.5 s";

    // 4.4 s and 0.2 s have already run, so the 4.6 makes the result count from launch.
    const double toGame = 4.6 + switchTime(*this, "SplashScreen", 3);
    EXPECT_EQ(scene(), "SplashScreen");
    EXPECT_NEAR(toGame, 5.6, 0.2) << "5.6 s plus the few frames of the load";

    frames(2.9 * 60);
    EXPECT_FALSE(shown("Canvas/FadeOut"));
    frames(0.2 * 60);
    EXPECT_TRUE(shown("Canvas/FadeOut"));
    frames(4.8 * 60);  // 7.9 s into the game splash
    EXPECT_TRUE(interstitials.empty());
    frames(0.2 * 60);
    EXPECT_EQ(interstitials.size(), 1u) << "the interstitial is asked for at 8 s";
    EXPECT_EQ(scene(), "SplashScreen");
    // Counted from the start of the game splash: 2.9 + 0.2 + 4.8 + 0.2 = 8.1 s have passed here.
    const double toMenu = 8.1 + switchTime(*this, "MainMenu_New", 3);
    EXPECT_EQ(scene(), "MainMenu_New");
    EXPECT_NEAR(toMenu, 8.5, 0.2);
    EXPECT_TRUE(sink->contains("scene loaded: SplashScreen"));
    EXPECT_TRUE(sink->contains("scene loaded: MainMenu_New"));

    frames(2);
    EXPECT_EQ(prefString("SoundOn"), "True");
    EXPECT_EQ(prefString("MusicOn"), "True");
    EXPECT_FALSE(prefs->dirty()) << "the menu saves its defaults at once";
    EXPECT_EQ(events, std::vector<std::string>{"game_started"});
    EXPECT_EQ(errorText(), "");
}

TEST_F(Splash, EachSplashLoadsItsNextSceneOnce) {
    load("SplashScreen");
    auto& s = component<SplashScreen>("SplashController");
    s.LoadMainMenu();
    auto first = s.load();
    s.LoadMainMenu();  // the scheduled one, later: no second load
    // Comparing the handles proves it: a second load would have replaced the first.
    EXPECT_EQ(s.load(), first);
}

TEST_F(Splash, TimedLoaderFadesOneSecondBeforeItLoads) {
    load("PellixSplash");
    world.destroy(*object("SplashController"));  // only the timed loader drives this run
    auto& fade = world.createObject("Fade");
    fade.setActive(false);
    auto& o = world.createObject("Loader");
    auto& l = o.addComponent<SplashLoadScene>();
    // With 2.5 the fade is due at 1.5 s. The checks fall at 1.45 s, before it, at 1.55 s, after
    // it, and at 2.55 s, when the store must be in.
    l.loadTimer = 2.5f;
    l.SceneName = "Store";
    l.faderBlackGO = &fade;
    frames(1.45 * 60);
    EXPECT_FALSE(fade.activeSelf());
    frames(0.1 * 60);
    EXPECT_TRUE(fade.activeSelf());
    EXPECT_EQ(scene(), "PellixSplash");
    frames(1.0 * 60);
    EXPECT_EQ(scene(), "Store");
}

}  // namespace
}  // namespace frontend::test

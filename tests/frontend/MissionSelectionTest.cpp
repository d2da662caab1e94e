// Mission selection: where it opens, locks, texts, arrows, the back key and the loading bar.
#include "tests/frontend/FrontendFixture.h"

#include "platform/ui/Gui.h"

namespace frontend::test {
namespace {

// Seeds the stored cleared flags, loads the mission selection scene, moves its cursor, then reads
// back the drawn buttons, canvas texts, log lines and shown ads. Flags have to be written before
// open(), because the first opening picks its mission from them. The cursor is the static
// SelectionLevel::imageCount, so it outlives the scene and can be set from outside. Arrows and
// play are immediate-mode buttons known only from the last drawn pass, which is why frames run
// after a change before gui() is asked.
struct Selection : FrontendFixture {
    void clear(std::initializer_list<int> missions) {
        for (int n : missions) game::setLevelCleared(*prefs, n, true);
    }
    void open() {
        load("MissionSelection");
        frames(2);
    }
    SelectionLevel& screen() { return component<SelectionLevel>("SelectionLevel"); }
    bool locked(int n) {
        return object("Missions/Mission" + std::to_string(n) + "/Lock")->activeSelf();
    }
    // The immediate-mode buttons drawn in the last pass, by their style.
    const platform::UiSystem::ButtonRecord* gui(const char* style) {
        for (auto& b : ui->lastButtons())
            if (b.content.find(std::string("|") + style) != std::string::npos) return &b;
        return nullptr;
    }
    void press(const char* style) {
        auto* b = gui(style);
        // ASSERT_TRUE leaves press() only; the calling test carries on after the failure, so its
        // later checks may fail as well.
        ASSERT_TRUE(b) << style << " is not drawn";
        input.click(b->rect.center());
        frames(3);
    }
    void go(int n) {
        // Writes the cursor with no lock or range check, so a test can stand on a locked mission
        // or on 0, where the arrows would not take it.
        SelectionLevel::imageCount = n;
        frames(2);
    }
};

// Mission selection asks for the Audience Network interstitial as it opens, so the mission's
// first shuffled ad can have it.
TEST_F(Selection, OpeningPreloadsTheAudienceNetworkInterstitial) {
    startAds();
    // Whatever startAds() logged is dropped, so the count of 1 below belongs to the opening alone.
    sink->clear();
    open();
    EXPECT_EQ(sink->count("fbInterstitialReq delegate Invoked"), 1u);
    seconds(2);
    EXPECT_EQ(sink->count("Interstitial ad loaded."), 1u);
}

TEST_F(Selection, FreshProfileOpensAtMissionOneWithMissionTwoLocked) {
    open();
    EXPECT_EQ(SelectionLevel::imageCount, 1);
    EXPECT_EQ(prefString("level5Clear"), "false") << "every flag starts from false";
    EXPECT_TRUE(gui("play"));
    EXPECT_TRUE(gui("next"));
    EXPECT_FALSE(gui("previous"));
    EXPECT_EQ(text("Canvas/BriefingPanel/MissionTitle"), "Mission 1 :");
    go(2);
    EXPECT_TRUE(locked(2));
    EXPECT_FALSE(gui("play"));
    EXPECT_EQ(errorText(), "");
}

TEST_F(Selection, FirstOpeningGoesPastTheHighestClearedMission) {
    clear({1, 2, 3});
    open();
    // The highest cleared mission is 3, so the cursor starts at 4. Missions 5 to 9 stay locked
    // because the flag before each of them is not "true".
    EXPECT_EQ(SelectionLevel::imageCount, 4);
    EXPECT_TRUE(gui("play"));
    for (int n = 5; n <= 9; ++n) {
        go(n);
        EXPECT_TRUE(locked(n)) << n;
        EXPECT_FALSE(gui("play")) << n;
    }
    EXPECT_FALSE(gui("next")) << "no next arrow at mission 9";
}

// Lock states from the stored flags: mission n is open exactly when n-1 reads "true".
struct LockCase {
    const char* level2;  // the stored "level2Clear"
    // Expected of both the lock object and the play button, which have to agree.
    bool missionThreeOpen;
};
struct SelectionLocks : Selection, ::testing::WithParamInterface<LockCase> {};

TEST_P(SelectionLocks, FromStoredValues) {
    clear({1});
    // Only this value varies between the cases. The comparison is exact, so "True", the spelling
    // the store uses for its own flags, leaves mission 3 locked.
    prefs->setString("level2Clear", GetParam().level2);
    open();
    go(3);
    EXPECT_EQ(locked(3), !GetParam().missionThreeOpen);
    EXPECT_EQ(gui("play") != nullptr, GetParam().missionThreeOpen);
}
INSTANTIATE_TEST_SUITE_P(Stored, SelectionLocks,
                         ::testing::Values(LockCase{"true", true}, LockCase{"True", false},
                                           LockCase{"false", false}, LockCase{"", false},
                                           LockCase{"yes", false}));

TEST_F(Selection, ClearedOneAndThreeButNotTwo) {
    clear({1, 3});
    open();
    // The opening goes by the highest cleared mission, 3 + 1 = 4, not by the first gap, which
    // would give 2.
    EXPECT_EQ(SelectionLevel::imageCount, 4);
    EXPECT_FALSE(locked(4));
    press("previous");
    EXPECT_EQ(SelectionLevel::imageCount, 3);
    frames(1);
    EXPECT_TRUE(locked(3)) << "mission 3 is cleared, but mission 2 is not";
}

TEST_F(Selection, LaterVisitsKeepTheCursor) {
    clear({1, 2});
    open();
    EXPECT_EQ(SelectionLevel::imageCount, 3);
    press("previous");
    load("Store");
    open();
    // The flags alone would give 3 again; 2 shows that a later opening leaves the cursor where the
    // player put it.
    EXPECT_EQ(SelectionLevel::imageCount, 2);
}

TEST_F(Selection, TextsAreTheMissionsOwnAndTypedOut) {
    open();
    for (int n = 1; n <= 9; ++n) {
        go(n);
        EXPECT_EQ(text("Canvas/BriefingPanel/MissionTitle"), SelectionLevel::missionTitle(n));
    }
    EXPECT_EQ(SelectionLevel::missionTitle(2), "Mission 2 :");
    // Mission 3's title has no space before the colon while mission 2's has one, so the titles
    // can't be rebuilt from a single format.
    EXPECT_EQ(SelectionLevel::missionTitle(3), "Mission 3:");
    EXPECT_EQ(
        SelectionLevel::missionBriefing(9),
        "Enemy forces capture your man; rescue him before they cross \nthe border and vanish.");
    auto& typed = component<TypedText>("Canvas/BriefingPanel/Briefing");
    EXPECT_EQ(typed.fullText(), SelectionLevel::missionBriefing(9));
    // The full text is known as soon as the mission is shown, while the visible part is still
    // growing; three seconds are enough to finish it.
    EXPECT_TRUE(typed.typing());
    seconds(3);
    EXPECT_FALSE(typed.typing());
}

TEST_F(Selection, ArrowsAndCursorStayInRange) {
    open();
    go(8);
    press("next");
    EXPECT_EQ(SelectionLevel::imageCount, 9);
    // Called directly, since no next arrow is drawn at mission 9. This move has to stop at the
    // upper end by itself.
    screen().leftMove();
    EXPECT_EQ(SelectionLevel::imageCount, 9);
    go(0);
    screen().leftMove();
    screen().rightMove();
    EXPECT_EQ(SelectionLevel::imageCount, 0) << "a number outside 1..9 is never brought back";
    EXPECT_FALSE(gui("play"));
}

TEST_F(Selection, LoadingCountsToOneHundredThenSwitches) {
    open();
    screen().LoadLevel("Store");  // any scene of the list shows the bar the same way
    // 1.4 s is just short of the ad at 1.5 s, and the next 0.2 s passes it. At 1.6 s the load, due
    // at 2.0 s, has not begun, so load() is still null.
    seconds(1.4);
    EXPECT_TRUE(interstitials.empty());
    seconds(0.2);
    EXPECT_EQ(interstitials.size(), 1u)
        << "the ad comes 1.5 s after the press, the load half a second later";
    EXPECT_FALSE(screen().load());
    std::vector<std::string> shownPercents;
    // The limit of 120 frames ends the loop if the switch never comes.
    for (int i = 0; i < 120 && scene() == "MissionSelection"; ++i) {
        frames(1);
        // The scene can change inside frames(1), and then neither the screen component nor the
        // percent text is there to read.
        if (scene() == "MissionSelection" && screen().load())
            shownPercents.push_back(text("Canvas/LoadingPanel/Percent"));
    }
    EXPECT_EQ(scene(), "Store");
    ASSERT_FALSE(shownPercents.empty());
    EXPECT_EQ(shownPercents.back(), "100%");
    for (auto& p : shownPercents) EXPECT_EQ(p.find('.'), std::string::npos) << p;
}

TEST_F(Selection, PlayShowsTheLoadingScreenOnce) {
    open();
    press("play");
    EXPECT_TRUE(shown("Canvas/LoadingPanel"));
    EXPECT_TRUE(shown("Canvas/LoadingCover"));
    EXPECT_FALSE(shown("Canvas/BriefingPanel"));
    EXPECT_FALSE(shown("Canvas/Header"));
    // press() also requires the button to be drawn, so play is still there under the loading
    // screen and the guard against a second start lies in the press handling.
    press("play");  // a second press before the load starts no second one
    seconds(1.9);
    // The wait goes past the 1.5 s ad delay, so a second start would have added a second ad here.
    EXPECT_EQ(interstitials.size(), 1u);
    load("Store");  // leave before the mission itself loads
}

TEST_F(Selection, AMissionMissingFromTheBuildReturnsToBrowsing) {
    open();
    screen().LoadLevel("Level404");
    // Passes the load's start at 2.0 s. The failure logs one error, leaves no load behind and
    // brings the briefing and play button back, so the player can choose again.
    seconds(2.2);
    EXPECT_EQ(sink->errors().size(), 1u);
    EXPECT_FALSE(screen().load());
    EXPECT_TRUE(shown("Canvas/BriefingPanel"));
    EXPECT_TRUE(gui("play"));
}

TEST_F(Selection, BackLeadsToTheStoreButNotWhileLoading) {
    open();
    screen().LoadLevel("Store");
    seconds(2.05);
    // Just past the load's start at 2.0 s. It has to be an ASSERT because the next line
    // dereferences load().
    ASSERT_TRUE(screen().load());
    screen().load()->allowSceneActivation = false;  // hold the load to try the key
    input.pressKey("escape");
    frames(1);
    input.releaseKey("escape");
    frames(1);
    EXPECT_EQ(scene(), "MissionSelection");
    EXPECT_FALSE(gui("back"));

    load("MissionSelection");
    frames(2);
    press("back");
    EXPECT_EQ(scene(), "Store");
}

}  // namespace
}  // namespace frontend::test

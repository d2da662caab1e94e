// Level progression and the preferences wrapper: the stored encodings, unlocking per mode,
// choosing a level, and what completing, restarting and going next do.
#include "game/ProfileKeys.h"
#include "tests/screens/ScreensFixture.h"

namespace Qor::test {
namespace {

using P = PrefsManager;

// --- The wrapper's encodings ---------------------------------------------------------------

struct SwitchCase {
    // The key is spelled out here and not taken from a shared constant, so renaming a stored key,
    // which would lose players' settings, fails the test.
    const char* key;
    bool (*read)(const platform::Prefs&);
    void (*save)(platform::Prefs&, bool);
};

class Switches : public ::testing::TestWithParam<SwitchCase> {};

// Walks one switch through absent, on, off and a foreign value, looking at both the wrapper's
// answer and the raw entry beneath it.
TEST_P(Switches, AreTheIntegersOneAndZeroAndOnlyOneIsOn) {
    const auto& c = GetParam();
    auto prefs = platform::Prefs::inMemory();
    EXPECT_FALSE(c.read(*prefs)) << "absent reads as off";
    c.save(*prefs, true);
    EXPECT_EQ(prefs->typeOf(c.key), platform::Prefs::Type::Int);
    EXPECT_EQ(prefs->getInt(c.key), 1);
    EXPECT_TRUE(c.read(*prefs));
    c.save(*prefs, false);
    EXPECT_EQ(prefs->getInt(c.key), 0);
    EXPECT_FALSE(c.read(*prefs));
    // A plain test for non-zero would take 2 as on; the reader must compare with 1.
    prefs->setInt(c.key, 2);
    EXPECT_FALSE(c.read(*prefs)) << "only exactly 1 is on";
}

INSTANTIATE_TEST_SUITE_P(PrefsManager, Switches,
                         ::testing::Values(SwitchCase{"privacyAccepted", &P::isPrivacyAccepted,
                                                      &P::savePrivacyAccepted},
                                           SwitchCase{"soundOn", &P::isSoundOn, &P::saveSoundOn},
                                           SwitchCase{"musicOn", &P::isMusicOn, &P::saveMusicOn}));

// The key is a fixed prefix followed by the mode number, so mode 12 gives
// "highestUnlockedLevel12". Mode 1 still reads 0 while modes 0 and 12 hold values, so modes that
// share digits stay apart.
TEST(PrefsManager, LevelKeysCarryTheModeAndCashIsAFloat) {
    auto prefs = platform::Prefs::inMemory();
    EXPECT_EQ(P::GetHighestUnlockedLevelOfCurrentMode(*prefs, 0), 0);
    P::saveHighestUnlockedLevelOfCurrentMode(*prefs, 0, 3);
    P::saveHighestUnlockedLevelOfCurrentMode(*prefs, 12, 7);
    P::saveCurrentSelectedLevelOfCurrentMode(*prefs, 1, 5);
    P::saveCurrentControlType(*prefs, 2);
    EXPECT_EQ(prefs->getInt("highestUnlockedLevel0"), 3);
    EXPECT_EQ(prefs->getInt("highestUnlockedLevel12"), 7);
    EXPECT_EQ(prefs->getInt("currentSelectedLevel1"), 5);
    EXPECT_EQ(prefs->getInt("currentControlType"), 2);
    EXPECT_EQ(P::GetHighestUnlockedLevelOfCurrentMode(*prefs, 12), 7);
    EXPECT_EQ(P::GetHighestUnlockedLevelOfCurrentMode(*prefs, 1), 0);
    EXPECT_EQ(P::getCurrentSelectedLevelOfCurrentMode(*prefs, 1), 5);
    EXPECT_EQ(P::getCurrentControlType(*prefs), 2);

    EXPECT_FLOAT_EQ(P::getCashValue(*prefs), 0);
    // Adds to what is stored, with an absent entry counting as 0: 0 + 1000, then 1000 + 250.5 =
    // 1250.5. The type is checked after a whole amount, which must still be stored as a float.
    P::addCash(*prefs, 1000);
    EXPECT_EQ(prefs->typeOf("cash"), platform::Prefs::Type::Float);
    EXPECT_FLOAT_EQ(prefs->getFloat("cash"), 1000);
    P::addCash(*prefs, 250.5f);
    EXPECT_FLOAT_EQ(P::getCashValue(*prefs), 1250.5f);
}

// --- Level selection --------------------------------------------------------------------------

struct LevelsWorld : ScreensWorld {
    // Builds a level list that has not run yet. The buttons start closed and their labels hold
    // "?", so every open button and every number seen later is the manager's work. The caller
    // stores the profile first, then activates the object and runs a frame.
    LevelSelectionManager& makeLevels(int mode, int buttons = 10) {
        auto& o = world.createObject("Levels" + std::to_string(mode));
        o.setActive(false);  // its first frame comes once the test has set the profile
        auto& m = o.addComponent<LevelSelectionManager>();
        m.currentMode = mode;
        for (int i = 0; i < buttons; ++i) {
            auto& b = world.createObject("Level" + std::to_string(i), &o);
            // The label must stay the button's first child, since the unlocking test reads the
            // text through children().front().
            world.createObject("Label", &b).addComponent<platform::Text>().text = "?";
            auto& button = b.addComponent<platform::Button>();
            button.interactable = false;
            m.levelSelectionButtons.push_back(&button);
        }
        return m;
    }
    static int openCount(const LevelSelectionManager& m) {
        int n = 0;
        // Adds the bool as 0 or 1. Every entry is dereferenced, so the list may hold no empty
        // reference.
        for (auto& b : m.levelSelectionButtons) n += b->interactable;
        return n;
    }
};

// The expected number of open levels is the stored highest index plus one, limited to the ten
// buttons; outOfRange marks a stored value that runs past them.
struct UnlockCase {
    const char* name;
    int stored0, stored1;  // -1: absent
    int mode;
    int open;
    bool outOfRange;
};

class Unlocking : public LevelsWorld, public ::testing::WithParamInterface<UnlockCase> {};

TEST_P(Unlocking, OpensLevelsUpToTheModesHighest) {
    const auto& c = GetParam();
    // A negative value leaves the key unwritten, which is not the same case as storing 0. Both
    // keys must be in place before the object is activated, because the buttons are opened on its
    // first frame.
    if (c.stored0 >= 0) prefs->setInt("highestUnlockedLevel0", c.stored0);
    if (c.stored1 >= 0) prefs->setInt("highestUnlockedLevel1", c.stored1);
    auto& m = makeLevels(c.mode);
    m.gameObject().setActive(true);
    frames(1);
    // The count and the loop below belong together: with exactly c.open buttons open and the first
    // c.open among them, no later level can be open.
    EXPECT_EQ(openCount(m), c.open);
    for (int i = 0; i < c.open; ++i) EXPECT_TRUE(m.levelSelectionButtons[i]->interactable) << i;
    for (int i = 0; i < 10; ++i)
        EXPECT_EQ(m.levelSelectionButtons[i]
                      ->gameObject()
                      .children()
                      .front()
                      ->getComponent<platform::Text>()
                      ->text,
                  std::to_string(i + 1));
    for (int i = 0; i < c.open; ++i) EXPECT_TRUE(sink->contains("i = " + std::to_string(i)));
    size_t exceptions = 0;
    // rfind with position 0 matches only at the start of the line, so this counts lines that begin
    // with the prefix. Running past the last button is reported once at info level and not as an
    // error.
    for (auto& l : sink->infos()) exceptions += l.rfind("exception: ", 0) == 0;
    EXPECT_EQ(exceptions, c.outOfRange ? 1u : 0u);
    EXPECT_TRUE(sink->errors().empty());
}

// A stored 2 opens levels 0, 1 and 2, hence 3. A stored 99 opens all ten buttons and then runs
// past the list, which gives the one exception line. In the third row mode 1 has no key of its
// own, so the 2 stored for mode 0 leaves it with just the first level.
INSTANTIATE_TEST_SUITE_P(LevelSelection, Unlocking,
                         ::testing::ValuesIn(std::vector<UnlockCase>{
                             {"NothingStored", -1, -1, 0, 1, false},
                             {"ModeZeroAtTwo", 2, -1, 0, 3, false},
                             {"TheOtherModesKeyDoesNotCount", 2, -1, 1, 1, false},
                             {"ModeOneAtFour", 2, 4, 1, 5, false},
                             {"LastLevel", 9, -1, 0, 10, false},
                             {"PastTheLastButton", 99, -1, 0, 10, true},
                         }),
                         [](const auto& info) { return std::string(info.param.name); });

using Levels = LevelsWorld;

TEST_F(Levels, ChoosingALevelLoadsGamePlayAfterAShortLoadingRun) {
    // The loading screen is set to 4 s on purpose: the scene is expected after about 1.5 s, so
    // choosing a level must not wait for the full loading time.
    auto& manager = makeManager(4.0f);
    auto& m = makeLevels(1);
    m.gameObject().setActive(true);
    frames(1);
    // The text is the one-based number on the button, while the statics hold the zero-based index,
    // so "3" becomes level 2. The total is the number of buttons in the list.
    m.setCurrentLevel("3");
    EXPECT_EQ(LevelSelectionManager::_CurrentMode, 1);
    EXPECT_EQ(LevelSelectionManager::_CurrentLevel, 2);
    EXPECT_EQ(LevelSelectionManager::_TotalLevels, 10);
    EXPECT_TRUE(sink->contains("Select Mode"));
    EXPECT_TRUE(sink->contains("_CurrentMode: 1"));
    EXPECT_TRUE(manager.loading->activeSelf());
    const double took = secondsUntil([&] { return world.activeSceneName() == "GamePlay"; });
    EXPECT_NEAR(took, 1.5, 0.05);
}

TEST_F(Levels, ATextThatIsNoLevelNumberDoesNothing) {
    auto& manager = makeManager();
    auto& m = makeLevels(0);
    m.gameObject().setActive(true);
    // A value that none of the texts could produce, so any write to the static shows up.
    LevelSelectionManager::_CurrentLevel = 4;
    // Besides plain letters, the list has a number with a trailing letter, one with a leading
    // space and one too large for a 32-bit int. A lenient parser would accept some of these.
    for (const char* bad : {"", "abc", "3x", " 3", "99999999999"}) {
        sink->clear();
        m.setCurrentLevel(bad);
        EXPECT_EQ(sink->errors().size(), 1u) << "'" << bad << "'";
        EXPECT_FALSE(manager.loading->activeSelf()) << bad;
        EXPECT_EQ(LevelSelectionManager::_CurrentLevel, 4) << bad;
    }
    // Longer than the 1.5 s a valid choice takes, so a scene load that was started by mistake
    // would have happened by now.
    seconds(2);
    EXPECT_EQ(world.activeSceneName(), "");
}

TEST_F(Levels, WithoutAMenuManagerGamePlayLoadsAtOnce) {
    auto& m = makeLevels(0);
    m.gameObject().setActive(true);
    m.setCurrentLevel("1");
    frames(1);
    EXPECT_EQ(world.activeSceneName(), "GamePlay");
    EXPECT_EQ(sink->count("No menu manager: loading GamePlay directly"), 1u);
}

// --- The gameplay manager --------------------------------------------------------------------

struct GameWorld : ScreensWorld {
    // Made again with each manager: a scene change takes them with it.
    platform::GameObject *play = nullptr, *pause = nullptr, *complete = nullptr, *failed = nullptr;
    platform::Text* number = nullptr;
    // Panels start inactive, so one that is found active was switched on by the manager.
    platform::GameObject* panel(const char* name) {
        auto& p = world.createObject(name);
        p.setActive(false);
        return &p;
    }
    // Builds the panels, the number text and a manager wired to them. After a scene change the
    // earlier pointers and the returned reference are no longer valid, so the test must call this
    // again before using them.
    GameManager& make() {
        play = panel("Play"), pause = panel("Pause"), complete = panel("Complete"),
        failed = panel("Failed");
        number = &world.createObject("Number").addComponent<platform::Text>();
        auto& g = world.createObject("GameManager").addComponent<GameManager>();
        g.gamePlayPanel = play;
        g.pausePanel = pause;
        g.completePanel = complete;
        g.failedPanel = failed;
        g.levelNumber = number;
        return g;
    }
    // Stands in for the level selection, which normally leaves these statics for the gameplay
    // scene. The level is zero-based: level 4 is shown to the player as "5".
    void atLevel(int mode, int level, int total) {
        LevelSelectionManager::_CurrentMode = mode;
        LevelSelectionManager::_CurrentLevel = level;
        LevelSelectionManager::_TotalLevels = total;
    }
};

using Game = GameWorld;

TEST_F(Game, ShowsTheLevelAndItsPanels) {
    atLevel(0, 4, 10);
    auto& g = make();
    frames(1);
    EXPECT_EQ(number->text, "5");
    EXPECT_TRUE(play->activeSelf());
    g.pauseMethod();
    EXPECT_TRUE(pause->activeSelf());
    EXPECT_FLOAT_EQ(world.time().timeScale, 1) << "pausing shows the panel only";
    g.resume();
    EXPECT_FALSE(pause->activeSelf());
    g.failedMethod();
    EXPECT_TRUE(failed->activeSelf());
}

TEST_F(Game, CompletingPaysAndUnlocksOncePerScene) {
    atLevel(1, 0, 10);
    auto& g = make();
    frames(1);
    g.completeMethod();
    // The second call must change nothing: cash stays at 1000 and the unlock at 0 + 1 = 1.
    g.completeMethod();  // a double tap
    EXPECT_TRUE(complete->activeSelf());
    EXPECT_FLOAT_EQ(prefs->getFloat("cash"), 1000);
    EXPECT_FLOAT_EQ(MenuManager::cash, 1000);
    EXPECT_EQ(prefs->getInt("highestUnlockedLevel1"), 1);
    EXPECT_FALSE(prefs->hasKey("highestUnlockedLevel0"));

    // The same level played again in a new scene pays again; the unlock stays.
    g.restart();
    frames(2);
    auto& again = make();
    frames(1);
    // The payment guard lives with the manager and not in the profile, so a new manager pays
    // again: 1000 + 1000. The level is still 0, so the unlock is again 1 and does not grow.
    again.completeMethod();
    EXPECT_FLOAT_EQ(prefs->getFloat("cash"), 2000);
    EXPECT_EQ(prefs->getInt("highestUnlockedLevel1"), 1);
}

struct CompletionCase {
    const char* name;
    int level, total, stored;  // stored -1: absent
    int expected;
    bool logged;
};

class Completion : public GameWorld, public ::testing::WithParamInterface<CompletionCase> {};

// Completing opens level + 1 only if that is above the stored highest and still below the total.
// Otherwise the stored value stays and a line with the old value and the total is logged.
TEST_P(Completion, OpensTheNextLevelWithoutLoweringOrPassingTheLast) {
    const auto& c = GetParam();
    atLevel(0, c.level, c.total);
    if (c.stored >= 0) prefs->setInt("highestUnlockedLevel0", c.stored);
    make().completeMethod();
    EXPECT_EQ(P::GetHighestUnlockedLevelOfCurrentMode(*prefs, 0), c.expected);
    // Must match the logged text to the letter, including its spelling and the missing space
    // before "Total Levels". An absent entry is printed as 0.
    const std::string line =
        "Heighest Unlocked Level of Mode 0: " + std::to_string(c.stored < 0 ? 0 : c.stored) +
        "Total Levels: " + std::to_string(c.total);
    EXPECT_EQ(sink->count(line), c.logged ? 1u : 0u) << line;
}

// AtTheFront: 2 + 1 = 3 is above the stored 2, so 3 is saved. ReplayingAnEarlierLevel: 1 + 1 = 2
// is below the stored 3, so 3 stays. LastLevel: 9 + 1 = 10 is no index in a list of ten, so 9
// stays. With a total of 0 nothing can be opened.
INSTANTIATE_TEST_SUITE_P(Game, Completion,
                         ::testing::ValuesIn(std::vector<CompletionCase>{
                             {"FirstLevel", 0, 10, -1, 1, false},
                             {"AtTheFront", 2, 10, 2, 3, false},
                             {"ReplayingAnEarlierLevel", 1, 10, 3, 3, true},
                             {"LastLevel", 9, 10, 9, 9, true},
                             {"NoLevelList", 0, 0, -1, 0, true},
                         }),
                         [](const auto& info) { return std::string(info.param.name); });

TEST_F(Game, RestartNextAndMenuLoadTheirScenes) {
    struct Case {
        int level;
        void (GameManager::*op)();
        const char* scene;
        int levelAfter;
    };
    for (const Case& c :
         {Case{3, &GameManager::restart, "GamePlay", 3}, Case{3, &GameManager::next, "GamePlay", 4},
          Case{9, &GameManager::next, "GamePlay", 9},  // the last level replays
          Case{3, &GameManager::menu, "menu", 3}}) {
        atLevel(0, c.level, 10);
        // Each pass starts in a scene that none of the cases expects, so a "GamePlay" left by the
        // pass before cannot satisfy the check. It also clears that pass's objects.
        world.loadSceneNow("MainMenu_New");
        auto& g = make();
        (g.*c.op)();
        frames(1);
        EXPECT_EQ(world.activeSceneName(), c.scene);
        EXPECT_EQ(LevelSelectionManager::_CurrentLevel, c.levelAfter);
    }
    // The fixture starts this static at MainMenu, so the value must have been set by the
    // operations above.
    EXPECT_EQ(FullScreen::_initialFullScreen, FullScreenName::ModeSelection)
        << "the menu reopens on mode selection";
}

}  // namespace
}  // namespace Qor::test

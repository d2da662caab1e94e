// The mission controller: the referee, pause, the kit button, the outcome and its rewards,
// leaving the mission, and the mission flags across missions.
#include <algorithm>
#include <cmath>
#include <ostream>

#include "MissionFixture.h"
#include "combat/RandomDeathAnims.h"
#include "frontend/SelectionLevel.h"

namespace mission::test {
namespace {

using GameControllerTest = MissionFixture;

// The cast turns the library's wider count type into the int that the checks compare with.
int count(const std::vector<std::string>& v, const std::string& s) {
    return static_cast<int>(std::count(v.begin(), v.end(), s));
}

TEST_F(GameControllerTest, LastEnemyGoneWinsTwoSecondsLaterAndPaysOnce) {
    frontend::SelectionLevel::imageCount = 3;
    layout.enemies = 4;
    load("Level3");
    frames(1);
    EXPECT_EQ(text(gc().enemyCounterGO), "4");
    EXPECT_EQ(text(gc().bulletsCounterGO), "25");
    EXPECT_EQ(count(events, "level_3_started"), 1);

    for (int i = 0; i < 3; ++i) killEnemy();
    frames(1);
    EXPECT_TRUE(GameController::FireActionCameraBullet)
        << "one enemy left: the bullet camera follows";
    killEnemy();
    frames(1);
    EXPECT_FALSE(gc().healthHandlerGO->activeSelf()) << "no more hits once no enemy is left";
    seconds(1.9);
    EXPECT_FALSE(GameController::isMissionComplete);
    seconds(0.2);
    EXPECT_TRUE(GameController::isMissionComplete);
    frames(1);
    EXPECT_TRUE(active(gc().MissionCompleteMenu));
    EXPECT_TRUE(active(gc().DialogueCanvas));
    EXPECT_FALSE(active(gc().GamePlayCanvas));
    EXPECT_FALSE(gc().controlsScript->enabled());

    seconds(10);  // the success screen stands
    EXPECT_EQ(prefs->getInt("TotalCash"), 1000 + 4 * 30 + 300);
    EXPECT_EQ(text(gc().MC_totalCoinsText), " 1420");
    EXPECT_EQ(text(gc().MC_enemyKilledText), " 4");
    EXPECT_EQ(text(gc().MC_scoreText), " 200");
    EXPECT_EQ(text(gc().MC_rewardedCoinsText), " 120");
    EXPECT_EQ(text(gc().MC_bonusCoinsText), " 300");
    EXPECT_EQ(prefs->getString("level3Clear"), "true");
    EXPECT_EQ(sink->count("complete ads"), 1u);
    EXPECT_EQ(count(events, "level_3_completed"), 1) << "one event per outcome";
    EXPECT_TRUE(active(gc().MC_lightsEffects));
    EXPECT_TRUE(find("MissionCompleteSound")->getComponent<platform::AudioSource>()->enabled());
    EXPECT_FALSE(find("Ambient")->getComponent<platform::AudioSource>()->enabled());
    // Re-requested every frame of the screen, yet only a copy or two is ever pending.
    EXPECT_LE(world.scheduledCount(), 4u);
    EXPECT_EQ(errorLines(), 0u);
}

// The last man's corpse counts him 4 s after the death, later than the 2 s success: the
// result waits for that count, so the reward pays for him.
TEST_F(GameControllerTest, TheWinWaitsForTheLastCorpseToCountItsKill) {
    layout.enemies = 2;
    load("Level3");
    frames(1);
    killEnemy();
    frames(1);
    auto enemies = world.findAllWithTag("EnemyRoot");
    ASSERT_EQ(enemies.size(), 1u);
    world.destroy(*enemies.front());
    world.createObject("Corpse").addComponent<combat::RandomDeathAnims>();
    seconds(2.5);
    EXPECT_FALSE(GameController::isMissionComplete) << "his kill is not counted yet";
    seconds(4);
    EXPECT_TRUE(GameController::isMissionComplete);
    seconds(1);
    EXPECT_EQ(gc().enemyKilled, 2);
    EXPECT_EQ(prefs->getInt("TotalCash"), 1000 + 2 * 30 + 300);
    EXPECT_EQ(errorLines(), 0u);
}

TEST_F(GameControllerTest, HealthOutFailsWithTheFailureSequenceAtItsTimes) {
    frontend::SelectionLevel::imageCount = 5;
    layout.enemies = 7;
    load("Level5");
    frames(1);
    for (int i = 0; i < 4; ++i) killEnemy();
    FPSInputController::firstFire = true;
    frames(1);
    setHealth(0.004f);  // below one percent counts as dead
    frames(1);
    EXPECT_TRUE(GameController::isGameOver);
    EXPECT_EQ(GameController::PlayerHealth, 0);
    EXPECT_FALSE(FPSInputController::firstFire);
    EXPECT_FALSE(gc().allGuns[7]->activeSelf());
    EXPECT_TRUE(gc().allGuns[5]->activeSelf());
    frames(1);
    EXPECT_EQ(find("LowHealthSound"), nullptr);

    seconds(0.2);
    EXPECT_FALSE(active(gc().deathCamera));
    seconds(0.2);  // 0.35 s after the loss
    EXPECT_TRUE(active(gc().deathCamera));
    EXPECT_TRUE(active(gc().Mfailed_spray));
    EXPECT_FALSE(find("M24_Gun"));
    seconds(3.3);  // about 3.7 s after the loss
    EXPECT_FALSE(active(gc().MissionFailedMenu));
    EXPECT_EQ(prefs->getInt("TotalCash"), 1000);
    seconds(0.3);  // past 3.85 s
    EXPECT_TRUE(active(gc().MissionFailedMenu));
    EXPECT_TRUE(active(gc().DialogueCanvas));
    EXPECT_EQ(text(gc().Mfailed_enemyKilledText), " 4/7");
    EXPECT_EQ(text(gc().Mfailed_scoreText), " 200");
    EXPECT_EQ(text(gc().Mfailed_rewardedCoinsText), " 120");

    seconds(10);
    EXPECT_EQ(prefs->getInt("TotalCash"), 1120) << "kills x 30, once";
    EXPECT_EQ(text(gc().Mfailed_totalCoinsText), " 1120");
    EXPECT_EQ(sink->count("failed ads"), 1u);
    EXPECT_EQ(count(events, "level_5_failed"), 1);
    EXPECT_FALSE(prefs->hasKey("level5Clear"));
    EXPECT_FALSE(gc().isDeathAds);
    EXPECT_LE(world.scheduledCount(), 4u);
    EXPECT_EQ(errorLines(), 0u);
}

// An outcome is final: the first flag stands and its screen runs, whatever tries to set the
// other one later (a target escaping after the win, the health running out after it, the
// last enemy dying after the loss). With both flags set no screen would ever run.
TEST_F(GameControllerTest, AnOutcomeIsFinal) {
    struct Case {
        bool wonFirst;
        bool healthOutLater;  // else the other setter is called directly
    };
    for (Case c : {Case{true, false}, Case{true, true}, Case{false, false}}) {
        layout.enemies = 2;
        load("Level3");
        frames(1);
        if (c.wonFirst)
            EXPECT_TRUE(GameController::setMissionComplete());
        else
            EXPECT_TRUE(GameController::setGameOver());
        frames(1);
        if (c.healthOutLater)
            setHealth(0);
        else if (c.wonFirst)
            EXPECT_FALSE(GameController::setGameOver());
        else
            EXPECT_FALSE(GameController::setMissionComplete());
        killAll();  // the last enemy gone after a loss changes nothing
        seconds(5);
        EXPECT_EQ(GameController::isMissionComplete, c.wonFirst);
        EXPECT_EQ(GameController::isGameOver, !c.wonFirst);
        EXPECT_EQ(active(gc().MissionCompleteMenu), c.wonFirst);
        EXPECT_EQ(active(gc().MissionFailedMenu), !c.wonFirst);
    }
}

TEST_F(GameControllerTest, AnEscapedTargetShowsTheHelicopterCameraWhenThereIsOne) {
    for (bool heli : {true, false}) {
        // The layout shapes the scene, so it is set before each load.
        layout.heliCamera = heli;
        load("Level4");
        frames(1);
        // The escape is staged by raising the two static flags directly. This comes after the load
        // and a first frame because a new mission starts with its outcome flags lowered.
        GameController::isGameOver = true;
        GameController::isMissionFailedUnKilled = true;
        // Half a second is past the 0.35 s at which an ordinary loss shows the death camera, so
        // finding it off here means it was passed over, not just late.
        seconds(0.5);
        EXPECT_FALSE(active(gc().deathCamera)) << heli;
        if (heli) {
            EXPECT_TRUE(active(gc().heliShowingCamera));
        }
        EXPECT_EQ(errorLines(), 0u);
    }
}

TEST_F(GameControllerTest, PauseFreezesScheduledOperationsAndBackKeyResumes) {
    load("Level2");
    frames(1);
    // One frame down and one frame up make a single press, hence a single toggle.
    input.pressKey("escape");
    frames(1);
    input.releaseKey("escape");
    frames(1);
    ASSERT_TRUE(GameController::isPause);
    EXPECT_EQ(world.time().timeScale, 0.0f);
    EXPECT_TRUE(active(gc().PauseMenu));
    EXPECT_FALSE(active(gc().GamePlayCanvas));
    EXPECT_FALSE(gc().controlsScript->enabled());
    EXPECT_TRUE(audio->paused());

    // The enemies go while the game is paused, so the two-second wait before the win has to run on
    // game time, which stands still.
    killAll();
    seconds(5);  // game time stands still: the 2 s wait does not run out
    EXPECT_FALSE(GameController::isMissionComplete);
    // One request for the whole pause, however many frames it lasts.
    EXPECT_EQ(sink->count("pause ads"), 1u);

    gc().PauseToggle();  // the resume button
    EXPECT_EQ(world.time().timeScale, 1.0f);
    EXPECT_FALSE(audio->paused());
    EXPECT_TRUE(gc().controlsScript->enabled());
    // The whole wait is still to come after resuming: not won after 1.9 s, won after 2.2 s.
    seconds(1.9);
    EXPECT_FALSE(GameController::isMissionComplete);
    seconds(0.3);
    EXPECT_TRUE(GameController::isMissionComplete);

    // Back on the result screen does nothing.
    input.pressKey("escape");
    frames(1);
    input.releaseKey("escape");
    frames(2);
    EXPECT_FALSE(GameController::isPause);
}

// A pause and resume leaves the result menus off, so a later win still asks for its ad.
TEST_F(GameControllerTest, AWinAfterAPauseStillAsksForTheCompletionAd) {
    load("Level2");
    frames(1);
    gc().PauseToggle();
    gc().PauseToggle();
    EXPECT_FALSE(active(gc().MissionCompleteMenu));
    EXPECT_FALSE(active(gc().MissionFailedMenu));
    killAll();
    seconds(3);
    ASSERT_TRUE(GameController::isMissionComplete);
    EXPECT_TRUE(active(gc().MissionCompleteMenu));
    EXPECT_EQ(sink->count("complete ads"), 1u);
}

// Desktop play: the pointer is held for aiming only while the mission is being played, and
// a switch to another window pauses it, without the pause button's ad.
TEST_F(GameControllerTest, ThePointerIsHeldOnlyInPlayAndLosingFocusPausesWithoutAnAd) {
    platform::Screen screen;
    world.setService(&screen);
    load("Level2");
    frames(2);
    EXPECT_TRUE(input.pointerHeld()) << "held while the mission is played";

    screen.hasFocus = false;
    frames(2);
    ASSERT_TRUE(GameController::isPause);
    EXPECT_EQ(world.time().timeScale, 0.0f);
    EXPECT_TRUE(active(gc().PauseMenu));
    EXPECT_FALSE(input.pointerHeld()) << "given back for the pause menu";
    screen.hasFocus = true;
    seconds(1);
    EXPECT_TRUE(GameController::isPause) << "coming back leaves the pause to the player";
    EXPECT_EQ(sink->count("pause ads"), 0u);

    input.pressKey("escape");
    frames(1);
    input.releaseKey("escape");
    frames(3);
    EXPECT_FALSE(GameController::isPause);
    EXPECT_TRUE(input.pointerHeld());
    gc().PauseToggle();  // the pause button
    EXPECT_EQ(sink->count("pause ads"), 1u) << "the player's own pause has its ad";
    gc().PauseToggle();

    killAll();
    seconds(2.5);
    ASSERT_TRUE(GameController::isMissionComplete);
    EXPECT_FALSE(input.pointerHeld()) << "given back for the result menu";
    screen.hasFocus = false;
    frames(2);
    EXPECT_FALSE(GameController::isPause) << "a finished mission does not pause";
}

TEST_F(GameControllerTest, TheHKeyTakesAHealthKitInPlayOnly) {
    load("Level1");
    frames(1);
    setHealth(0.5f);
    input.pressKey("h");
    frames(1);
    input.releaseKey("h");
    frames(1);
    EXPECT_NEAR(health(), 0.666f, 1e-5);
    EXPECT_EQ(prefs->getInt("TotalHealthKits"), 2);
    gc().PauseToggle();
    input.pressKey("h");
    frames(1);
    input.releaseKey("h");
    frames(1);
    EXPECT_EQ(prefs->getInt("TotalHealthKits"), 2) << "not from the pause menu";
}

TEST_F(GameControllerTest, KitButton) {
    struct Case {
        int kits;
        float health;
        float healthAfter;
        int kitsAfter;
        bool buttonShown;
    };
    for (const Case& c : {Case{0, 0.5f, 0.5f, 0, false}, Case{3, 0.5f, 0.666f, 2, true},
                          Case{3, 0.86f, 0.86f, 3, true}, Case{3, 0.85f, 1.016f, 2, true},
                          Case{1, 0.2f, 0.366f, 0, true}}) {
        SCOPED_TRACE("kits " + std::to_string(c.kits) + " health " + std::to_string(c.health));
        prefs->setInt("TotalHealthKits", c.kits);
        load("Level1");
        frames(1);
        EXPECT_EQ(active(gc().healthIncreaserBtn), c.buttonShown);
        EXPECT_EQ(text(gc().noOfKits), std::to_string(c.kits));
        setHealth(c.health);
        game::setAnimatorEnabled(gc().healthIncreaserBtn, true);
        gc().IncreaseHealthBtn();
        EXPECT_NEAR(health(), c.healthAfter, 1e-5);
        EXPECT_EQ(prefs->getInt("TotalHealthKits"), c.kitsAfter);
        const bool used = c.kitsAfter != c.kits;
        if (used) {
            EXPECT_EQ(text(gc().noOfKits), std::to_string(c.kitsAfter));
        }
        // The hint stops once health is past half or the last kit is gone.
        const bool hintStops = used && (c.healthAfter > 0.5f || c.kitsAfter == 0);
        EXPECT_EQ(gc().healthIncreaserBtn->getComponent<platform::Animator>()->enabled(),
                  !hintStops);
    }
    EXPECT_EQ(sink->count("increase health invoked"), 5u);
}

TEST_F(GameControllerTest, NextMissionMakesExactlyOneSwitchAndTheLastMissionLeadsToSelection) {
    struct Case {
        const char* from;
        const char* to;
    };
    for (const Case& c :
         {Case{"Level3", "Level4"}, Case{"Level8", "Level9"}, Case{"Level9", "MissionSelection"}}) {
        SCOPED_TRACE(c.from);
        load(c.from);
        frames(1);
        // Taken before the presses, so that the difference counts the switches they cause.
        const auto loadsBefore = world.sceneLoadCount();
        // The first press decides the target. The later calls ask for the same switch, a replay
        // and the menu; if one got through, the load count would rise by more than one or another
        // scene would end up active.
        gc().NextMission();
        EXPECT_TRUE(active(gc().LoadingCircle));
        gc().NextMission();    // a second press
        gc().ReplayClicked();  // and another button while the load runs
        gc().MenuClicked();
        seconds(1);
        EXPECT_EQ(world.activeSceneName(), c.to);
        EXPECT_EQ(world.sceneLoadCount(), loadsBefore + 1);
        EXPECT_EQ(errorLines(), 0u);
    }
}

TEST_F(GameControllerTest, MenuButtons) {
    load("Level6");
    frames(1);
    // Slowed on purpose, to show that a restart puts the time scale back to 1.
    world.time().timeScale = 0.5f;
    gc().RestartButton();
    frames(1);
    EXPECT_EQ(world.activeSceneName(), "Level6");
    EXPECT_EQ(world.time().timeScale, 1.0f);

    frames(1);
    // Leaves while paused. The listener's pause would otherwise carry over and silence the next
    // scene.
    gc().PauseToggle();
    gc().MenuClicked();
    frames(1);
    EXPECT_EQ(world.activeSceneName(), "MissionSelection");
    EXPECT_FALSE(audio->paused()) << "leaving from the pause menu un-pauses the listener";

    load("Level6");
    frames(1);
    // This switch is checked after one frame, whereas the call to load the store is given a full
    // second.
    gc().NextButton();
    frames(1);
    EXPECT_EQ(world.activeSceneName(), "Level7");

    gc().LoadALevel("Store");
    seconds(1);
    EXPECT_EQ(world.activeSceneName(), "Store");
}

TEST_F(GameControllerTest, SkippingWithARewardClearsWithoutCoins) {
    load("Level2");
    frames(1);
    gc().skipLevel();  // no orchestrator in this run: dropped
    frames(1);
    EXPECT_EQ(world.activeSceneName(), "Level2");
    // The reward callback.
    GameController::Instance->saveCompletedLevel();
    // The clear is saved before the switch, while the mission's controller is still in place.
    GameController::Instance->NextMission();
    seconds(1);
    EXPECT_EQ(prefs->getString("level2Clear"), "true");
    // Neither kill pay nor the bonus is added for a skipped mission.
    EXPECT_EQ(prefs->getInt("TotalCash"), 1000);
    EXPECT_EQ(world.activeSceneName(), "Level3");
}

TEST_F(GameControllerTest, CoinsStopAtTheLargestCountInsteadOfWrapping) {
    prefs->setInt(game::ProfileKeys::TotalCash, 2147483600);
    load("Level1");
    frames(1);
    killAll();
    seconds(3);
    ASSERT_TRUE(active(gc().MissionCompleteMenu));
    EXPECT_EQ(prefs->getInt("TotalCash"), 2147483647);
    EXPECT_EQ(text(gc().MC_totalCoinsText), " 2147483647");
}

TEST_F(GameControllerTest, MissingOptionalObjectsAreSkipped) {
    // Both switches are set before the load, so the mission starts without these objects rather
    // than losing them later.
    layout.optionalObjects = false;
    layout.heliCamera = false;
    load("Level1");
    frames(1);
    killAll();
    seconds(3);
    EXPECT_TRUE(active(gc().MissionCompleteMenu));

    load("Level1");
    frames(1);
    // These two go while the mission runs. The failure sequence wants the camera at 0.35 s and the
    // menu at 3.85 s, so the five seconds below carry it past both gaps.
    world.destroy(*gc().MissionFailedMenu);
    world.destroy(*gc().deathCamera);
    frames(1);
    setHealth(0);
    seconds(5);
    EXPECT_TRUE(GameController::isGameOver);
    // The won mission pays 3 x 30 + 300, so the balance stays at 1390 through the loss that
    // follows.
    EXPECT_EQ(prefs->getInt("TotalCash"), 1000 + 3 * 30 + 300)
        << "the won mission only: no kills in the lost one";
    EXPECT_EQ(errorLines(), 0u);
}

TEST_F(GameControllerTest, BulletCameraRuleAndTheLevel1FirstKillFlag) {
    layout.enemies = 3;
    // Lowered first, because while it is raised the camera is on whatever the number of enemies,
    // which would hide the rule tested here.
    GameController::firstLevelActionCameraFirstEnemy = false;
    load("Level2");
    frames(1);
    EXPECT_FALSE(GameController::FireActionCameraBullet);
    killEnemy();
    frames(1);
    EXPECT_FALSE(GameController::FireActionCameraBullet) << "two left";
    killEnemy();
    frames(1);
    EXPECT_TRUE(GameController::FireActionCameraBullet) << "one left";

    // Level1 left before its first kill: the next mission's first hit gets the camera too.
    load("Level1");
    frames(1);
    // All three enemies are still there, so the camera is on because of the level and not because
    // one is left.
    EXPECT_TRUE(GameController::FireActionCameraBullet);
    load("Level4");
    frames(1);
    // The flag survives the change of scene. Level4 also has its three enemies, so the flag alone
    // explains the camera.
    EXPECT_TRUE(GameController::firstLevelActionCameraFirstEnemy);
    EXPECT_TRUE(GameController::FireActionCameraBullet);
}

// What a player sees of one mission, for comparing runs.
struct Transcript {
    bool won = false, lost = false;
    // The change during the mission, not the balance, so runs that start with different amounts
    // can be compared.
    int cash = 0;
    std::string resultKills;
    double menuAt = 0;  // game seconds from the decisive frame to the result menu
    // All fields must match exactly except the time, which may differ by less than 0.025 s, one
    // and a half frames at 60 per second.
    friend bool operator==(const Transcript& a, const Transcript& b) {
        return a.won == b.won && a.lost == b.lost && a.cash == b.cash &&
               a.resultKills == b.resultKills &&
               // To a frame: game time is a running sum of frame times, so a due time may
               // fall either side of a frame boundary later in a run.
               std::abs(a.menuAt - b.menuAt) < 1.5 / 60;
    }
    // The test library finds this function by its name and argument type, and uses it to print
    // both transcripts when a comparison fails.
    friend void PrintTo(const Transcript& t, std::ostream* os) {
        *os << (t.won ? "won" : "") << (t.lost ? "lost" : "") << " cash " << t.cash << " kills '"
            << t.resultKills << "' menu at " << t.menuAt;
    }
};

struct BackToBack : MissionFixture {
    // Plays the scene that is loaded: kills two enemies, then wins or loses.
    Transcript play(bool win) {
        Transcript t;
        frames(1);
        const int cashBefore = prefs->getInt("TotalCash");
        // Two kills come before the outcome in both cases, so a loss pays 60 and a win pays for
        // every enemy plus the bonus.
        killEnemy();
        killEnemy();
        frames(1);
        if (win)
            killAll();
        else
            setHealth(0);
        // Read before the next frame runs, so the measured time starts at the change that decides
        // the mission.
        const double start = world.time().time;
        auto& menu = win ? gc().MissionCompleteMenu : gc().MissionFailedMenu;
        // The limit of 600 frames, ten seconds at 60 per second, keeps a menu that never opens
        // from hanging the test; the time then recorded is far from the expected one.
        for (int i = 0; i < 600 && !active(menu); ++i) frames(1);
        t.menuAt = world.time().time - start;
        // Leaves time for a reward paid twice to show in the cash difference.
        seconds(5);
        t.won = GameController::isMissionComplete;
        t.lost = GameController::isGameOver;
        t.cash = prefs->getInt("TotalCash") - cashBefore;
        t.resultKills = text(win ? gc().MC_enemyKilledText : gc().Mfailed_enemyKilledText);
        return t;
    }
};

TEST_F(BackToBack, TwoMissionsInOneProcessBehaveAsEachAlone) {
    layout.enemies = 4;
    load("Level2");
    const Transcript wonAlone = play(true);
    EXPECT_TRUE(wonAlone.won);
    // 4 x 30 + 300 = 420 coins.
    EXPECT_EQ(wonAlone.cash, 4 * 30 + 300);
    EXPECT_NEAR(wonAlone.menuAt, 2.0, 0.05);

    // A loss, then a win, in the same world: the flags of one do not leak into the next.
    load("Level3");
    const Transcript lostAfterWin = play(false);
    EXPECT_TRUE(lostAfterWin.lost);
    EXPECT_FALSE(lostAfterWin.won);
    EXPECT_EQ(lostAfterWin.cash, 2 * 30);
    EXPECT_EQ(lostAfterWin.resultKills, " 2/4");
    EXPECT_NEAR(lostAfterWin.menuAt, 3.85, 0.05);

    // Moves on through the controller's own operation instead of load(), so the step from a lost
    // mission into the next is tested too.
    gc().NextMission();
    seconds(1);
    ASSERT_EQ(world.activeSceneName(), "Level4");
    const Transcript wonAfterLoss = play(true);
    // This run starts from a balance 480 higher than the first and in another level, yet must give
    // the same transcript.
    EXPECT_EQ(wonAfterLoss, wonAlone);
}

// The same question in the opposite direction: a win beforehand must not alter the course or pay
// of a loss.
TEST_F(BackToBack, LossRunAloneMatchesLossAfterAWin) {
    layout.enemies = 4;
    load("Level3");
    const Transcript alone = play(false);
    EXPECT_EQ(alone.cash, 60);
    EXPECT_NEAR(alone.menuAt, 3.85, 0.05);
    load("Level2");
    play(true);
    load("Level3");
    EXPECT_EQ(play(false), alone);
}

}  // namespace
}  // namespace mission::test

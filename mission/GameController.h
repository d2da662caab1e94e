#pragma once
// The referee of a mission, on the scene object "GameController" of every mission scene.
// Each frame it reads the health bar and counts the objects tagged "EnemyRoot", and from
// that sets the mission flags below; every other mission component polls those flags. It
// also runs pause, the health-kit button, the HUD counters, and (GameControllerOutcome.cpp)
// the result screens, rewards and the buttons that leave the mission.
//
// The statics outlive scenes. The controller's first frame clears the mission flags, so a
// new mission starts clean whatever the last one left (see resetMissionFlags).
#include <memory>
#include <string>
#include <vector>

#include "mission/FPSInputController.h"
#include "platform/core/Component.h"
#include "platform/core/Object.h"

namespace platform {
class AsyncLoad;
class GameObject;
}  // namespace platform

namespace mission {

class GameController : public platform::Component {
    KV_COMPONENT(GameController)
  public:
    // --- Mission flags (statics) -------------------------------------------------------
    // The controller of the running mission; empty between missions and once it is gone.
    static platform::Ref<GameController> Instance;
    static bool isGameOver;         // lost: health out, a target escaped, a watched object arrived
    static bool isMissionComplete;  // won: 2 s after the last enemy, or the prisoner's lock shot
    static bool isPause;            // the pause menu is open
    static int PlayerHealth;        // health bar × 100, truncated; recomputed each frame
    static bool isMissionFailedUnKilled;        // lost because a target escaped (helicopter camera)
    static bool isMissionFailedPrisonerKilled;  // reserved
    static int levelScore;                      // reserved
    static int awardedCoins;                    // reserved
    static bool prisonerDead;                   // reserved
    static bool FireActionCameraBullet;  // the next shot on an enemy flies as a bullet-camera shot
    static bool firstLevelActionCameraFirstEnemy;  // Level1: the first kill is still to come

    // The only way to end a mission: an outcome is final, so once either flag holds these
    // do nothing (a late escape cannot turn a win into a loss, nor a win a loss; with both
    // set no result screen would ever run). True when this call decided the outcome.
    static bool setGameOver();
    static bool setMissionComplete();
    static bool outcomeDecided() { return isGameOver || isMissionComplete; }

    // Clears the flags a new mission starts without (the controller's first frame does it).
    // Instance, PlayerHealth, FireActionCameraBullet and firstLevelActionCameraFirstEnemy
    // are not part of it: the last carries over from a Level1 left before its first kill.
    static void resetMissionFlags();

    // --- Scene fields (set in the scene unless "found") ----------------------------------
    std::vector<platform::Ref<platform::GameObject>> allGuns;  // 3, 4, 7, 8, 9 hidden on a loss
    int indexOfCurrentGun = 1;                                 // unused
    platform::Ref<platform::GameObject> healthBar;             // found: "HealthBar"
    platform::Ref<platform::GameObject> DialogueCanvas;
    platform::Ref<platform::GameObject> GamePlayCanvas;
    platform::Ref<platform::GameObject> gamePlayCanvasCF;  // unused
    platform::Ref<platform::GameObject> PauseMenu;
    platform::Ref<platform::GameObject> MissionCompleteMenu;
    platform::Ref<platform::GameObject> MissionFailedMenu;
    platform::Ref<platform::GameObject> Sniper;                    // found: "Player"
    platform::Ref<FPSInputController> controlsScript;              // found: on "Player"
    platform::Ref<platform::GameObject> ActionCameraGO;            // unused
    std::vector<platform::Ref<platform::GameObject>> envSoundsGO;  // ambient sound sources
    platform::Ref<platform::GameObject> enemyCounterGO;            // found: "EnemiesCounter"
    platform::Ref<platform::GameObject> bulletsCounterGO;          // found: "BulletsCounter"
    platform::Ref<platform::GameObject> PrisonerShowingCameraMC;
    bool isDeathAds = true;
    bool isMissionClearAds = true;  // unused
    platform::SoundRef buttonClick;
    platform::Ref<platform::GameObject> deathCamera;
    platform::Ref<platform::GameObject> healthDecreaserGO;  // unused by the controller
    platform::Ref<platform::GameObject> heliShowingCamera;
    platform::Ref<platform::GameObject> PrisonerShowingCamera;  // unused
    platform::Ref<platform::GameObject> ArmourBarBG, ArmourBarFG;
    platform::Ref<platform::GameObject> noOfKits;            // text: "TotalHealthKits"
    platform::Ref<platform::GameObject> healthIncreaserBtn;  // kit button: animator (hint) + image
    platform::Ref<platform::GameObject> lowHealthGO;         // found: "LowHealthSound"
    int enemyKilled = 0;  // the death handler adds 1 per counted kill
    platform::Ref<platform::GameObject> MC_enemyKilledText, MC_scoreText, MC_rewardedCoinsText,
        MC_totalCoinsText, MC_bonusCoinsText;
    bool MC_calculationsCalled = false;
    platform::Ref<platform::GameObject> Mfailed_enemyKilledText, Mfailed_scoreText,
        Mfailed_rewardedCoinsText, Mfailed_totalCoinsText;
    bool Mfailed_calculationsCalled = false;
    int enemyTotalInThisMission = 0;
    platform::Ref<platform::GameObject> MC_lightsEffects;
    platform::Ref<platform::GameObject> cinematicSound;
    platform::Ref<platform::GameObject> Mfailed_spray;
    platform::Ref<platform::GameObject> PrisonerKilledText;  // unused
    platform::Ref<platform::GameObject> breakLockText;
    std::shared_ptr<platform::AsyncLoad> asyncvar;  // the background load a button started
    platform::Ref<platform::GameObject> LoadingCircle;
    platform::Ref<platform::GameObject> healthHandlerGO;
    int totalEnemiesInLevel = 0;

    static void describe(platform::ClassBuilder<GameController>& c);

    void awake() override;
    void start() override;
    void update() override;

    // --- Operations (buttons, schedules, other components) --------------------------------
    void PauseToggle();
    void IncreaseHealthBtn();
    void clickSound();
    void AllEnemiesDead();
    void MissionComplete();
    void CompleteMusic();
    void MissionFailed();
    void HideGun();
    void missionFailedGUI();
    void saveCompletedLevel();
    void RestartButton();
    void NextButton();
    void ReplayClicked();
    void MenuClicked();
    void NextMission();
    void skipLevel();
    void LoadALevel(const std::string& name);

    void onDisable() override;

    // Playing now: the controls are on, no pause, no lesson and no result.
    bool live() const;

  private:
    // The pause menu on or off; `withAd` for the player's own press (a switch to another
    // window pauses without the pause button's ad: that ad answers a press).
    void setPause(bool on, bool withAd);
    void findSceneObjects();
    void enableEnvSounds();
    int enemiesLeft() const;
    float healthScale() const;
    void freezeControls();
    void fillSuccessTexts();
    void fillFailureTexts();
    // Where the success menu's next button leads: the next mission, or mission selection
    // after the last one (nothing follows Level9 in the scene list).
    std::string nextSceneName() const;
    platform::Routine interstitialAfter(const char* logLine);

    // An operation re-requested every frame while its condition holds runs the same way
    // each time, so one pending copy at a time is enough: it keeps the schedule small however
    // long the condition holds. `due` is the game time the pending copy runs at; a copy the
    // world dropped (object inactive when due) is simply requested again after that time.
    void invokeOnce(const char* operation, double delay, double& due);
    double allEnemiesDeadDue_ = -1;
    double completeMusicDue_ = -1;
    double hideGunDue_ = -1;
    double failedGuiDue_ = -1;
    // Once per outcome: the ad request after the result menu appears, and the analytics event.
    bool completeAdRequested_ = false;
    bool failedAdRequested_ = false;
    bool completedEventSent_ = false;
    bool failedEventSent_ = false;
    bool hadFocus_ = true;
};

}  // namespace mission

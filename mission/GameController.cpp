// The mission controller: start-up, the per-frame referee, pause and the health-kit button.
// The outcome (result screens, rewards, leaving the mission) is in GameControllerOutcome.cpp.
#include "mission/GameController.h"

#include <cmath>

#include "ads/AdsAdopter.h"
#include "ads/AdsManager1.h"
#include "combat/RandomDeathAnims.h"
#include "frontend/SelectionLevel.h"
#include "game/MissionState.h"
#include "game/ProfileKeys.h"
#include "game/SceneHelpers.h"
#include "mission/FPSInputController.h"
#if __has_include("enemies/PrisonerAI.h")
#include "enemies/PrisonerAI.h"
#endif
#include "game/Bindings.h"
#include "platform/audio/Audio.h"
#include "platform/audio/AudioSource.h"
#include "platform/core/Screen.h"
#include "platform/core/World.h"
#include "platform/input/Input.h"
#include "platform/prefs/Prefs.h"

namespace mission {

using platform::GameObject;
using platform::Ref;

// These statics outlive the controller and its scene. resetMissionFlags clears the outcome, pause
// and score values, while PlayerHealth and FireActionCameraBullet are worked out anew by update on
// every frame.
platform::Ref<GameController> GameController::Instance;
bool GameController::isGameOver = false;
bool GameController::isMissionComplete = false;
bool GameController::isPause = false;
int GameController::PlayerHealth = 0;
bool GameController::isMissionFailedUnKilled = false;
bool GameController::isMissionFailedPrisonerKilled = false;
int GameController::levelScore = 0;
int GameController::awardedCoins = 0;
bool GameController::prisonerDead = false;
bool GameController::FireActionCameraBullet = false;
bool GameController::firstLevelActionCameraFirstEnemy = false;

namespace {
constexpr const char* kEnemyRoot = "EnemyRoot";
// In bar units, where 1 is full health: a bar at 0.5 goes to 0.666, which PlayerHealth shows as
// 66.
constexpr float kKitHealth = 0.166f;  // one health kit

// The prisoner's lock (rescue missions) is reported through the prisoner's static flag.
bool lockBroken() {
#if __has_include("enemies/PrisonerAI.h")
    return enemies::PrisonerAI::lockBroken;
#else
    return false;  // no rescue missions in this build
#endif
}
}  // namespace

bool GameController::setGameOver() {
    if (outcomeDecided()) return false;
    isGameOver = true;
    return true;
}

bool GameController::setMissionComplete() {
    if (outcomeDecided()) return false;
    isMissionComplete = true;
    return true;
}

// Must run before the first update. An isGameOver left from the last mission would otherwise send
// step 4 straight to MissionFailed, and a left isMissionComplete would do the same for step 3.
void GameController::resetMissionFlags() {
    isGameOver = false;
    isMissionComplete = false;
    isPause = false;
    isMissionFailedUnKilled = false;
    isMissionFailedPrisonerKilled = false;
    prisonerDead = false;
    levelScore = 0;
    awardedCoins = 0;
}

// The strings are the contract here: update schedules AllEnemiesDead and MissionComplete by these
// names, so renaming an operation means changing those calls as well.
void GameController::describe(platform::ClassBuilder<GameController>& c) {
    c.field("allGuns", &GameController::allGuns)
        .field("indexOfCurrentGun", &GameController::indexOfCurrentGun)
        .field("healthBar", &GameController::healthBar)
        .field("DialogueCanvas", &GameController::DialogueCanvas)
        .field("GamePlayCanvas", &GameController::GamePlayCanvas)
        .field("gamePlayCanvasCF", &GameController::gamePlayCanvasCF)
        .field("PauseMenu", &GameController::PauseMenu)
        .field("MissionCompleteMenu", &GameController::MissionCompleteMenu)
        .field("MissionFailedMenu", &GameController::MissionFailedMenu)
        .field("Sniper", &GameController::Sniper)
        .field("controlsScript", &GameController::controlsScript)
        .field("ActionCameraGO", &GameController::ActionCameraGO)
        .field("envSoundsGO", &GameController::envSoundsGO)
        .field("enemyCounterGO", &GameController::enemyCounterGO)
        .field("bulletsCounterGO", &GameController::bulletsCounterGO)
        .field("PrisonerShowingCameraMC", &GameController::PrisonerShowingCameraMC)
        .field("isDeathAds", &GameController::isDeathAds)
        .field("isMissionClearAds", &GameController::isMissionClearAds)
        .field("buttonClick", &GameController::buttonClick)
        .field("deathCamera", &GameController::deathCamera)
        .field("healthDecreaserGO", &GameController::healthDecreaserGO)
        .field("heliShowingCamera", &GameController::heliShowingCamera)
        .field("PrisonerShowingCamera", &GameController::PrisonerShowingCamera)
        .field("ArmourBarBG", &GameController::ArmourBarBG)
        .field("ArmourBarFG", &GameController::ArmourBarFG)
        .field("noOfKits", &GameController::noOfKits)
        .field("healthIncreaserBtn", &GameController::healthIncreaserBtn)
        .field("lowHealthGO", &GameController::lowHealthGO)
        .field("enemyKilled", &GameController::enemyKilled)
        .field("MC_enemyKilledText", &GameController::MC_enemyKilledText)
        .field("MC_scoreText", &GameController::MC_scoreText)
        .field("MC_rewardedCoinsText", &GameController::MC_rewardedCoinsText)
        .field("MC_totalCoinsText", &GameController::MC_totalCoinsText)
        .field("MC_bonusCoinsText", &GameController::MC_bonusCoinsText)
        .field("MC_calculationsCalled", &GameController::MC_calculationsCalled)
        .field("Mfailed_enemyKilledText", &GameController::Mfailed_enemyKilledText)
        .field("Mfailed_scoreText", &GameController::Mfailed_scoreText)
        .field("Mfailed_rewardedCoinsText", &GameController::Mfailed_rewardedCoinsText)
        .field("Mfailed_totalCoinsText", &GameController::Mfailed_totalCoinsText)
        .field("Mfailed_calculationsCalled", &GameController::Mfailed_calculationsCalled)
        .field("enemyTotalInThisMission", &GameController::enemyTotalInThisMission)
        .field("MC_lightsEffects", &GameController::MC_lightsEffects)
        .field("cinematicSound", &GameController::cinematicSound)
        .field("Mfailed_spray", &GameController::Mfailed_spray)
        .field("PrisonerKilledText", &GameController::PrisonerKilledText)
        .field("breakLockText", &GameController::breakLockText)
        .field("LoadingCircle", &GameController::LoadingCircle)
        .field("healthHandlerGO", &GameController::healthHandlerGO)
        .field("totalEnemiesInLevel", &GameController::totalEnemiesInLevel);

    // Everything a button, a schedule or a message may reach by name.
    c.op("PauseToggle", &GameController::PauseToggle)
        .op("IncreaseHealthBtn", &GameController::IncreaseHealthBtn)
        .op("clickSound", &GameController::clickSound)
        .op("AllEnemiesDead", &GameController::AllEnemiesDead)
        .op("MissionComplete", &GameController::MissionComplete)
        .op("CompleteMusic", &GameController::CompleteMusic)
        .op("MissionFailed", &GameController::MissionFailed)
        .op("HideGun", &GameController::HideGun)
        .op("missionFailedGUI", &GameController::missionFailedGUI)
        .op("saveCompletedLevel", &GameController::saveCompletedLevel)
        .op("RestartButton", &GameController::RestartButton)
        .op("NextButton", &GameController::NextButton)
        .op("ReplayClicked", &GameController::ReplayClicked)
        .op("MenuClicked", &GameController::MenuClicked)
        .op("NextMission", &GameController::NextMission)
        .op("skipLevel", &GameController::skipLevel)
        .op("LoadALevel", &GameController::LoadALevel);
}

// --- Start-up -----------------------------------------------------------------------------

void GameController::awake() {
    Instance = Ref<GameController>(this);
    totalEnemiesInLevel = enemiesLeft();
    findSceneObjects();
    // Armour worn (0 to 4; 10 is none): show its bar. Otherwise the scene's state stands.
    if (auto* prefs = world().service<platform::Prefs>()) {
        int armour = game::read(*prefs, game::ProfileKeys::ArmourEquipped);
        if (armour >= 0 && armour < game::kArmourCount) {
            game::setActive(ArmourBarBG, true);
            game::setActive(ArmourBarFG, true);
        }
    }
    lowHealthGO = Ref<GameObject>(world().find("LowHealthSound"));
}

void GameController::findSceneObjects() {
    healthBar = Ref<GameObject>(world().find("HealthBar"));
    Sniper = Ref<GameObject>(world().find("Player"));
    controlsScript =
        Ref<FPSInputController>(Sniper ? Sniper->getComponent<FPSInputController>() : nullptr);
    enableEnvSounds();
    if (auto* audio = world().service<platform::Audio>()) audio->setPaused(false);
    enemyCounterGO = Ref<GameObject>(world().find("EnemiesCounter"));
    bulletsCounterGO = Ref<GameObject>(world().find("BulletsCounter"));
}

void GameController::enableEnvSounds() {
    if (!game::soundOn(world())) return;
    for (auto& s : envSoundsGO) game::setAudioEnabled(s, true);
}

void GameController::start() {
    resetMissionFlags();
    enemyKilled = 0;
    enemyTotalInThisMission = enemiesLeft();
    MC_calculationsCalled = false;
    Mfailed_calculationsCalled = false;
    findSceneObjects();

    auto* prefs = world().service<platform::Prefs>();
    const int kits = prefs ? game::read(*prefs, game::ProfileKeys::TotalHealthKits) : 0;
    game::setText(noOfKits, std::to_string(kits));
    if (kits > 0) game::setActive(healthIncreaserBtn, true);

    PlayerHealth = static_cast<int>(healthScale() * 100.0f);
    world().time().timeScale = 1.0f;
    if (world().activeSceneName() == "Level1") firstLevelActionCameraFirstEnemy = true;

    // A run started straight into a mission on a fresh profile is silent by design (the main
    // menu is what first writes the switch): say so, so a silent run is not a mystery.
    if (auto* p = world().service<platform::Prefs>(); p && !game::soundOn(*p))
        world().log().info("sound effects are off: \"SoundOn\" is \"" +
                           game::read(*p, game::ProfileKeys::SoundOn) +
                           "\" (the main menu's switch turns them on)");
    ads::AdsAdopter::loadFbInterstitial();
    ads::AdsAdopter::logEvent("level_" + std::to_string(frontend::SelectionLevel::imageCount) +
                              "_started");
}

// --- The referee, each frame --------------------------------------------------------------

void GameController::update() {
    // An ad over the mission: everything waits for it (see game/MissionState.h).
    if (game::holdForAds(world())) {
        game::MissionState::live = false;
        return;
    }

    // 1. Health.
    PlayerHealth = static_cast<int>(healthScale() * 100.0f);
    if (PlayerHealth <= 0) setGameOver();

    // 2. No enemy left: success 2 s of game time later; no more hits reach the player.
    const int enemies = enemiesLeft();
    if (enemies == 0) {
        if (auto* blood = world().find("OnScreenBloodEffect")) blood->setActive(false);
        invokeOnce("AllEnemiesDead", 2.0, allEnemiesDeadDue_);
        game::setActive(healthHandlerGO, false);
    }

    // 3. Won.
    if (isMissionComplete && !isPause && !isGameOver) {
        freezeControls();
        MissionComplete();
    }

    // 4. Lost.
    if (isGameOver && !isPause && !isMissionComplete) {
        for (size_t i : {7u, 4u, 9u, 3u, 8u})
            if (i < allGuns.size()) game::setActive(allGuns[i], false);
        freezeControls();
        MissionFailed();
        if (auto* alarm = world().find("LowHealthSound")) world().destroy(*alarm);
    }

    // 5. Rescue missions: the prisoner's lock was shot with no enemy left.
    if (lockBroken() && enemies == 0) {
        if (auto* blood = world().find("OnScreenBloodEffect")) blood->setActive(false);
        if (isMissionComplete && !isPause && !isGameOver) {
            freezeControls();
            game::setActive(GamePlayCanvas, false);
            invoke("MissionComplete", 2.0);
            game::setActive(PrisonerShowingCameraMC, true);
        }
        game::setTextEnabled(breakLockText, false);
    }

    // 6. The back key pauses or resumes, but not on a result screen; H takes a health kit.
    if (auto* input = world().service<platform::Input>()) {
        // Paused with the pause menu hidden: the settings page is over it and takes the key.
        const bool menuAway = isPause && !game::activeSelf(PauseMenu);
        if (game::actionUp(*input, world().service<platform::Prefs>(), "Pause") &&
            !isMissionComplete && !isGameOver && !menuAway)
            PauseToggle();
        if (game::actionDown(*input, world().service<platform::Prefs>(), "HealthKit") && live())
            IncreaseHealthBtn();
    }
    // The window went to the background: a game in progress pauses.
    const auto* screen = world().service<platform::Screen>();
    const bool focus = !screen || screen->hasFocus;
    if (hadFocus_ && !focus && live()) setPause(true, false);
    hadFocus_ = focus;

    // 7. HUD counters, while playing.
    if (!isGameOver && !isMissionComplete && !isPause) {
        game::setText(enemyCounterGO, std::to_string(enemies));
        auto* prefs = world().service<platform::Prefs>();
        game::setText(
            bulletsCounterGO,
            std::to_string(prefs ? game::read(*prefs, game::ProfileKeys::TotalBullets) : 0));
    }

    // 8. The bullet camera follows the shot at the last enemy (and Level1's first kill).
    FireActionCameraBullet = enemies < 2 || firstLevelActionCameraFirstEnemy;
    game::MissionState::live = live();
}

bool GameController::live() const {
    const auto* controls = controlsScript.get();
    return controls && controls->isActiveAndEnabled() && !isPause && !isGameOver &&
           !isMissionComplete;
}

void GameController::onDisable() {
    game::MissionState::live = false;
}

void GameController::AllEnemiesDead() {
    // A corpse counts its kill a few seconds after the death: the result waits for the last
    // count (the next call comes while no enemy is left), so the reward has every kill.
    for (auto* corpse : world().findObjectsOfType<combat::RandomDeathAnims>())
        if (corpse->AddScore && corpse->isInvoking("AddScoreNow")) return;
    setMissionComplete();
    game::setActive(MC_lightsEffects, true);
}

// --- Pause ----------------------------------------------------------------------------------

void GameController::PauseToggle() {
    setPause(!isPause, true);
}

void GameController::setPause(bool on, bool withAd) {
    isPause = on;
    game::setActive(GamePlayCanvas, !isPause);
    game::setActive(DialogueCanvas, isPause);
    game::setActive(PauseMenu, isPause);
    // The result menus stay off both ways: switched on by a resume they would stand live
    // behind the hidden dialogue canvas, and a later win would skip its completion ad.
    game::setActive(MissionFailedMenu, false);
    game::setActive(MissionCompleteMenu, false);
    if (auto* controls = controlsScript.get()) controls->setEnabled(!isPause);

    auto* audio = world().service<platform::Audio>();
    if (isPause) {
        world().time().timeScale = 0.0f;
        if (withAd) startRoutine(interstitialAfter("pause ads"));
        // The click is heard before the listener pauses, and after it resumes.
        clickSound();
        if (audio) audio->setPaused(true);
    } else {
        world().time().timeScale = 1.0f;
        if (audio) audio->setPaused(false);
        clickSound();
    }
}

// --- Health kit -----------------------------------------------------------------------------

void GameController::IncreaseHealthBtn() {
    world().log().info("increase health invoked");
    auto* prefs = world().service<platform::Prefs>();
    if (!prefs) return;
    const float scale = healthScale();
    const int kits = game::read(*prefs, game::ProfileKeys::TotalHealthKits);
    if (scale > 0.85f || kits <= 0) return;

    // A kit may take health slightly above full (0.85 + 0.166).
    const float raised = scale + kKitHealth;
    game::setBarScale(healthBar, raised);
    prefs->setInt(game::ProfileKeys::TotalHealthKits, kits - 1);
    game::setText(noOfKits, std::to_string(kits - 1));
    if (raised > 0.38f) game::setAudioEnabled(lowHealthGO, false);
    if (raised > 0.5f || kits - 1 <= 0) {
        game::setAnimatorEnabled(healthIncreaserBtn, false);
        game::setImageColor(healthIncreaserBtn, platform::Color{1, 1, 1, 1});
    }
}

void GameController::clickSound() {
    if (!game::soundOn(world())) return;
    if (auto* source = getComponent<platform::AudioSource>())
        source->playOneShot(buttonClick, 2.0f);
}

// --- Helpers --------------------------------------------------------------------------------

int GameController::enemiesLeft() const {
    return static_cast<int>(world().countWithTag(kEnemyRoot));
}

float GameController::healthScale() const {
    return game::barScale(healthBar);
}

// Does nothing when no controls were found, and calling it again on later frames changes nothing.
// Within these methods only PauseToggle enables the controls again.
void GameController::freezeControls() {
    if (auto* controls = controlsScript.get()) controls->setEnabled(false);
}

// The caller keeps one due time per operation, as sharing it would let one schedule block another.
// With a delay of 2 at time 10, due becomes 12 and calls before 12 are dropped; a call at 12 or
// later schedules again, so the operation must bear repeats. Both times are game time and stand
// still together in a pause.
void GameController::invokeOnce(const char* operation, double delay, double& due) {
    const double now = world().time().time;
    if (now < due) return;  // a copy is still to come
    invoke(operation, delay);
    due = now + delay;
}

// Pass a string literal: the routine holds the pointer, not a copy of the text.
platform::Routine GameController::interstitialAfter(const char* logLine) {
    world().log().info(logLine);
    // Real time: the pause sets the time scale to 0, and the ad still comes.
    co_await platform::WaitRealSeconds{0.5};
    // isPause is not looked at again after the wait, so resuming within the half second does not
    // call off the request.
    ads::AdsManager1::requestShufflingPriorityAd();
}

}  // namespace mission

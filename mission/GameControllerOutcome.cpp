// The mission controller's outcome: the success and failure sequences, their rewards, and the
// buttons of the result and pause menus that leave the mission.
//
// MissionComplete and MissionFailed run on every frame the result stands (the referee calls
// them), so everything in them is either harmless to repeat (menus, sounds on) or guarded to
// happen once per outcome: the ad request, the coins, the analytics event.
#include <string>

#include "ads/AdsAdopter.h"
#include "ads/AdsManager1.h"
#include "frontend/SelectionLevel.h"
#include "game/ProfileKeys.h"
#include "game/SceneHelpers.h"
#include "mission/FPSInputController.h"
#include "mission/GameController.h"
#include "platform/audio/Audio.h"
#include "platform/core/World.h"
#include "platform/prefs/Prefs.h"

namespace mission {

using platform::GameObject;
using platform::Ref;

namespace {
constexpr int kCoinsPerKill = 30;
constexpr int kScorePerKill = 50;
constexpr int kSuccessBonus = 300;
constexpr const char* kMissionSelection = "MissionSelection";

// Every result text is a space and the number.
std::string resultText(int n) {
    std::string s = " ";  // appended: " " + a temporary trips GCC 12's -Wrestrict
    return s.append(std::to_string(n));
}

// Adds to the player's coins and returns the new total.
int addCash(platform::World& world, int coins) {
    auto* prefs = world.service<platform::Prefs>();
    if (!prefs) return coins;
    const int total = game::addSaturated(game::read(*prefs, game::ProfileKeys::TotalCash), coins);
    prefs->setInt(game::ProfileKeys::TotalCash, total);
    return total;
}

Ref<GameObject> findObject(platform::World& world, const char* name) {
    return Ref<GameObject>(world.find(name));
}

std::string missionEvent(const char* what) {
    return "level_" + std::to_string(frontend::SelectionLevel::imageCount) + "_" + what;
}
}  // namespace

// --- Success --------------------------------------------------------------------------------

void GameController::MissionComplete() {
    game::setActive(GamePlayCanvas, false);
    game::setActive(DialogueCanvas, true);
    if (!game::activeSelf(MissionCompleteMenu) && !completeAdRequested_) {
        completeAdRequested_ = true;
        startRoutine(interstitialAfter("complete ads"));
    }
    game::setActive(MissionCompleteMenu, true);
    game::setActive(MissionFailedMenu, false);
    game::setActive(PauseMenu, false);

    if (game::musicOn(world())) game::setAudioEnabled(cinematicSound, true);
    if (game::musicOn(world())) {
        game::setAudioEnabled(findObject(world(), "MissionCongratsLine"), true);
        invokeOnce("CompleteMusic", 0.0, completeMusicDue_);
    }
    for (auto& s : envSoundsGO) game::setAudioEnabled(s, false);

    if (!MC_calculationsCalled) {
        const int total = addCash(world(), enemyKilled * kCoinsPerKill + kSuccessBonus);
        game::setText(MC_totalCoinsText, resultText(total));
        MC_calculationsCalled = true;
    }
    fillSuccessTexts();

    game::setAudioEnabled(findObject(world(), "LowHealthSound"), false);
    game::setActive(MC_lightsEffects, true);
    saveCompletedLevel();

    // Once per outcome, though the sequence runs every frame the success screen stands.
    if (!completedEventSent_) {
        completedEventSent_ = true;
        ads::AdsAdopter::logEvent(missionEvent("completed"));
    }
}

void GameController::CompleteMusic() {
    game::setAudioEnabled(findObject(world(), "MissionCompleteSound"), true);
}

void GameController::fillSuccessTexts() {
    game::setText(MC_enemyKilledText, resultText(enemyKilled));
    game::setText(MC_scoreText, resultText(enemyKilled * kScorePerKill));
    game::setText(MC_rewardedCoinsText, resultText(enemyKilled * kCoinsPerKill));
    game::setText(MC_bonusCoinsText, resultText(kSuccessBonus));
}

void GameController::saveCompletedLevel() {
    const int n = game::missionNumber(world().activeSceneName());
    auto* prefs = world().service<platform::Prefs>();
    if (n == 0 || !prefs) return;
    // Runs every frame on the success screen: write only a change, so the profile is not
    // committed to disk every frame.
    if (!game::isLevelCleared(*prefs, n)) game::setLevelCleared(*prefs, n, true);
}

// --- Failure --------------------------------------------------------------------------------

void GameController::MissionFailed() {
    game::setActive(MissionCompleteMenu, false);
    game::setActive(GamePlayCanvas, false);
    FPSInputController::firstFire = false;
    invokeOnce("HideGun", 0.35, hideGunDue_);
    if (!failedEventSent_) {
        failedEventSent_ = true;
        ads::AdsAdopter::logEvent(missionEvent("failed"));
    }
}

void GameController::HideGun() {
    game::setActive(Mfailed_spray, true);
    if (auto* gun = world().find("M24_Gun")) gun->setActive(false);
    if (isMissionFailedUnKilled)
        game::setActive(heliShowingCamera, true);  // no camera at all when the scene has none
    else
        game::setActive(deathCamera, true);
    invokeOnce("missionFailedGUI", 3.5, failedGuiDue_);
    game::setAudioEnabled(lowHealthGO, false);
    // The failure's sting, behind the music switch like the success music ("where present").
    if (game::musicOn(world()))
        game::setAudioEnabled(findObject(world(), "MissionFailedSound"), true);
}

void GameController::missionFailedGUI() {
    game::setActive(DialogueCanvas, true);
    game::setActive(MissionCompleteMenu, false);
    if (!game::activeSelf(MissionFailedMenu) && !failedAdRequested_) {
        failedAdRequested_ = true;
        startRoutine(interstitialAfter("failed ads"));
    }
    game::setActive(MissionFailedMenu, true);
    game::setActive(PauseMenu, false);

    if (!Mfailed_calculationsCalled) {
        const int total = addCash(world(), enemyKilled * kCoinsPerKill);
        game::setText(Mfailed_totalCoinsText, resultText(total));
        Mfailed_calculationsCalled = true;
    }
    fillFailureTexts();
    isDeathAds = false;
}

void GameController::fillFailureTexts() {
    game::setText(Mfailed_enemyKilledText,
                  resultText(enemyKilled) + "/" + std::to_string(enemyTotalInThisMission));
    game::setText(Mfailed_scoreText, resultText(enemyKilled * kScorePerKill));
    game::setText(Mfailed_rewardedCoinsText, resultText(enemyKilled * kCoinsPerKill));
}

// --- Leaving the mission --------------------------------------------------------------------

void GameController::RestartButton() {
    world().time().timeScale = 1.0f;
    clickSound();
    world().loadScene(world().activeSceneIndex());
}

void GameController::NextButton() {
    world().loadScene(nextSceneName());
}

void GameController::ReplayClicked() {
    clickSound();
    if (!asyncvar) world().loadScene(world().activeSceneIndex());
}

void GameController::MenuClicked() {
    if (auto* audio = world().service<platform::Audio>()) audio->setPaused(false);
    clickSound();
    if (!asyncvar) world().loadScene(kMissionSelection);
}

void GameController::NextMission() {
    clickSound();
    // A load is already under way (a second press, or the skip reward after a press).
    if (asyncvar) return;
    // One switch only: the next scene loads in the background behind the loading circle.
    const std::string next = nextSceneName();
    if (world().sceneIndex(next) < 0) {
        world().log().error("no scene to go on to from '" + world().activeSceneName() + "'");
        return;
    }
    game::setActive(LoadingCircle, true);
    asyncvar = world().loadSceneAsync(next);
}

void GameController::skipLevel() {
    // The reward callback clears the mission and moves on through Instance.
    ads::AdsManager1::requestRewardedAdmob();
}

void GameController::LoadALevel(const std::string& name) {
    asyncvar = world().loadSceneAsync(name);
}

std::string GameController::nextSceneName() const {
    const std::string current = world().activeSceneName();
    const int n = game::missionNumber(current);
    if (n >= 1 && n <= 8) return "Level" + std::to_string(n + 1);
    if (n == 9) return kMissionSelection;
    // Not a mission: whatever follows in the scene list (none: mission selection).
    const auto list = world().buildList();
    const int i = world().activeSceneIndex();
    if (i >= 0 && i + 1 < static_cast<int>(list.size())) return list[static_cast<size_t>(i) + 1];
    return kMissionSelection;
}

}  // namespace mission

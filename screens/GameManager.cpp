/*
 * Shows the gameplay scene's panels and carries progress from one level to the next. The level
 * being played lives in the statics of LevelSelectionManager, which outlast a scene load: start()
 * reads them for the label, unlockNextLevel() to decide what to open, and next() moves them on
 * before it reloads the scene. Cash and unlocked levels go through the prefs service, and without
 * one completing a level just shows its panel.
 */
#include "screens/GameManager.h"

#include <string>

#include "game/SceneHelpers.h"
#include "platform/core/World.h"
#include "screens/LevelSelectionManager.h"
#include "screens/MenuManager.h"
#include "screens/PrefsManager.h"

namespace Qor {

void GameManager::describe(platform::ClassBuilder<GameManager>& c) {
    using M = GameManager;
    c.field("gamePlayPanel", &M::gamePlayPanel)
        .field("pausePanel", &M::pausePanel)
        .field("completePanel", &M::completePanel)
        .field("failedPanel", &M::failedPanel)
        .field("levelNumber", &M::levelNumber);
    c.op("pauseMethod", &M::pauseMethod)
        .op("resume", &M::resume)
        .op("completeMethod", &M::completeMethod)
        .op("failedMethod", &M::failedMethod)
        .op("menu", &M::menu)
        .op("restart", &M::restart)
        .op("next", &M::next);
}

void GameManager::start() {
    if (auto* t = levelNumber.get())
        t->setText(std::to_string(LevelSelectionManager::_CurrentLevel + 1));
    game::setActive(gamePlayPanel, true);
}

void GameManager::pauseMethod() {
    game::setActive(pausePanel, true);
}

void GameManager::resume() {
    game::setActive(pausePanel, false);
}

void GameManager::failedMethod() {
    game::setActive(failedPanel, true);
}

void GameManager::completeMethod() {
    // A second call (a double tap, or game logic reporting twice) only shows the panel.
    if (!paid_) {
        // Set before the work, so a call that arrives while paying or unlocking cannot pay again.
        paid_ = true;
        if (auto* prefs = game::prefsOf(world())) {
            PrefsManager::addCash(*prefs, kCompletionCash);
            MenuManager::cash = PrefsManager::getCashValue(*prefs);
        }
        unlockNextLevel();
    }
    game::setActive(completePanel, true);
}

void GameManager::unlockNextLevel() {
    auto* prefs = game::prefsOf(world());
    if (!prefs) return;
    const int mode = LevelSelectionManager::_CurrentMode;
    const int level = LevelSelectionManager::_CurrentLevel;
    const int total = LevelSelectionManager::_TotalLevels;
    const int h = PrefsManager::GetHighestUnlockedLevelOfCurrentMode(*prefs, mode);
    // Both h and level count from 0. With 10 levels, finishing level 3 while h is 3 saves 4;
    // replaying level 1 while h is 5 fails the second test, so progress never moves back. At h = 9
    // all are open and only the log line is written.
    if (h < total - 1 && h < level + 1) {
        PrefsManager::saveHighestUnlockedLevelOfCurrentMode(*prefs, mode, level + 1);
        return;
    }
    world().log().info("Heighest Unlocked Level of Mode " + std::to_string(mode) + ": " +
                       std::to_string(h) + "Total Levels: " + std::to_string(total));
}

void GameManager::menu() {
    FullScreen::_initialFullScreen = FullScreenName::ModeSelection;
    world().loadScene("menu");
}

void GameManager::restart() {
    world().loadScene("GamePlay");
}

void GameManager::next() {
    // On the last level the index stays put, so the same level loads again.
    if (LevelSelectionManager::_CurrentLevel < LevelSelectionManager::_TotalLevels - 1)
        ++LevelSelectionManager::_CurrentLevel;
    world().loadScene("GamePlay");
}

}  // namespace Qor

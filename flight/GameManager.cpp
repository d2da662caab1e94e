/*
 * Keeps the running score and kill count and, at game over, logs both and switches the HUD to its
 * game-over menu.
 */
#include "flight/GameManager.h"

#include <string>

#include "flight/GameUI.h"
#include "platform/core/World.h"

namespace flight {

void GameManager::describe(platform::ClassBuilder<GameManager>& c) {
    c.field("Score", &GameManager::Score)
        .field("Killed", &GameManager::Killed)
        .op("AddScore", &GameManager::AddScore)
        .op("GameOver", &GameManager::GameOver);
}

void GameManager::start() {
    Score = 0;
    Killed = 0;
}

// Each call counts as one kill, whatever the points, so a score of 0 still raises Killed.
void GameManager::AddScore(int score) {
    Score += score;
    Killed += 1;
}

void GameManager::GameOver() {
    world().log().info("Game over: score " + std::to_string(Score) + ", kills " +
                       std::to_string(Killed));
    if (auto* ui = world().findObjectOfType<GameUI>()) ui->Mode = GameUI::kGameOver;
}

}  // namespace flight

/*
 * Answers a death by telling the scene's GameManager, looked up at that moment: the player's death
 * ends the game, an enemy's adds its Score and is logged even when there is no manager.
 */
#include "flight/FlightOnDead.h"

#include "flight/GameManager.h"
#include "platform/core/World.h"

namespace flight {

void FlightOnDead::OnDead(platform::GameObject*) {}

void PlayerDead::OnDead(platform::GameObject*) {
    if (auto* manager = world().findObjectOfType<GameManager>()) manager->GameOver();
}

void EnemyDead::describe(platform::ClassBuilder<EnemyDead>& c) {
    c.field("Score", &EnemyDead::Score);
}

void EnemyDead::OnDead(platform::GameObject* killer) {
    std::string line = "Enemy destroyed: " + gameObject().name();
    if (killer) line += " by " + killer->name();
    if (auto* manager = world().findObjectOfType<GameManager>()) {
        // Added before the line is finished, so the kill count logged includes this one.
        manager->AddScore(Score);
        line += ", kills " + std::to_string(manager->Killed);
    }
    world().log().info(line);
}

}  // namespace flight

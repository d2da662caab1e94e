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
    world().log().info("Enemy destroyed: " + gameObject().name() +
                       (killer ? " by " + killer->name() : std::string()));
    if (auto* manager = world().findObjectOfType<GameManager>()) manager->AddScore(Score);
}

}  // namespace flight

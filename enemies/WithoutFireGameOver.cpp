#include "enemies/WithoutFireGameOver.h"

#include "mission/GameController.h"
#include "platform/core/World.h"

namespace enemies {

void WithoutFireGameOver::describe(platform::ClassBuilder<WithoutFireGameOver>& c) {
    c.field("mover", &WithoutFireGameOver::mover);
}

void WithoutFireGameOver::update() {
    platform::GameObject* watched = mover.get();
    if (!watched) return;
    if (glm::distance(watched->transform().position(), transform().position()) > kReach) return;
    // An outcome is final: a mover arriving after the win fails nothing.
    if (mission::GameController::setGameOver())
        world().log().info("watched mover reached its goal");
}

}  // namespace enemies

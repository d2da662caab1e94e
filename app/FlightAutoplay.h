#pragma once
// The autoplay pilot of the flight template: part of the bot (`--autoplay`), asked first each
// frame; it takes over only in a scene with the flight HUD (GameUI). Like the rest of the bot
// it plays through the player's inputs: it reads what the screen shows (where the enemies
// are, the target indicator's lock, the menus) and answers with the stick axes, the rudder
// keys and the fire button, which take effect at the next frame.
//
// It turns toward the nearest enemy, leading it a little, fires when the indicator locks, and
// on the game-over menu presses Restart after reading it. Deterministic: no clock or
// randomness of its own.
#include "platform/core/Object.h"
#include "platform/core/World.h"

namespace platform {
class Input;
}

namespace app {

class FlightAutoplay {
  public:
    // One frame of play; false when the scene has no flight HUD (the sniper bot plays then).
    bool play(platform::World& world, platform::Input& input);

    int shotsFired() const { return shots_; }

  private:
    void release(platform::Input& input);
    void fly(platform::World& world, platform::Input& input);

    std::uint64_t scene_ = 0;
    bool fireHeld_ = false;
    bool turnLeft_ = false, turnRight_ = false;
    double menuSince_ = -1;
    platform::Ref<platform::GameObject> lastTarget_;
    glm::vec3 lastTargetPos_{0};
    int shots_ = 0;
};

}  // namespace app

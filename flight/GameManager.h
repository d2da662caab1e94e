#pragma once
// The flight template's score keeper: points and kills, and game over.
#include "platform/core/Component.h"

namespace flight {

class GameManager : public platform::Component {
    KV_COMPONENT(GameManager)
  public:
    int Score = 0;
    int Killed = 0;

    static void describe(platform::ClassBuilder<GameManager>& c);
    void start() override;
    void AddScore(int score);
    // Shows the game-over menu of the scene's HUD, if there is one.
    void GameOver();
};

}  // namespace flight

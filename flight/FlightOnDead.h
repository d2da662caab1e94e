#pragma once
// The death hook of the flight template: the damage component calls OnDead(killer) when its
// hit points run out, before its own death handling. The base does nothing; PlayerDead ends
// the game, EnemyDead pays the score.
#include "platform/core/Component.h"
#include "platform/core/GameObject.h"

namespace flight {

class FlightOnDead : public platform::Component {
    KV_COMPONENT(FlightOnDead)
  public:
    // `killer` may be null (nobody, or already gone).
    virtual void OnDead(platform::GameObject* killer);
};

// On the player's aircraft: game over.
class PlayerDead : public FlightOnDead {
    KV_COMPONENT(PlayerDead)
  public:
    void OnDead(platform::GameObject* killer) override;
};

// On an enemy: the score keeper adds Score, and the kill is logged.
class EnemyDead : public FlightOnDead {
    KV_COMPONENT(EnemyDead)
  public:
    int Score = 100;
    static void describe(platform::ClassBuilder<EnemyDead>& c);
    void OnDead(platform::GameObject* killer) override;
};

}  // namespace flight

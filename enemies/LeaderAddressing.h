#pragma once
// A leader speaking to his men before the fighting.
//
// LeaderAddressSwitcher hands the leader between walking (his EnemypetrolAI on) and
// speaking (his LeaderAddressing on): he speaks once within 0.99 of `destination`. At the
// player's first shot it removes the speech for good, leaves the patrol AI on (he fights
// as a patrol soldier from then on) and removes itself.
//
// LeaderAddressing, while on, turns him smoothly to face `lookDirection` (about the
// vertical only) and cycles his speech clips `Anims` by `timers`, as the idle cycle does,
// the first clip at half speed. It removes itself at the first shot, after that frame's turn.
#include <vector>

#include "enemies/EnemyKit.h"
#include "platform/core/Component.h"
#include "platform/core/GameObject.h"

namespace enemies {

class LeaderAddressing : public platform::Component {
    KV_COMPONENT(LeaderAddressing)
  public:
    platform::Ref<platform::GameObject> lookDirection;  // whom he addresses
    std::vector<platform::ClipRef> Anims;
    int RandomIdleAnim = 0;  // kept for the scenes; nothing reads it
    int index = 0;
    std::vector<int> timers;  // seconds, one per clip

    static void describe(platform::ClassBuilder<LeaderAddressing>& c);

    void start() override;
    void update() override;
    void NextAnimation();

  private:
    OnceLog reported_;
};

class LeaderAddressSwitcher : public platform::Component {
    KV_COMPONENT(LeaderAddressSwitcher)
  public:
    platform::Ref<platform::GameObject> destination;  // where he stops to speak

    static constexpr float kSpeakingDistance = 0.99f;

    static void describe(platform::ClassBuilder<LeaderAddressSwitcher>& c);

    void update() override;

  private:
    OnceLog reported_;
};

}  // namespace enemies

#pragma once
// Keeps an enemy busy before the fighting: it cycles through `idleAnims`, each for its own
// number of seconds in `timers`, until the player's first shot, when the component removes
// itself. The clip playing at that moment stays on until other behaviour changes it.
#include <vector>

#include "enemies/EnemyKit.h"
#include "platform/core/Component.h"

namespace enemies {

class BeforeFireIdleAnims : public platform::Component {
    KV_COMPONENT(BeforeFireIdleAnims)
  public:
    std::vector<platform::ClipRef> idleAnims;
    int RandomIdleAnim = 0;   // kept for the scenes; nothing reads it
    int index = 0;            // the next clip
    std::vector<int> timers;  // seconds, one per clip

    static void describe(platform::ClassBuilder<BeforeFireIdleAnims>& c);

    void start() override;
    void update() override;
    void NextAnimation();

  private:
    OnceLog reported_;
};

}  // namespace enemies

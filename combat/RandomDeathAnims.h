#pragma once
// The corpse of an enemy (on the root of every corpse template). On its first frame it plays
// the fall chosen by the hit (`AnimationofIndex`, set before the copy wakes), moves its blood
// pool under the body, cries, and 4 s of game time later counts the kill on the mission
// controller, so slow motion stretches the wait. A ragdoll corpse falls by itself: no clip,
// no blood placement, and a skeleton left 2 s later.
#include <vector>

#include "platform/core/Component.h"
#include "platform/core/GameObject.h"

namespace combat {

class RandomDeathAnims : public platform::Component {
    KV_COMPONENT(RandomDeathAnims)
  public:
    std::vector<platform::ClipRef> deathAnims;  // 0, 1 falls; 2 from sitting; 3 from standing fire
    bool AddScore = true;
    bool isRagdoll = false;
    platform::Ref<platform::GameObject> bloodSpreadPos0, bloodSpreadPos1, bloodSpreadPos2;
    platform::Ref<platform::GameObject> bloodSpreadGO;  // the pool, a child of the corpse
    platform::TemplateRef skeletonPrefab;
    int AnimationofIndex = 0;
    std::vector<platform::SoundRef> deathSounds;

    static void describe(platform::ClassBuilder<RandomDeathAnims>& c);

    void start() override;
    void AddScoreNow();
    void InstantiateSkeleton();

    // The blood marker for a fall: 0 → 0, 3 → 2, any other → 1.
    static int bloodMarkerFor(int deathIndex);
};

}  // namespace combat

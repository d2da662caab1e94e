#pragma once
// The explosive barrel. A player bullet striking its "Metal" collider calls BarrelHit(): the
// barrel blows up, every enemy root within ExplosionRange is replaced by a ragdoll corpse
// (no hit logic: they count as kills only through the ragdoll's own death component), in
// Level7 a helicopter within 15 m is brought down, fires are lit, and the barrel goes.
// It goes off once: a second strike in the same pass does nothing, and an enemy that another
// blast has already taken this frame is not killed again.
#include <string>
#include <vector>

#include "platform/core/Component.h"
#include "platform/core/GameObject.h"

namespace combat {

class ObjectHit : public platform::Component {
    KV_COMPONENT(ObjectHit)
  public:
    using ObjectRef = platform::Ref<platform::GameObject>;

    platform::TemplateRef explosion;
    std::vector<ObjectRef> EnemiesAll;      // runtime: every enemy root at the blast
    std::vector<ObjectRef> EnemiesInRange;  // the enemies this blast killed, in order
    float ExplosionRange = 50;
    int EnemiesCounter = 0;
    platform::TemplateRef EnemyRagdoll;
    ObjectRef InstRagdoll;  // runtime: the last ragdoll spawned
    ObjectRef helicopter;
    platform::TemplateRef helicopterPrefab;
    std::vector<ObjectRef> burninatingGO;
    ObjectRef targetRotatingGO;

    static constexpr float kHelicopterRange = 15;

    static void describe(platform::ClassBuilder<ObjectHit>& c);

    void BarrelHit();
    bool exploded() const { return exploded_; }

  private:
    bool exploded_ = false;
};

}  // namespace combat

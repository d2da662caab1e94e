#pragma once
// A hit component for the kit's hit-point targets: a shot here costs the root's Status three
// times the bullet's damage (and picks its third ragdoll), then the shared tag dispatch runs.
// Soldiers' heads are tagged "EnemyHead" and carry Hit_Body, which makes the head shot.
#include "combat/AS_BulletHiter.h"

namespace combat {

class Hit_Head : public AS_BulletHiter {
    KV_COMPONENT(Hit_Head)
  public:
    static void describe(platform::ClassBuilder<Hit_Head>& c) { c.base<AS_BulletHiter>(); }
    void OnHit(const platform::RaycastHit& hit, AS_Bullet& bullet) override;
};

}  // namespace combat

/*
 * Charges a shot to RootObject's Status at a multiple of its damage, then leaves the rest to the
 * shared tag dispatch.
 */
#include "combat/Hit_Head.h"

#include "combat/AS_Bullet.h"
#include "combat/Status.h"

namespace combat {

namespace {
constexpr int kHeadDamageFactor = 3;
constexpr int kHeadRagdoll = 2;
}  // namespace

void Hit_Head::OnHit(const platform::RaycastHit& hit, AS_Bullet& bullet) {
    // A bullet with Damage 40 costs 120, which empties the default 100 hp at once.
    if (auto* status = RootObject ? RootObject->getComponent<Status>() : nullptr)
        status->ApplyDamage(kHeadDamageFactor * bullet.Damage,
                            bullet.forward() * static_cast<float>(bullet.HitForce), kHeadRagdoll);
    AddAudio(hit.point);
    AS_BulletHiter::OnHit(hit, bullet);  // the tag dispatch
}

}  // namespace combat

#pragma once
// The tag dispatch every hit component shares: what a player bullet striking a collider of
// that tag does to the enemy it belongs to, then the surface mark. It is the kit base's
// AS_BulletHiter::OnHit, which Hit_Body and Hit_Head call from theirs.
#include "platform/physics/Physics.h"

namespace combat {

class AS_Bullet;
class AS_BulletHiter;

// `self` is the hit component on the struck collider; `hit` and `bullet` as in OnHit.
void dispatchHitByTag(AS_BulletHiter& self, const platform::RaycastHit& hit, AS_Bullet& bullet);

// The prisoner's lock was shot: tells the rescue mission (a no-op in a build without it).
void reportLockBroken();

}  // namespace combat

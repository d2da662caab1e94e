/*
 * Turns a bullet's hit into its effect on the game, chosen by the struck object's tag. Body tags
 * are passed to the Hit_Body found by rootOf(), a lock is handled here, and SpawnDecal() then runs
 * for any tag.
 */
#include "combat/HitDispatch.h"

#include <string>

#include "combat/AS_Bullet.h"
#include "combat/AS_BulletHiter.h"
#include "combat/Hit_Body.h"
#include "mission/GameController.h"
#include "platform/core/World.h"

#if __has_include("enemies/PrisonerAI.h")
#include "enemies/PrisonerAI.h"
#define KV_HAS_PRISONER 1
#endif

namespace combat {

using platform::GameObject;

namespace {
constexpr double kLockBreakDelay = 0.01;

template <class F>
void onRoot(GameObject& struck, F&& fate) {
    // An object without a Hit_Body root takes no damage but still gets its decal.
    if (Hit_Body* body = Hit_Body::rootOf(struck)) fate(*body);
}
}  // namespace

void reportLockBroken() {
#ifdef KV_HAS_PRISONER
    enemies::PrisonerAI::lockBroken = true;
#endif
}

void dispatchHitByTag(AS_BulletHiter& self, const platform::RaycastHit& hit, AS_Bullet& bullet) {
    GameObject& struck = hit.object ? *hit.object : self.gameObject();
    platform::World& world = self.world();
    // Copied, so the tests below use the tag from the moment of impact even if a handler changes
    // it.
    const std::string tag = struck.tag();

    if (tag == "EnemySingleHit") onRoot(struck, [](Hit_Body& b) { b.SingleHitDeath(); });
    if (tag == "Enemy" || tag == "Dog")
        onRoot(struck, [](Hit_Body& b) { b.ApplyDamage(); });
    else if (tag == "HeliRocket")
        onRoot(struck, [](Hit_Body& b) { b.HeliHit(); });
    else if (tag == "Civilian")
        onRoot(struck, [](Hit_Body& b) { b.CivilianHit(); });
    else if (tag == "Blast")
        onRoot(struck, [](Hit_Body& b) { b.Blast(); });
    else if (tag == "Lock") {
        world.log().info("lock hit");
        // Breaking the lock completes the mission only when no "EnemyRoot" object is left.
        if (world.countWithTag("EnemyRoot") == 0) mission::GameController::setMissionComplete();
        reportLockBroken();
        world.destroy(struck, kLockBreakDelay);
    }

    self.SpawnDecal(hit, bullet);
}

}  // namespace combat

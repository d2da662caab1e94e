/*
 * Aims a turret at "Player", launches a single rocket, steers it and turns its contacts into
 * explosions, and puts damage bodies on the player. The turret creates the rocket from a template;
 * from then on the rocket's own components act without the tank, one setting its course each frame
 * and the other handling contacts and lifetime. `PlayerHitSpawner` runs on its own clock between
 * `onEnable` and `onDisable`. The parts hold no pointers to each other and meet only through
 * templates and the player object.
 */
#include "enemies/Tank.h"

#include "enemies/EnemyKit.h"
#include "platform/core/World.h"
#include "platform/physics/PhysicsWorld.h"
#include "platform/physics/Rigidbody.h"
#include "platform/scene/SceneFiles.h"

namespace enemies {

using platform::GameObject;

// --- Turret ----------------------------------------------------------------------------------

void TankTurretRotator::describe(platform::ClassBuilder<TankTurretRotator>& c) {
    c.field("myTurret", &TankTurretRotator::myTurret)
        .field("tempPointer", &TankTurretRotator::tempPointer)
        .field("rocketPrefab", &TankTurretRotator::rocketPrefab)
        .field("rocketInsPoint", &TankTurretRotator::rocketInsPoint)
        .field("target", &TankTurretRotator::target)
        .field("oneRocketFire", &TankTurretRotator::oneRocketFire)
        .op("FireOneRocket", &TankTurretRotator::FireOneRocket);
}

void TankTurretRotator::start() {
    // Looked up once. Without a player the turret does not turn, but the rocket is still
    // scheduled, as firing does not depend on `target`.
    target = world().find("Player");
    oneRocketFire = false;
}

void TankTurretRotator::update() {
    GameObject* player = target.get();
    GameObject* pointer = tempPointer.get();
    if (player && pointer) {
        // The pointer snaps to the exact aim and the turret eases towards it. The direction is
        // taken from the pointer's position, not the turret's.
        platform::Transform& p = pointer->transform();
        glm::quat aim;
        if (lookRotation(player->transform().position() - p.position(), aim)) p.setRotation(aim);
        if (auto* turret = myTurret.get()) {
            platform::Transform& t = turret->transform();
            // Blending two unit quaternions gives a shorter one, so the result is normalized
            // before use. With 0.1 a frame and a still player, about 0.9^10, or 35 %, of the gap
            // is left after ten frames.
            t.setRotation(glm::normalize(glm::lerp(t.rotation(), p.rotation(), kTrack)));
        }
    }
    // Only the first schedule ever fires: one is enough to have pending.
    if (!oneRocketFire && !isInvoking("FireOneRocket")) invoke("FireOneRocket", kFireDelay);
}

void TankTurretRotator::FireOneRocket() {
    if (oneRocketFire) return;
    // Set before the template is checked, so a tank with no rocket template stops scheduling
    // instead of trying again every 3 s.
    oneRocketFire = true;
    if (rocketPrefab.empty()) return;
    // With no muzzle object set, the rocket starts from this object's own position and rotation.
    const platform::Transform& at = rocketInsPoint ? rocketInsPoint->transform() : transform();
    platform::instantiate(world(), rocketPrefab, at.position(), at.rotation());
}

// --- Rocket ----------------------------------------------------------------------------------

void RocketPropeller::describe(platform::ClassBuilder<RocketPropeller>& c) {
    c.field("targetPlayer", &RocketPropeller::targetPlayer);
}

void RocketPropeller::update() {
    GameObject* player = findPlayer(world(), targetPlayer);
    // Without a player the rocket is no longer steered; a simulated one is simply given no new
    // velocity.
    if (!player) return;
    platform::Transform& t = transform();
    const glm::vec3 to = player->transform().position() - t.position();
    glm::quat look;
    if (lookRotation(to, look)) t.setRotation(look);
    const float d = glm::length(to);
    // Guards the division below when rocket and player coincide. Written as a negated test, it
    // also stops on a distance that is not a number.
    if (!(d > 1e-4f)) return;
    // Dividing by the length leaves a pure direction, so speed does not depend on range: an offset
    // of (0, 0, 60) gives (0, 0, 30). Moved by hand, that is 0.5 units in a frame of 1/60 s.
    const glm::vec3 velocity = to / d * kSpeed;
    // A simulated rocket flies by its velocity, so that its contacts are found on the way.
    if (auto* rb = getComponent<platform::Rigidbody>(); rb && !rb->isKinematic())
        rb->setVelocity(velocity);
    else
        t.translate(velocity * static_cast<float>(world().time().deltaTime));
}

void RocketHitDetection::describe(platform::ClassBuilder<RocketHitDetection>& c) {
    c.field("explosionPrefab", &RocketHitDetection::explosionPrefab)
        .field("target", &RocketHitDetection::target);
}

void RocketHitDetection::start() {
    target = world().find("Player");
    // Scheduled at birth, so a rocket that meets nothing still goes, after about 150 units of
    // flight at 30 a second.
    world().destroy(gameObject(), kLifetime);
}

// Only writes to the log when the player is within 1 unit; explosion and early removal belong to
// `onCollisionEnter`.
void RocketHitDetection::update() {
    if (GameObject* player = target.get())
        if (glm::distance(player->transform().position(), transform().position()) <= 1)
            world().log().info("i have hit player");
}

void RocketHitDetection::onCollisionEnter(const platform::Collision& collision) {
    GameObject* other = collision.gameObject;
    if (!other) return;
    world().log().info(other->name());
    // Needs a contact point to place the explosion. The quaternion is written w first, so (1, 0,
    // 0, 0) means no rotation.
    if (!collision.contacts.empty() && !explosionPrefab.empty())
        platform::instantiate(world(), explosionPrefab, collision.contacts.front().point,
                              glm::quat(1, 0, 0, 0));
    // Any object can set off the explosion above, but only the player brings the rocket's removal
    // forward, to 0.3 s after contact.
    if (other->compareTag("Player")) {
        world().log().info("i have hit player");
        world().destroy(gameObject(), kAfterHit);
    }
}

// --- Damage on the player ----------------------------------------------------------------------

void PlayerHitSpawner::describe(platform::ClassBuilder<PlayerHitSpawner>& c) {
    c.field("hitBody", &PlayerHitSpawner::hitBody)
        .field("interval", &PlayerHitSpawner::interval)
        .field("reach", &PlayerHitSpawner::reach)
        .op("Hit", &PlayerHitSpawner::Hit);
}

void PlayerHitSpawner::onEnable() {
    // The first hit has no delay. An interval of zero or less is replaced by 1 s, so the repeat
    // always has a positive period.
    invokeRepeating("Hit", 0, interval > 0 ? interval : 1);
}

void PlayerHitSpawner::onDisable() {
    // Ends the series begun in `onEnable`, so switching on again does not run a second one beside
    // it.
    cancelInvoke("Hit");
}

void PlayerHitSpawner::Hit() {
    GameObject* player = world().find("Player");
    if (!player || hitBody.empty()) return;
    // In the middle of what the player's colliders hold, so the body meets them at once.
    glm::vec3 at = player->transform().position();
    // Tested against the player's origin, before `at` moves to the middle of his bounds. With a
    // reach of 5, a player 6 units away gets no body; 0 or less means no limit.
    if (reach > 0 && glm::distance(at, transform().position()) > reach) return;
    if (auto* physics = world().service<platform::PhysicsWorld>()) {
        glm::vec3 lo, hi;
        // Corners (0, 0, 0) and (1, 2, 1) give (0.5, 1, 0.5). If no bounds are found, the player's
        // own position is kept.
        if (physics->bounds(*player, lo, hi)) at = (lo + hi) * 0.5f;
    }
    platform::instantiate(world(), hitBody, at, glm::quat(1, 0, 0, 0));
}

}  // namespace enemies

#include "enemies/BulletDamage.h"

#include <algorithm>
#include <utility>

#include "mission/GameController.h"
#include "mission/HealthHandler.h"
#include "platform/audio/Audio.h"
#include "platform/core/World.h"
#include "platform/physics/PhysicsWorld.h"
#include "platform/physics/RayShapes.h"
#include "platform/scene/SceneFiles.h"

namespace enemies {

using platform::GameObject;

void BulletDamage::describe(platform::ClassBuilder<BulletDamage>& c) {
    c.field("damageAmount", &BulletDamage::damageAmount)
        .field("concreteHit", &BulletDamage::concreteHit)
        .field("redRockHit", &BulletDamage::redRockHit)
        .field("HHScript", &BulletDamage::HHScript)
        .field("lifetime", &BulletDamage::lifetime)
        .field("impactLifetime", &BulletDamage::impactLifetime)
        .field("crack", &BulletDamage::crack)
        .field("crackRadius", &BulletDamage::crackRadius);
}

void BulletDamage::awake() {
    if (auto* o = world().find("HealthHandler"))
        HHScript = o->getComponent<mission::HealthHandler>();
}

void BulletDamage::start() {
    if (auto* player = world().find("Player")) {
        platform::Transform& t = transform();
        t.setRotation(lookRotation(player->transform().position() - t.position(), t.rotation()));
    }
    world().destroy(gameObject(), lifetime);
    last_ = transform().position();
}

void BulletDamage::lateUpdate() {
    if (spent_) return;
    const glm::vec3 from = transform().position();
    const glm::vec3 last = std::exchange(last_, from);
    // Every bullet in flight asks each frame: look "Player" up again only when the one last
    // found has gone, been hidden or renamed.
    GameObject* player = findPlayer(world(), player_);
    if (!player) return;
    // The ray cannot reach a player this far off (no player collider is tens of metres
    // across), and most bullets in flight are: skip the cast for them.
    if (glm::distance(from, player->transform().position()) > kLookAhead + 10) return;
    if (!cracked_ && !crack.empty()) crackPast(last, from);
    auto* physics = world().service<platform::PhysicsWorld>();
    if (!physics) return;
    hit = {};
    // Nor can it report him if it misses his box; near the hide-out that is still most rays.
    const glm::vec3 ahead(0, 0, -1);
    glm::vec3 lo, hi;
    if (!physics->bounds(*player, lo, hi) ||
        !platform::rayshapes::segmentMeetsBox(from, ahead, kLookAhead, lo, hi))
        return;
    if (physics->raycast(from, ahead, kLookAhead, platform::kAllLayers, hit) && hit.object &&
        hit.object->name() == "Player") {
        hurtPlayer();
        spent_ = true;
        world().destroy(gameObject());
    }
}

// The warning before a hit: a round passing within crackRadius of where the player hears
// from (the listener) cracks once, at the point of this frame's flight nearest to his ear.
void BulletDamage::crackPast(const glm::vec3& from, const glm::vec3& to) {
    auto* audio = world().service<platform::Audio>();
    if (!audio || !audio->currentListener()) return;
    const glm::vec3 ear = audio->listenerPose().position;
    const glm::vec3 ab = to - from;
    const float len2 = glm::dot(ab, ab);
    const float t = len2 > 1e-12f ? std::clamp(glm::dot(ear - from, ab) / len2, 0.0f, 1.0f) : 0;
    const glm::vec3 near = from + ab * t;
    if (glm::distance(near, ear) > crackRadius) return;
    cracked_ = true;
    if (soundOn(world())) audio->playClipAtPoint(crack.name, near);
}

void BulletDamage::onCollisionEnter(const platform::Collision& collision) {
    if (spent_) return;
    GameObject* other = collision.gameObject;
    if (!other) return;
    if (other->name() == "Player") hurtPlayer();
    if (!collision.contacts.empty()) {
        if (other->compareTag("Concrete"))
            mark(concreteHit, collision.contacts.front().point);
        else if (other->compareTag("RedRock"))
            mark(redRockHit, collision.contacts.front().point);
    }
    if (other->name() == "Prisoner") other->sendMessage("ApplyDamage", damageAmount);
    spent_ = true;
    world().destroy(gameObject());
}

void BulletDamage::hurtPlayer() {
    // A round fired while the player's rig was switched off (the bullet camera's moment)
    // found no handler as it was made: look again now that it hits.
    if (!HHScript)
        if (auto* o = world().find("HealthHandler"))
            HHScript = o->getComponent<mission::HealthHandler>();
    // The handler takes the hit 0.2 s after it is enabled and goes idle a second later;
    // enabling it while it is busy adds nothing.
    if (auto* h = HHScript.get()) {
        h->setEnabled(true);
        return;
    }
    // Once the mission is over the handler is put away with the HUD, and once no enemy is
    // left it is switched off (the win is on its way); a round or a rocket still in flight
    // then means nothing, and is no fault of the scene.
    if (mission::GameController::isMissionComplete || mission::GameController::isGameOver) return;
    if (auto* player = world().find("Player"); player && player->findChild("HealthHandler")) return;
    // Every bullet would say the same: once per scene is enough.
    if (!world().firstInScene("enemy bullet: no HealthHandler")) return;
    world().log().error(
        "enemy bullet: no HealthHandler on \"HealthHandler\"; its hit on the player is lost");
}

void BulletDamage::mark(const platform::TemplateRef& effect, const glm::vec3& point) {
    if (effect.empty()) return;
    if (auto* copy = platform::instantiate(world(), effect, point, glm::quat(1, 0, 0, 0)))
        world().destroy(*copy, impactLifetime);
}

}  // namespace enemies

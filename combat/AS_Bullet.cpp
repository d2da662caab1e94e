#include "combat/AS_Bullet.h"

#include <algorithm>

#include "combat/AS_BulletHiter.h"
#include "combat/CombatMath.h"
#include "combat/Gun.h"
#include "platform/core/World.h"
#include "platform/physics/PhysicsWorld.h"
#include "platform/physics/Rigidbody.h"
#include "platform/scene/SceneFiles.h"

namespace combat {

namespace {
bool listed(const std::vector<std::string>& tags, const std::string& tag) {
    return std::find(tags.begin(), tags.end(), tag) != tags.end();
}
}  // namespace

void AS_Bullet::describe(platform::ClassBuilder<AS_Bullet>& c) {
    c.field("ParticleHit", &AS_Bullet::ParticleHit)
        .field("WoodHit", &AS_Bullet::WoodHit)
        .field("SnowHit", &AS_Bullet::SnowHit)
        .field("MetalHit", &AS_Bullet::MetalHit)
        .field("ConcreteHit", &AS_Bullet::ConcreteHit)
        .field("RedRockHit", &AS_Bullet::RedRockHit)
        .field("Damage", &AS_Bullet::Damage)
        .field("ForceShoot", &AS_Bullet::ForceShoot)
        .field("HitForce", &AS_Bullet::HitForce)
        .field("HitCountMax", &AS_Bullet::HitCountMax)
        .field("DestroyWhenHit", &AS_Bullet::DestroyWhenHit)
        .field("IgnoreTag", &AS_Bullet::IgnoreTag)
        .field("DestroyerTag", &AS_Bullet::DestroyerTag)
        .field("myCamera", &AS_Bullet::myCamera)
        .field("LifeTime", &AS_Bullet::LifeTime)
        .field("EffectLifetime", &AS_Bullet::EffectLifetime);
}

void AS_Bullet::awake() {
    body_ = getComponent<platform::Rigidbody>();
    if (!body_) body_ = &gameObject().addComponent<platform::Rigidbody>();
    // A camera bullet waits, disabled, until its camera launches it: it must not fall meanwhile.
    if (!enabled()) body_->setIsKinematic(true);
}

void AS_Bullet::start() {
    // The bullet flies at what the rifle's aiming ray struck, from wherever it was spawned.
    if (auto* gunObject = world().findWithTag("gun"))
        if (auto* gun = gunObject->getComponent<Gun>(); gun && gun->hit1.hit)
            if (glm::length(gun->hit1.point - transform().position()) > 1e-3f)
                transform().setRotation(lookAlong(gun->hit1.point - transform().position()));
    startPos_ = transform().position();
    launchDir_ = transform().forward();
    lastPos_ = startPos_;
    launchedAt_ = world().time().time;
    if (body_) {
        body_->setIsKinematic(false);
        body_->setMass(1);
        body_->setDrag(0);
        body_->setVelocity(launchDir_ * ForceShoot);
    }
}

glm::vec3 AS_Bullet::forward() const {
    if (body_) {
        const glm::vec3 v = body_->velocity();
        if (glm::length(v) > 1e-4f) return glm::normalize(v);
    }
    return transform().forward();
}

void AS_Bullet::fixedUpdate() {
    if (finished_) return;
    if (body_) {
        const glm::vec3 v = body_->velocity();
        if (glm::length(v) > 1e-4f) transform().setRotation(lookAlong(v));
    }
    if (!destroyed) hitPass();
    lastPos_ = transform().position();
    if (!destroyed && world().time().time - launchedAt_ > LifeTime) destroyed = true;
    if (destroyed) finish();
}

void AS_Bullet::update() {
    if (!finished_ && (destroyed || world().time().time - launchedAt_ > LifeTime)) {
        destroyed = true;
        finish();
    }
}

void AS_Bullet::hitPass() {
    auto* physics = world().service<platform::PhysicsWorld>();
    if (!physics) return;
    const glm::vec3 pos = transform().position();
    glm::vec3 dir = pos - lastPos_;
    const float moved = glm::length(dir);
    dir = moved > 1e-5f ? dir / moved : forward();
    const float length = std::max(moved, 2.0f);
    auto hits = physics->raycastAll(pos - dir * length, dir, length, kBulletSweepMask);

    // Keep what lies ahead of the muzzle, was not struck before, and is not to be ignored.
    std::vector<platform::RaycastHit> ahead;
    for (auto& h : hits) {
        if (!h.collider || !h.object) continue;
        if (angleBetween(h.point - startPos_, launchDir_) > 60.0f) continue;
        const std::string& tag = h.object->tag();
        if (listed(IgnoreTag, tag) || tag == gameObject().tag()) continue;
        if (std::any_of(struck_.begin(), struck_.end(),
                        [&](const auto& c) { return c.get() == h.collider; }))
            continue;
        ahead.push_back(h);
    }
    std::sort(ahead.begin(), ahead.end(), [&](const auto& a, const auto& b) {
        return glm::length(a.point - startPos_) < glm::length(b.point - startPos_);
    });
    // A bullet that has ended at one collider does not go on to strike what lies behind it
    // (a wall and the soldier behind it in one step); bullets meant to go through set
    // DestroyWhenHit off.
    for (auto& h : ahead) {
        if (hitcount >= HitCountMax || destroyed) break;
        struck_.emplace_back(h.collider);
        strike(h, dir);
    }
}

void AS_Bullet::strike(const platform::RaycastHit& hit, const glm::vec3& dir) {
    platform::GameObject& struck = *hit.object;
    const std::string tag = struck.tag();
    hittingTo = tag;
    if (hit.rigidbody) hit.rigidbody->addForce(dir * static_cast<float>(HitForce));
    world().log().info("Action camera bullet hitting: " + struck.name());

    if (platform::Ref<AS_BulletHiter> hiter = struck.getComponent<AS_BulletHiter>()) {
        spawnEffect(hiter->ParticleHit, hit);
        transform().setPosition(hit.point);
        world().log().info("On Hit in AS_Bullet");
        // A faulty hit component is logged by the containment; the bullet still ends.
        world().guarded(*hiter, "OnHit", [&] { hiter->OnHit(hit, *this); });
    } else {
        surfaceEffect(hit);
    }

    ++hitcount;
    if (DestroyWhenHit || hitcount >= HitCountMax || listed(DestroyerTag, tag)) destroyed = true;
}

void AS_Bullet::surfaceEffect(const platform::RaycastHit& hit) {
    platform::GameObject& struck = *hit.object;
    const std::string& tag = struck.tag();
    // A barrel goes off whatever effects this bullet carries; the effects need ParticleHit.
    if (tag == "Metal") {
        if (!ParticleHit.empty()) spawnEffect(MetalHit, hit);
        world().log().info(struck.name());
        // An explosive barrel on the struck root goes off; any other metal just rings.
        if (auto* root = struck.root()) root->sendMessage("BarrelHit");
        return;
    }
    if (ParticleHit.empty()) return;
    if (tag == "Snow")
        spawnEffect(SnowHit, hit);
    else if (tag == "Wood")
        spawnEffect(WoodHit, hit);
    else if (tag == "Concrete")
        spawnEffect(ConcreteHit, hit);
    else if (tag == "RedRock")
        spawnEffect(RedRockHit, hit);
    else if (tag == "DirtAndDust")
        spawnEffect(ParticleHit, hit);
}

void AS_Bullet::spawnEffect(const platform::TemplateRef& effect, const platform::RaycastHit& hit) {
    if (effect.empty()) return;
    if (auto* fx = platform::instantiate(world(), effect, hit.point, lookAlong(hit.normal)))
        world().destroy(*fx, EffectLifetime);
}

void AS_Bullet::finish() {
    if (finished_) return;
    finished_ = true;
    if (auto* cam = myCamera.get()) {
        cam->setParent(nullptr, true);
        // A head shot keeps its close-up running; anything else hands the view back now.
        if (hittingTo != "EnemyHead") cam->sendMessage("CameraRestore");
    }
    world().destroy(gameObject());
}

}  // namespace combat

/*
 * Launches missiles from an aircraft and flies them until they burst. A trigger goes from the
 * controller to its current launcher, which spawns the missile's object and then fills in owner,
 * target and starting speed. After that the missile runs on its own: each frame it steers, speeds
 * up, sweeps its path for colliders and moves. A single burst deals the damage and requests the
 * object's removal. Cooldown, reload and missile life are all measured against the world's clock,
 * and a negative reloadStarted_ means no reload is running.
 */
#include "platform/flight/Weapons.h"

#include <glm/gtc/quaternion.hpp>

#include <algorithm>
#include <cmath>

#include "platform/core/World.h"
#include "platform/flight/Damage.h"
#include "platform/flight/FlightSystem.h"
#include "platform/flight/TargetIndicator.h"
#include "platform/physics/PhysicsWorld.h"
#include "platform/scene/SceneFiles.h"

namespace platform::flight {

void WeaponLauncher::describe(ClassBuilder<WeaponLauncher>& c) {
    c.field("WeaponName", &WeaponLauncher::WeaponName)
        .field("Missile", &WeaponLauncher::Missile)
        .field("Icon", &WeaponLauncher::Icon)
        .field("Ammo", &WeaponLauncher::Ammo)
        .field("AmmoMax", &WeaponLauncher::AmmoMax)
        .field("InfinityAmmo", &WeaponLauncher::InfinityAmmo)
        .field("FireRate", &WeaponLauncher::FireRate)
        .field("ReloadTime", &WeaponLauncher::ReloadTime)
        .field("LaunchSpeed", &WeaponLauncher::LaunchSpeed)
        .field("Seeker", &WeaponLauncher::Seeker)
        .field("Target", &WeaponLauncher::Target)
        .op("Shoot", &WeaponLauncher::Shoot);
}

float WeaponLauncher::reloadProgress() const {
    if (!reloading()) return 0;
    // A reload time of zero or less counts as finished, which also keeps the division below from
    // dividing by zero. With ReloadTime 4, one second after the start gives 0.25.
    if (ReloadTime <= 0) return 1;
    return std::clamp(static_cast<float>((world().time().time - reloadStarted_) / ReloadTime), 0.0f,
                      1.0f);
}

GameObject* WeaponLauncher::aimTarget() const {
    if (!Seeker) return nullptr;
    // An indicator found under the root decides alone: while it is not locked the result is null,
    // even if this launcher has its own Target.
    if (GameObject* root = gameObject().root())
        if (auto* indicator = root->getComponentInChildren<TargetIndicator>())
            return indicator->locked() ? indicator->target() : nullptr;
    return Target.get();
}

void WeaponLauncher::update() {
    if (reloading() && reloadProgress() >= 1.0f) {
        reloadStarted_ = -1;
        Ammo = AmmoMax;
    }
}

GameObject* WeaponLauncher::Shoot() {
    const double now = world().time().time;
    // lastShot_ starts far in the past, so the first launch passes. Calls during a reload stop
    // here and so cannot restart its clock.
    if (now - lastShot_ < FireRate || reloading()) return nullptr;
    if (!InfinityAmmo && Ammo <= 0) {
        reloadStarted_ = now;  // an empty magazine found at a launch starts its reload
        return nullptr;
    }
    if (Missile.empty()) return nullptr;
    GameObject* shot =
        instantiate(world(), Missile, transform().position(), transform().rotation());
    // Cooldown and ammunition change only after this check, so a template that fails to spawn
    // costs neither a round nor the wait.
    if (!shot) return nullptr;
    lastShot_ = now;
    // The last round starts the reload at once: Ammo 1 becomes 0 and the clock is set now. With
    // InfinityAmmo the decrement is never evaluated.
    if (!InfinityAmmo && --Ammo <= 0) reloadStarted_ = now;
    GameObject* root = gameObject().root();
    // The namespace is needed because the launcher's own Missile field hides the class name here.
    if (auto* m = shot->getComponent<flight::Missile>()) {
        m->Owner = Ref<GameObject>(root);
        m->Target = Ref<GameObject>(aimTarget());
        // With a flight system the aircraft's speed replaces the template's: 100 plus LaunchSpeed
        // 20 gives 120. Without one, LaunchSpeed is added to the template's speed, so 90 becomes
        // 110.
        if (auto* flight = root ? root->getComponent<FlightSystem>() : nullptr)
            m->Speed = flight->Speed + LaunchSpeed;
        else
            m->Speed += LaunchSpeed;
    }
    return shot;
}

void WeaponController::describe(ClassBuilder<WeaponController>& c) {
    c.field("WeaponLists", &WeaponController::WeaponLists)
        .field("CurrentWeapon", &WeaponController::CurrentWeapon)
        .op("LaunchWeapon", &WeaponController::LaunchWeapon)
        .op("SwitchWeapon", &WeaponController::SwitchWeapon);
}

void WeaponController::start() {
    if (WeaponLists.empty())
        for (auto* l : gameObject().getComponentsInChildren<WeaponLauncher>(true))
            WeaponLists.emplace_back(l);
}

// Dead references are dropped, so positions in this result need not match CurrentWeapon, which
// indexes WeaponLists.
std::vector<WeaponLauncher*> WeaponController::launchers() const {
    std::vector<WeaponLauncher*> out;
    for (auto& l : WeaponLists)
        if (l) out.push_back(l.get());
    return out;
}

WeaponLauncher* WeaponController::current() const {
    if (CurrentWeapon < 0 || CurrentWeapon >= static_cast<int>(WeaponLists.size())) return nullptr;
    return WeaponLists[static_cast<size_t>(CurrentWeapon)].get();
}

void WeaponController::LaunchWeapon() {
    if (auto* l = current()) l->Shoot();
}

void WeaponController::SwitchWeapon() {
    if (WeaponLists.empty()) return;
    // Wraps from the last entry to the first: with three launchers, 2 goes to 0. The empty check
    // above keeps the modulo from dividing by zero.
    CurrentWeapon = (CurrentWeapon + 1) % static_cast<int>(WeaponLists.size());
}

// Owner and Target are not registered here; Shoot writes them into each missile it spawns.
void Missile::describe(ClassBuilder<Missile>& c) {
    c.field("Speed", &Missile::Speed)
        .field("SpeedMax", &Missile::SpeedMax)
        .field("Acceleration", &Missile::Acceleration)
        .field("TurnRate", &Missile::TurnRate)
        .field("ProximityFuse", &Missile::ProximityFuse)
        .field("LifeTime", &Missile::LifeTime)
        .field("Damage", &Missile::Damage)
        .field("DamageRadius", &Missile::DamageRadius)
        .field("Explosion", &Missile::Explosion)
        .field("ExplosionLifetime", &Missile::ExplosionLifetime);
}

void Missile::start() {
    launched_ = world().time().time;
}

void Missile::update() {
    if (burst_) return;
    const float dt = static_cast<float>(world().time().deltaTime);
    if (dt <= 0) return;
    Transform& t = transform();
    const glm::vec3 from = t.position();
    // TurnRate 0 skips the proximity test as well as the steering, so such a missile ends only on
    // a hit or at the end of its life.
    if (GameObject* target = Target.get(); target && TurnRate > 0) {
        const glm::vec3 to = target->transform().position() - from;
        if (glm::length(to) <= ProximityFuse) {
            Burst(from);
            return;
        }
        // Turn the nose toward the target, at most TurnRate this frame.
        const glm::vec3 nose = t.forward();
        const glm::vec3 want = glm::normalize(to);
        // Rounding can push the dot product slightly past 1, where acos would return NaN.
        const float angle = std::acos(std::clamp(glm::dot(nose, want), -1.0f, 1.0f));
        if (angle > 1e-4f) {
            const glm::vec3 axis = glm::cross(nose, want);
            // A target exactly behind gives a cross product of zero length and so no axis to turn
            // about; the heading is then kept for this frame.
            if (glm::length(axis) > 1e-6f) {
                // With TurnRate 60 and a frame of 0.02 s the turn is at most 1.2 degrees; taking
                // the smaller angle prevents overshooting the target.
                const float turn = std::min(angle, glm::radians(TurnRate) * dt);
                t.setRotation(
                    glm::normalize(glm::angleAxis(turn, glm::normalize(axis)) * t.rotation()));
            }
        }
    }
    // This also cuts a launch speed above SpeedMax: 270 drops to 260 on the first update.
    Speed = std::min(SpeedMax, Speed + Acceleration * dt);
    const glm::vec3 step = t.forward() * Speed * dt;
    const glm::vec3 to = from + step;
    // What the path crosses this frame: the first collider not the shooter's stops it.
    if (auto* physics = world().service<PhysicsWorld>()) {
        const GameObject* owner = Owner.get();
        // The whole step is swept, not just its end: at speed 260 and 0.02 s the missile moves 5.2
        // units and could jump over a thin collider.
        for (auto& h : physics->raycastAll(from, step, glm::length(step), kAllLayers,
                                           QueryTriggerInteraction::Ignore)) {
            if (!h.object || h.object->destroyRequested()) continue;
            // Shoot sets Owner to the root object, so the child test covers the whole aircraft.
            if (owner && (h.object == owner || h.object->isChildOf(*owner))) continue;
            if (h.object == &gameObject() || h.object->isChildOf(gameObject())) continue;
            t.setPosition(h.point);
            Burst(h.point);
            return;
        }
    }
    t.setPosition(to);
    if (world().time().time - launched_ > LifeTime) Burst(to);
}

void Missile::Burst(const glm::vec3& at) {
    if (burst_) return;
    // Set before the effects and damage, so a nested call returns at once and update stays idle
    // until the object is gone.
    burst_ = true;
    if (!Explosion.empty())
        if (GameObject* fx = instantiate(world(), Explosion, at, glm::quat(1, 0, 0, 0)))
            world().destroy(*fx, ExplosionLifetime);
    explode(world(), at, DamageRadius, Damage, Owner.get());
    world().destroy(gameObject());
}

void Lifetime::describe(ClassBuilder<Lifetime>& c) {
    c.field("Seconds", &Lifetime::Seconds);
}

void Lifetime::start() {
    world().destroy(gameObject(), Seconds);
}

}  // namespace platform::flight

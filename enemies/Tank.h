#pragma once
// Tanks and their rockets. A tank's turret tracks "Player" from the moment it is active and
// fires one homing rocket 3 s later (never a second). The rocket flies straight at the
// player at 30 units a second and bursts on its first contact; the burst (the explosion
// template) is what hurts the player. An unspent rocket is gone after 5 s.
#include "platform/core/Component.h"
#include "platform/core/GameObject.h"
#include "platform/physics/Physics.h"

namespace enemies {

class TankTurretRotator : public platform::Component {
    KV_COMPONENT(TankTurretRotator)
  public:
    platform::Ref<platform::GameObject> myTurret;
    platform::Ref<platform::GameObject> tempPointer;  // turned at the player to find the aim
    platform::TemplateRef rocketPrefab;
    platform::Ref<platform::GameObject> rocketInsPoint;  // where the rocket leaves the barrel
    // Runtime.
    platform::Ref<platform::GameObject> target;  // "Player"
    bool oneRocketFire = false;

    static constexpr float kTrack = 0.1f;  // of the way to the aim, each frame
    static constexpr double kFireDelay = 3.0;

    static void describe(platform::ClassBuilder<TankTurretRotator>& c);
    void start() override;
    void update() override;
    void FireOneRocket();
};

class RocketPropeller : public platform::Component {
    KV_COMPONENT(RocketPropeller)
  public:
    platform::Ref<platform::GameObject> targetPlayer;  // runtime: "Player"

    static constexpr float kSpeed = 30;

    static void describe(platform::ClassBuilder<RocketPropeller>& c);
    void update() override;
};

class RocketHitDetection : public platform::Component {
    KV_COMPONENT(RocketHitDetection)
  public:
    platform::TemplateRef explosionPrefab;
    platform::Ref<platform::GameObject> target;  // runtime: "Player"

    static constexpr double kLifetime = 5, kAfterHit = 0.3;

    static void describe(platform::ClassBuilder<RocketHitDetection>& c);
    void start() override;
    void update() override;
    void onCollisionEnter(const platform::Collision& collision) override;
};

// What hurts the player when it is switched on (the gunship's healthDecreaser, a rocket's
// explosion): a small damage body (`hitBody`: a rigid body with BulletDamage) put against
// "Player" at once and every `interval` seconds while it stays on, so each hit goes through
// the player's one health handler and its one hit a second. With `reach` > 0 only a player
// that close is hurt (a burst far from him does nothing).
class PlayerHitSpawner : public platform::Component {
    KV_COMPONENT(PlayerHitSpawner)
  public:
    platform::TemplateRef hitBody;
    float interval = 0.5f;  // the handler takes one hit a second: a hit lands soon after
    float reach = 0;

    static void describe(platform::ClassBuilder<PlayerHitSpawner>& c);
    void onEnable() override;
    void onDisable() override;
    void Hit();
};

}  // namespace enemies

#pragma once
// Weapons of an aircraft.
//
// WeaponLauncher: spawns its missile template at its own transform. It holds a magazine of
// Ammo rounds (AmmoMax); an empty magazine reloads over ReloadTime. With InfinityAmmo the
// magazine never runs down. A Seeker launcher guides its missiles to a target: the locked
// target of a TargetIndicator on its aircraft, else its own Target (a pilot script sets it).
//
// WeaponController: the aircraft's launchers (its child launchers in child order when the
// list is empty), the current one, and launch / switch.
//
// Missile: flies along its nose, speeding up to SpeedMax; a guided one turns toward its
// target at TurnRate and bursts within ProximityFuse of it. It bursts on the first collider
// it strikes that is not its shooter's, or at the end of its LifeTime. The burst spawns
// Explosion (destroyed after ExplosionLifetime) and deals Damage over DamageRadius through
// explode() (Damage.h), in its shooter's name.
#include <glm/glm.hpp>

#include <string>
#include <vector>

#include "platform/core/Component.h"
#include "platform/core/GameObject.h"

namespace platform::flight {

class WeaponLauncher : public Component {
    KV_COMPONENT(WeaponLauncher)
  public:
    std::string WeaponName = "Missile";
    TemplateRef Missile;
    TextureRef Icon;
    int Ammo = 4, AmmoMax = 4;
    bool InfinityAmmo = false;
    float FireRate = 0.5f;  // seconds between launches
    float ReloadTime = 4;
    float LaunchSpeed = 20;  // added to the aircraft's speed
    bool Seeker = false;
    Ref<GameObject> Target;  // for a Seeker launcher without an indicator

    static void describe(ClassBuilder<WeaponLauncher>& c);

    // Launches one missile if the launcher is ready; returns the missile (or null).
    GameObject* Shoot();
    bool reloading() const { return reloadStarted_ >= 0; }
    // How far the current reload has got, 0..1 (0 while not reloading).
    float reloadProgress() const;
    // The target a launch now would guide to (null: none, or not a seeker).
    GameObject* aimTarget() const;

    void update() override;

  private:
    double lastShot_ = -1e9;
    double reloadStarted_ = -1;
};

class WeaponController : public Component {
    KV_COMPONENT(WeaponController)
  public:
    std::vector<Ref<WeaponLauncher>> WeaponLists;
    int CurrentWeapon = 0;

    static void describe(ClassBuilder<WeaponController>& c);

    void LaunchWeapon();
    void SwitchWeapon();
    // The current launcher, or null when there is none.
    WeaponLauncher* current() const;
    // Live launchers, in list order.
    std::vector<WeaponLauncher*> launchers() const;

    void start() override;
};

class Missile : public Component {
    KV_COMPONENT(Missile)
  public:
    float Speed = 90, SpeedMax = 260, Acceleration = 160;
    float TurnRate = 0;  // degrees a second; 0 flies straight
    float ProximityFuse = 8;
    float LifeTime = 6;
    int Damage = 100;
    float DamageRadius = 25;
    TemplateRef Explosion;
    float ExplosionLifetime = 2.5f;
    Ref<GameObject> Owner;   // the shooter: never struck, credited with the damage
    Ref<GameObject> Target;  // guided missiles only

    static void describe(ClassBuilder<Missile>& c);
    void start() override;
    void update() override;
    // Bursts here and now (once).
    void Burst(const glm::vec3& at);
    bool burst() const { return burst_; }

  private:
    double launched_ = 0;
    bool burst_ = false;
};

// Removes its object a set time after it appears (wrecks and other leftovers of a fight).
class Lifetime : public Component {
    KV_COMPONENT(Lifetime)
  public:
    float Seconds = 3;
    static void describe(ClassBuilder<Lifetime>& c);
    void start() override;
};

}  // namespace platform::flight

#pragma once
// A flying player bullet: a point body with gravity and no drag, launched at `ForceShoot`
// metres a second towards the rifle's aim point. Each physics step it sweeps a ray over
// the path it flew since the last step, so it cannot pass through anything however fast it
// goes, and reports what it struck:
//   - a collider with a hit component (AS_BulletHiter): the component's particle, then OnHit;
//   - any other collider: a surface effect chosen by the collider's tag, and on "Metal" the
//     struck root's BarrelHit;
//   - a struck rigid body is pushed along the flight.
// When it is done (first hit, HitCountMax hits, a destroyer tag, or its lifetime) it lets
// go of a riding bullet camera, asks that camera to hand the view back unless it ended in a
// head, and destroys itself.
#include <glm/glm.hpp>

#include <string>
#include <vector>

#include "platform/core/Component.h"
#include "platform/core/GameObject.h"
#include "platform/physics/Collider.h"
#include "platform/physics/Physics.h"

namespace platform {
class Rigidbody;
}

namespace combat {

// The layers a bullet's sweep ignores (2, 4, 26, 27 and 29).
inline constexpr std::uint32_t kBulletSweepMask = 0xD3FFFFEBu;

class AS_Bullet : public platform::Component {
    KV_COMPONENT(AS_Bullet)
  public:
    platform::TemplateRef ParticleHit, WoodHit, SnowHit, MetalHit, ConcreteHit, RedRockHit;
    int Damage = 10;
    float ForceShoot = 1500;  // launch speed, m/s
    int HitForce = 3000;      // push given to struck rigid bodies (newtons over one step)
    int HitCountMax = 10;
    bool DestroyWhenHit = true;
    std::vector<std::string> IgnoreTag{"Player"};
    std::vector<std::string> DestroyerTag{"scene"};
    platform::Ref<platform::GameObject> myCamera;  // the riding camera of a camera bullet
    float LifeTime = 6;  // seconds of game time before a bullet that hit nothing ends
    float EffectLifetime = 7;

    // Runtime.
    std::string hittingTo;  // tag of the last struck collider
    int hitcount = 0;
    bool destroyed = false;

    static void describe(platform::ClassBuilder<AS_Bullet>& c);

    void awake() override;
    void start() override;
    void fixedUpdate() override;
    void update() override;

    // The flight direction (unit): along the velocity once launched.
    glm::vec3 forward() const;
    const glm::vec3& startPosition() const { return startPos_; }
    const glm::vec3& launchDirection() const { return launchDir_; }

  private:
    void hitPass();
    void strike(const platform::RaycastHit& hit, const glm::vec3& dir);
    void surfaceEffect(const platform::RaycastHit& hit);
    void spawnEffect(const platform::TemplateRef& effect, const platform::RaycastHit& hit);
    void finish();

    platform::Ref<platform::Rigidbody> body_;
    glm::vec3 startPos_{0}, launchDir_{0, 0, -1}, lastPos_{0};
    double launchedAt_ = 0;
    std::vector<platform::Ref<platform::Collider>> struck_;
    bool finished_ = false;
};

}  // namespace combat

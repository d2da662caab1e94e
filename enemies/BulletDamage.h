#pragma once
// An enemy bullet: a rigid body the gun pushes towards "Player". It never takes health off
// itself: reaching the player it enables the player-health component (on "HealthHandler"),
// which takes one hit and ignores every other bullet for a second. It marks concrete and red
// rock where it lands, hurts the prisoner through the message "ApplyDamage", and is gone at
// its first contact. A bullet that meets nothing is removed after `lifetime` seconds.
//
// After the per-frame calls it also looks 30 units ahead along the world's forward axis
// (whatever its own heading) and counts a hit on "Player" there, as the game always has.
#include "enemies/EnemyKit.h"
#include "platform/core/Component.h"
#include "platform/core/GameObject.h"
#include "platform/physics/Physics.h"

namespace mission {
class HealthHandler;
}

namespace enemies {

class BulletDamage : public platform::Component {
    KV_COMPONENT(BulletDamage)
  public:
    float damageAmount = 10;  // passed to the prisoner
    platform::TemplateRef concreteHit, redRockHit;
    platform::Ref<mission::HealthHandler> HHScript;  // runtime
    platform::RaycastHit hit;  // runtime: the look-ahead ray's result (empty: not cast)
    float lifetime = 4;        // seconds before a bullet that met nothing is removed
    float impactLifetime = 2;  // seconds an impact mark stays

    static constexpr float kLookAhead = 30;

    static void describe(platform::ClassBuilder<BulletDamage>& c);

    void awake() override;
    void start() override;
    void lateUpdate() override;
    void onCollisionEnter(const platform::Collision& collision) override;

  private:
    void hurtPlayer();
    void mark(const platform::TemplateRef& effect, const glm::vec3& point);

    bool spent_ = false;                          // hit something: the destroy is on its way
    platform::Ref<platform::GameObject> player_;  // "Player" as last found
};

}  // namespace enemies

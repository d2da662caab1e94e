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
    platform::SoundRef crack;  // heard once when it passes within crackRadius of the player
    float crackRadius = 4;     // metres

    static constexpr float kLookAhead = 30;

    static void describe(platform::ClassBuilder<BulletDamage>& c);

    void awake() override;
    void start() override;
    void lateUpdate() override;
    void onCollisionEnter(const platform::Collision& collision) override;

  private:
    void hurtPlayer();
    void mark(const platform::TemplateRef& effect, const glm::vec3& point);
    void crackPast(const glm::vec3& from, const glm::vec3& to);

    bool spent_ = false;  // hit something: the destroy is on its way
    bool cracked_ = false;
    glm::vec3 last_{0};  // where it was a frame ago (its flight this frame, for the crack)
    platform::Ref<platform::GameObject> player_;  // "Player" as last found
};

}  // namespace enemies

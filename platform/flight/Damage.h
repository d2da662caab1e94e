#pragma once
// Damage as the flight kit hands it out: the message "ApplyDamage" with the amount as its
// argument, sent to every component of an object that has that operation. The kit names no
// receiver class: whatever keeps hit points describes an "ApplyDamage" operation and, while
// the message is delivered, may ask damageSource() who is responsible.
#include <glm/glm.hpp>

#include <string_view>

#include "platform/core/Component.h"
#include "platform/core/GameObject.h"

namespace platform {
class World;
}

namespace platform::flight {

inline constexpr std::string_view kApplyDamage = "ApplyDamage";

// The object responsible for the damage being delivered right now; null outside a delivery,
// or when nobody is (an explosion with no shooter, or one whose shooter is gone).
GameObject* damageSource();

// Sends "ApplyDamage" with `damage` to `target`; returns how many components received it.
int sendDamage(GameObject& target, int damage, GameObject* source);

// Whether one of the object's components takes "ApplyDamage".
bool takesDamage(const GameObject& o);

// An explosion at `center`: every active object within `radius` that takes damage gets
// `damage` falling off linearly with its distance (at least 1 inside the radius). Receivers
// are gathered before any is told, so one destroyed by the blast never misses or crashes the
// rest. Returns how many objects were told.
int explode(World& world, const glm::vec3& center, float radius, int damage, GameObject* source);

// An explosion effect that deals its damage on its first frame (rockets and barrels use it
// through their effect templates). Whoever spawns it may set `source`.
class ExplosionDamage : public Component {
    KV_COMPONENT(ExplosionDamage)
  public:
    int Damage = 50;
    float Radius = 15;
    Ref<GameObject> source;

    static void describe(ClassBuilder<ExplosionDamage>& c);
    void start() override;
};

}  // namespace platform::flight

#pragma once
// The kit's hit-point pool. Damage lowers `hp`; at zero or below the object is replaced by
// one of its ragdolls, which takes the blow and lies for 5 s.
#include <glm/glm.hpp>

#include <vector>

#include "platform/core/Component.h"

namespace combat {

class Status : public platform::Component {
    KV_COMPONENT(Status)
  public:
    int hp = 100;
    std::vector<platform::TemplateRef> deadbody;  // ragdolls, by dead index
    float ragdollPush = 0.002f;  // impulse per unit of hit velocity handed to the ragdoll's bodies
    float ragdollLifetime = 5;

    static void describe(platform::ClassBuilder<Status>& c);

    // `velocity` is the bullet's forward times its hit force. An index outside `deadbody`
    // takes the first ragdoll; without any the object simply goes.
    void ApplyDamage(int damage, const glm::vec3& velocity, int deadIndex);

    bool dead() const { return dead_; }
    platform::GameObject* ragdoll() const { return ragdoll_.get(); }

  private:
    bool dead_ = false;
    platform::Ref<platform::GameObject> ragdoll_;
};

}  // namespace combat

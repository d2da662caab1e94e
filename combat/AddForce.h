#pragma once
// Pushes debris or a ragdoll once when it is spawned, or twice with isDelayed (the second
// push 0.2 s later, drawn within the first one's values, so never stronger). RandomForce and
// RandomTurque draw each component between minus and plus its set value. Needs a rigid body
// on the same object; without one it does nothing.
#include <glm/glm.hpp>

#include "platform/core/Component.h"

namespace combat {

class AddForce : public platform::Component {
    KV_COMPONENT(AddForce)
  public:
    glm::vec3 Force{0};
    bool RandomForce = false;
    glm::vec3 TurqueForce{0};
    bool RandomTurque = false;
    bool isDelayed = false;

    static void describe(platform::ClassBuilder<AddForce>& c);
    void start() override;
    void AddForceLater();

  private:
    void push();
};

}  // namespace combat

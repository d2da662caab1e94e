#pragma once
// Camera shake: while `shake` seconds are left and an enemy remains, the object jitters
// along its local Z by up to `shakeAmount` around where it rests; with no shake left, or no
// enemy, it is back at rest at once. The health handler sets `shake` when the player is hit.
// ShakerJS and ShakeScreen behave the same and differ only in their defaults.
#include <glm/glm.hpp>

#include "platform/core/Component.h"

namespace combat {

class CameraShakeBase : public platform::Component {
  public:
    float shake = 1;           // seconds of shaking left
    float shakeAmount = 1;     // largest offset
    float decreaseFactor = 1;  // how fast `shake` runs down

    static void describe(platform::ClassBuilder<CameraShakeBase>& c);
    void awake() override;
    void update() override;

  protected:
    // The local position the object shakes about: where it stood when it woke (the origin
    // for a shake object of its own, as scenes usually give it).
    glm::vec3 rest_{0};
};

class ShakerJS : public CameraShakeBase {
    KV_COMPONENT(ShakerJS)
  public:
    static void describe(platform::ClassBuilder<ShakerJS>& c) { c.base<CameraShakeBase>(); }
};

class ShakeScreen : public CameraShakeBase {
    KV_COMPONENT(ShakeScreen)
  public:
    ShakeScreen() { shakeAmount = 0.7f; }
    static void describe(platform::ClassBuilder<ShakeScreen>& c) { c.base<CameraShakeBase>(); }
};

}  // namespace combat

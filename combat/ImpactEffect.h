#pragma once
// A short-lived puff for impacts and the muzzle: the object grows from `startScale` to
// `endScale` over `seconds` while its renderers fade out, then hides and the component goes.
// The spawner destroys the object.
#include <glm/glm.hpp>

#include <vector>

#include "platform/core/ClassInfo.h"
#include "platform/core/Component.h"
#include "platform/render/RenderComponents.h"

namespace combat {

class ImpactEffect : public platform::Component {
    KV_COMPONENT(ImpactEffect)
  public:
    float seconds = 0.6f;
    float startScale = 0.15f, endScale = 0.9f;
    platform::SoundRef sound;  // heard where it appears (a bullet's impact on its surface)

    static void describe(platform::ClassBuilder<ImpactEffect>& c);
    void start() override;
    void update() override;

  private:
    double born_ = 0;
    float alpha0_ = 1;
    bool done_ = false;
    std::vector<platform::Ref<platform::MeshRenderer>> renderers_;  // found once, at start
};

}  // namespace combat

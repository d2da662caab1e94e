#pragma once
// For a yard where the effects are watched and photographed: puts copies of effect templates
// at marked points, each as a bullet would (turned to the point's forward, gone after 7 s),
// first after `delay` seconds and then every `every` seconds (0: once). Where `messages` has a
// name for a point, the point is sent that message instead (a barrel told it was hit).
#include <string>
#include <vector>

#include "platform/core/ClassInfo.h"
#include "platform/core/Component.h"
#include "platform/core/GameObject.h"

namespace combat {

class FxShowcase : public platform::Component {
    KV_COMPONENT(FxShowcase)
  public:
    std::vector<platform::TemplateRef> effects;
    std::vector<platform::Ref<platform::GameObject>> points;  // one for each effect
    std::vector<std::string> messages;
    float delay = 0.5f;
    float every = 0;

    static void describe(platform::ClassBuilder<FxShowcase>& c);
    void start() override;
    void update() override;

  private:
    double next_ = 0;
};

}  // namespace combat

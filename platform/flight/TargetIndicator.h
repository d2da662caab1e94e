#pragma once
// The target indicator of an aircraft: of the objects tagged TargetTag it picks the one
// nearest the nose (within SeeDistance), and calls it locked while it lies within LockAngle
// of the nose and LockDistance. In the GUI pass it marks every such object the view shows
// with a small frame and the picked one with brackets, red once locked. It may carry a
// cockpit camera (CockpitCamera), which its aircraft registers with the flight view.
#include <glm/glm.hpp>

#include <string>

#include "platform/core/Component.h"
#include "platform/core/GameObject.h"
#include "platform/render/RenderComponents.h"

namespace platform::flight {

class TargetIndicator : public Component {
    KV_COMPONENT(TargetIndicator)
  public:
    std::string TargetTag = "Untagged";
    float SeeDistance = 2500;
    float LockDistance = 900;
    float LockAngle = 14;  // degrees off the nose
    Ref<Camera> CockpitCamera;
    bool ShowMarks = true;
    Color MarkColor{0.55f, 1.0f, 0.6f, 0.9f};
    Color LockColor{1.0f, 0.25f, 0.2f, 1.0f};

    static void describe(ClassBuilder<TargetIndicator>& c);

    GameObject* target() const { return target_.get(); }
    bool locked() const { return locked_ && target_; }
    // The angle in degrees between the nose and an object.
    float angleTo(const GameObject& o) const;

    void update() override;
    void onGUI() override;

  private:
    Ref<GameObject> target_;
    bool locked_ = false;
};

}  // namespace platform::flight

#pragma once
// The camera views of a flight: a list of cameras of which exactly one is enabled, cycled
// by SwitchCamera. Cameras may be added at run time (a cockpit camera registered by its
// aircraft). A camera that is destroyed drops out, and the next one left takes over.
//
// ChaseCamera: a camera that follows an object from behind and above, easing after it.
#include <glm/glm.hpp>

#include <vector>

#include "platform/core/Component.h"
#include "platform/core/GameObject.h"
#include "platform/render/RenderComponents.h"

namespace platform::flight {

class FlightView : public Component {
    KV_COMPONENT(FlightView)
  public:
    std::vector<Ref<Camera>> Cameras;
    int Index = 0;

    static void describe(ClassBuilder<FlightView>& c);

    void AddCamera(Camera& camera);
    void SwitchCamera();
    // The camera in use, or null when none is left.
    Camera* current() const;

    void start() override;
    void lateUpdate() override;

  private:
    void apply();
};

class ChaseCamera : public Component {
    KV_COMPONENT(ChaseCamera)
  public:
    Ref<GameObject> Target;
    glm::vec3 Offset{0, 5, 20};  // in the target's frame: above and behind
    float Follow = 5;            // how quickly it catches up (1/s)
    float LookAhead = 40;        // metres ahead of the target it looks at

    static void describe(ClassBuilder<ChaseCamera>& c);
    void start() override;
    void lateUpdate() override;
};

}  // namespace platform::flight

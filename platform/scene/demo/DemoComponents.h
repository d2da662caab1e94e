#pragma once
// Two tiny components for the Demo scene, which shows scene files end to end before the
// game's own scenes exist: a greeter that logs one line on start (and may spawn a
// template), and a spinner.
#include "platform/core/World.h"
#include "platform/scene/ComponentRegistry.h"

namespace platform::demo {

enum class Axis { X, Y, Z };

class DemoSpinner : public Component {
    KV_COMPONENT(DemoSpinner)
  public:
    float speed = 45;  // degrees per second
    Axis axis = Axis::Y;

    void update() override;
    static void describe(ClassBuilder<DemoSpinner>& c);
};

class DemoGreeter : public Component {
    KV_COMPONENT(DemoGreeter)
  public:
    std::string greeting = "Hello";
    Ref<DemoSpinner> watch;  // a spinner elsewhere in the scene
    std::vector<Ref<GameObject>> friends;
    TemplateRef spawn;  // copied in front of the greeter on start, if set

    void start() override;
    static void describe(ClassBuilder<DemoGreeter>& c);
};

void registerSceneDemo(ComponentRegistry& r);

}  // namespace platform::demo

template <>
struct platform::EnumNames<platform::demo::Axis> {
    static std::vector<std::string> get() { return {"X", "Y", "Z"}; }
};

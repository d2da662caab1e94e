#pragma once
// A world with a screen, the input service and the UI system, stepped at 60 frames a second.
#include <gtest/gtest.h>

#include "platform/core/World.h"
#include "platform/input/Input.h"
#include "platform/ui/UiComponents.h"
#include "platform/ui/UiSystem.h"

namespace uitest {

using namespace platform;

class Receiver : public Component {
    KV_COMPONENT(Receiver)
  public:
    int clicks = 0;
    float value = -1;
    bool flag = false;
    std::string said;
    void Click() { ++clicks; }
    void SetValue(float v) { value = v; }
    void SetFlag(bool b) { flag = b; }
    void Say(std::string s) { said = std::move(s); }
    static void describe(ClassBuilder<Receiver>& c) {
        c.op("Click", &Receiver::Click)
            .op("SetValue", &Receiver::SetValue)
            .op("SetFlag", &Receiver::SetFlag)
            .op("Say", &Receiver::Say);
    }
};

struct UiFixture : ::testing::Test {
    Log log;
    std::shared_ptr<CaptureSink> sink = std::make_shared<CaptureSink>();
    World world{log};
    Screen screen{1280, 720};
    Input input{log};
    std::unique_ptr<UiSystem> ui;

    UiFixture() {
        log.addSink(sink);
        world.setService<Screen>(&screen);
        world.setService<Input>(&input);
        world.addSystem(&input);
        ui = std::make_unique<UiSystem>(world, &input);
        world.addSystem(ui.get());
    }
    ~UiFixture() override {
        world.removeSystem(ui.get());
        world.removeSystem(&input);
    }
    void step(int frames = 1) {
        for (int i = 0; i < frames; ++i) world.frame(1.0 / 60);
    }

    // A 1280x720 reference canvas, so canvas units are pixels (y up).
    GameObject& canvas(const char* name = "Canvas", int sortOrder = 0) {
        auto& o = world.createObject(name);
        auto& c = o.addComponent<Canvas>();
        c.referenceResolution = {1280, 720};
        c.sortOrder = sortOrder;
        return o;
    }
    // An element pinned at the bottom-left corner: x, y (from the bottom), width, height.
    GameObject& element(GameObject& parent, const char* name, glm::vec4 r) {
        auto& o = world.createObject(name, &parent);
        auto& rt = o.addComponent<RectTransform>();
        rt.anchorMin = rt.anchorMax = {0, 0};
        rt.pivot = {0, 0};
        rt.anchoredPosition = {r.x, r.y};
        rt.sizeDelta = {r.z, r.w};
        return o;
    }
    Button& button(GameObject& parent, const char* name, glm::vec4 r,
                   std::vector<std::string> onClick) {
        auto& o = element(parent, name, r);
        o.addComponent<Image>();
        auto& b = o.addComponent<Button>();
        b.onClick = std::move(onClick);
        return b;
    }
    // The middle of an element as a pixel from the top-left.
    glm::vec2 centerOf(const GameObject& o) {
        return o.getComponent<RectTransform>()->screenRect().center();
    }
};

}  // namespace uitest

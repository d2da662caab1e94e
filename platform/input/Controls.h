#pragma once
// On-screen touch controls: a look pad, buttons, a joystick and a zoom slider. They work with
// fingers and with the mouse, write their outputs into named axes and buttons of the input
// service (stage 1 of the frame, so game code reads them in the same frame), and the UI
// module draws them.
//
// Layout, as a designer sets it: a point `anchor` of the screen (0..1, origin bottom-left),
// an offset `position` and a `size` in reference pixels, and a `pivot` (0..1 of the
// control, origin bottom-left) placed at anchor + position. Reference pixels are scaled by
// screen height / `referenceHeight`, so the layout keeps its shape on every screen, and by
// the player's size for the controls (Input::setControlsLook), which also fades them.
#include <string>
#include <vector>

#include "platform/core/Component.h"
#include "platform/core/Screen.h"
#include "platform/input/Pointer.h"

namespace platform {

class Input;

class VirtualControl : public Component, public PointerTarget, public InputClient {
  public:
    glm::vec2 anchor{0.5f, 0.5f};
    glm::vec2 pivot{0.5f, 0.5f};
    glm::vec2 position{0, 0};
    glm::vec2 size{200, 200};
    float referenceHeight = 1080;
    int sortOrder = 0;  // with canvases of the same order, controls lie above (pads below)
    bool visible = true;
    TextureRef texture;
    Color color{1, 1, 1, 0.35f};
    Color pressedColor{1, 1, 1, 0.6f};
    std::string label;

    // Where it is on `screen`, in top-left pixels, at the player's size for the controls.
    Rect screenRect(const Screen& screen) const;
    // The player's size and opacity for every on-screen control (the input's controls look).
    float playerScale() const;
    float playerOpacity() const;
    bool pressed() const { return pointer_ != kNoPointer; }

    void onEnable() override;
    void onDisable() override;
    // Joins the input service (onEnable does; the service does it for controls enabled
    // before it existed).
    void connect(Input& input) override;
    int pointerOrder() const override { return sortOrder * 4 + 2; }
    bool pointerDown(const PointerEvent& e) override;
    void pointerUp(const PointerEvent& e) override;

    // Each frame, after the pointer events: write outputs into the input service.
    virtual void feed(Input&) {}

  protected:
    template <class T>
    static void describeLayout(ClassBuilder<T>& c) {
        // The members live in this base: name them as members of T for the builder.
        c.field("anchor", static_cast<glm::vec2 T::*>(&T::anchor))
            .field("pivot", static_cast<glm::vec2 T::*>(&T::pivot))
            .field("position", static_cast<glm::vec2 T::*>(&T::position))
            .field("size", static_cast<glm::vec2 T::*>(&T::size))
            .field("referenceHeight", static_cast<float T::*>(&T::referenceHeight))
            .field("sortOrder", static_cast<int T::*>(&T::sortOrder))
            .field("visible", static_cast<bool T::*>(&T::visible))
            .field("texture", static_cast<TextureRef T::*>(&T::texture))
            .field("color", static_cast<Color T::*>(&T::color))
            .field("pressedColor", static_cast<Color T::*>(&T::pressedColor))
            .field("label", static_cast<std::string T::*>(&T::label));
    }
    virtual void pressedAt(glm::vec2) {}
    virtual void released() {}
    // How the player's size applies along x and y (both, for most controls).
    virtual glm::vec2 playerScaleAxes(float s) const { return {s, s}; }
    const Screen& screen() const;
    static constexpr int kNoPointer = -1000000;
    int pointer_ = kNoPointer;
};

// The look pad: a drag anywhere in its area turns the view. Motion in pixels, made
// resolution-free through the reference height, times `sensitivity`, goes to the axes
// (up is positive Y); the input's look scale applies on top.
class TouchPad : public VirtualControl {
    KV_COMPONENT(TouchPad)
  public:
    TouchPad();
    std::string axisX = "Mouse X";
    std::string axisY = "Mouse Y";
    float sensitivity = 0.1f;
    bool invertY = false;

    int pointerOrder() const override { return sortOrder * 4; }
    void connect(Input& input) override;
    void pointerMove(const PointerEvent& e) override;
    void feed(Input& input) override;
    static void describe(ClassBuilder<TouchPad>& c);

  private:
    glm::vec2 moved_{0};
};

// A held button: its named button is held while a pointer presses it; `key`, if set, is
// also reported pressed (down this frame) when the press starts.
class VirtualButton : public VirtualControl {
    KV_COMPONENT(VirtualButton)
  public:
    VirtualButton();
    std::string buttonName = "Fire1";
    std::string key;

    void onEnable() override;
    void feed(Input& input) override;
    static void describe(ClassBuilder<VirtualButton>& c);

  protected:
    void pressedAt(glm::vec2) override { pressStarted_ = true; }

  private:
    bool pressStarted_ = false;
};

// A thumb stick: the knob's offset from the centre, over the radius, gives two axes in
// -1..1 (up positive); inside `deadZone` it reads 0.
class VirtualJoystick : public VirtualControl {
    KV_COMPONENT(VirtualJoystick)
  public:
    VirtualJoystick();
    std::string horizontalAxis = "Horizontal";
    std::string verticalAxis = "Vertical";
    float deadZone = 0.1f;

    glm::vec2 knob() const { return knob_; }  // -1..1, y up
    void onEnable() override;
    void connect(Input& input) override;
    void pointerMove(const PointerEvent& e) override;
    void feed(Input& input) override;
    static void describe(ClassBuilder<VirtualJoystick>& c);

  protected:
    void pressedAt(glm::vec2 p) override { moveKnob(p); }
    void released() override { knob_ = {0, 0}; }

  private:
    void moveKnob(glm::vec2 p);
    glm::vec2 knob_{0};
};

// A zoom strip: a press or drag sets its value from the position along it (bottom = min
// when vertical, left = min otherwise). The value is the axis `axisName` each frame; each
// change runs the `onValueChanged` bindings (see Binding.h) with the new value.
class ZoomSlider : public VirtualControl {
    KV_COMPONENT(ZoomSlider)
  public:
    ZoomSlider();
    std::string axisName = "Zoom";
    float minValue = 0, maxValue = 1, value = 0;
    bool wholeNumbers = false;
    bool vertical = true;
    std::vector<std::string> onValueChanged;

    float normalizedValue() const;
    void setValue(float v);  // clamps (and rounds); runs the bindings if it changed
    void connect(Input& input) override;
    void pointerMove(const PointerEvent& e) override;
    void feed(Input& input) override;
    static void describe(ClassBuilder<ZoomSlider>& c);

  protected:
    void pressedAt(glm::vec2 p) override { valueAt(p); }
    // A bigger strip is a wider one: its length is the zoom's travel, and a longer one would
    // run into whatever sits above and below it.
    glm::vec2 playerScaleAxes(float s) const override {
        return vertical ? glm::vec2(s, 1) : glm::vec2(1, s);
    }

  private:
    void valueAt(glm::vec2 p);
};

// Every control class, for the scene loader's registry (anything with add<T>()).
template <class Reg>
void registerInputComponents(Reg& r) {
    r.template add<TouchPad>();
    r.template add<VirtualButton>();
    r.template add<VirtualJoystick>();
    r.template add<ZoomSlider>();
}

}  // namespace platform

#pragma once
// The retained UI's interactive elements. Each reacts to pointers routed by its canvas:
// a press starts on it, a click is a release over the same element; a non-interactable one
// still takes the press (it is there, greyed) but does nothing. What they run is bound in
// scene files by name (see platform/input/Binding.h); code may add listeners too.
#include <functional>
#include <string>
#include <vector>

#include "platform/core/Component.h"
#include "platform/ui/Graphics.h"
#include "platform/ui/RectTransform.h"

namespace platform {

class UiPainter;

class Selectable : public Component {
  public:
    bool interactable = true;
    Color normalColor{1, 1, 1, 1};
    Color pressedColor{0.78f, 0.78f, 0.78f, 1};
    Color disabledColor{0.78f, 0.78f, 0.78f, 0.5f};
    Ref<Image> targetGraphic;  // tinted by the state; empty: the Image on this object

    bool isPressed() const { return presses_ > 0; }
    Color stateTint() const;
    const Graphic* tinted() const;  // the graphic the state colours

    // From the canvas (pixels, top-left origin; r is this element's rectangle).
    virtual void onPress(glm::vec2, const Rect&) {}
    virtual void onDrag(glm::vec2, const Rect&) {}
    virtual void onPointerClick() {}
    virtual void drawSelf(UiPainter&, const Rect&, float /*pixelsPerUnit*/) const {}
    void pressBegan() { ++presses_; }
    void pressEnded() { presses_ = presses_ > 0 ? presses_ - 1 : 0; }
    void onDisable() override { presses_ = 0; }

  protected:
    template <class T>
    static void describeSelectable(ClassBuilder<T>& c) {
        c.field("interactable", static_cast<bool T::*>(&T::interactable))
            .field("normalColor", static_cast<Color T::*>(&T::normalColor))
            .field("pressedColor", static_cast<Color T::*>(&T::pressedColor))
            .field("disabledColor", static_cast<Color T::*>(&T::disabledColor))
            .field("targetGraphic", static_cast<Ref<Image> T::*>(&T::targetGraphic));
    }

  private:
    int presses_ = 0;
};

class Button : public Selectable {
    KV_COMPONENT(Button)
  public:
    std::vector<std::string> onClick;  // bindings, run in order

    // Runs the bindings, then the listeners; what a click does.
    void click();
    void addListener(std::function<void()> f) { listeners_.push_back(std::move(f)); }
    void removeAllListeners() { listeners_.clear(); }
    void onPointerClick() override { click(); }
    static void describe(ClassBuilder<Button>& c);

  private:
    std::vector<std::function<void()>> listeners_;
};

enum class SliderDirection { LeftToRight, RightToLeft, BottomToTop, TopToBottom };

template <>
struct EnumNames<SliderDirection> {
    static std::vector<std::string> get() {
        return {"LeftToRight", "RightToLeft", "BottomToTop", "TopToBottom"};
    }
};

// A value between min and max, set by pressing or dragging along it. With fillRect or
// handleRect set, it moves those children's anchors as the value changes; with neither it
// draws a plain track, fill and knob itself.
class Slider : public Selectable {
    KV_COMPONENT(Slider)
  public:
    float minValue = 0, maxValue = 1, value = 0;
    bool wholeNumbers = false;
    SliderDirection direction = SliderDirection::LeftToRight;
    Ref<RectTransform> fillRect, handleRect;
    std::vector<std::string> onValueChanged;  // bindings, given the new value
    Color backgroundColor{0.15f, 0.15f, 0.15f, 0.8f};
    Color fillColor{0.85f, 0.85f, 0.85f, 0.9f};
    Color handleColor{1, 1, 1, 1};

    // Clamps (and rounds) and, if it changed, runs the bindings and listeners.
    void setValue(float v);
    void setValueWithoutNotify(float v);
    float normalizedValue() const;
    void setNormalizedValue(float t) { setValue(minValue + t * (maxValue - minValue)); }
    void addListener(std::function<void(float)> f) { listeners_.push_back(std::move(f)); }
    void removeAllListeners() { listeners_.clear(); }

    void onPress(glm::vec2 p, const Rect& r) override { valueAt(p, r); }
    void onDrag(glm::vec2 p, const Rect& r) override { valueAt(p, r); }
    void drawSelf(UiPainter& p, const Rect& r, float pixelsPerUnit) const override;
    void updateVisuals();
    void start() override { updateVisuals(); }
    static void describe(ClassBuilder<Slider>& c);

  private:
    void valueAt(glm::vec2 p, const Rect& r);
    float clampValue(float v) const;
    std::vector<std::function<void(float)>> listeners_;
};

// An on/off switch; a click flips it. `graphic` (a check mark) is shown while on; without
// one it draws a plain box.
class Toggle : public Selectable {
    KV_COMPONENT(Toggle)
  public:
    bool isOn = true;
    Ref<Image> graphic;
    std::vector<std::string> onValueChanged;  // bindings, given the new state

    void setIsOn(bool on);  // runs the bindings and listeners if it changed
    void setIsOnWithoutNotify(bool on);
    void addListener(std::function<void(bool)> f) { listeners_.push_back(std::move(f)); }
    void onPointerClick() override { setIsOn(!isOn); }
    void start() override { setIsOnWithoutNotify(isOn); }
    void drawSelf(UiPainter& p, const Rect& r, float pixelsPerUnit) const override;
    static void describe(ClassBuilder<Toggle>& c);

  private:
    std::vector<std::function<void(bool)>> listeners_;
};

}  // namespace platform

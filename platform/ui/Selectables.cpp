/*
 * Gives the buttons, sliders and toggles of the retained UI their state, their notifications and a
 * fallback look. A press or drag on a slider becomes a fraction of its length, then a clamped
 * value, then moved anchors, and last the calls to bindings and listeners. A toggle follows the
 * same order: state first, visuals second, callbacks last, so a callback sees the finished change.
 * When the scene supplies no pictures, drawSelf paints plain shapes in the state's tint.
 */
#include "platform/ui/Selectables.h"

#include <algorithm>
#include <cmath>

#include "platform/core/World.h"
#include "platform/input/Binding.h"
#include "platform/ui/UiPainter.h"

namespace platform {

// --- Selectable ----------------------------------------------------------------------------

Color Selectable::stateTint() const {
    // Disabled wins over pressed, so a greyed element that still takes a press does not change
    // colour.
    if (!interactable) return disabledColor;
    return isPressed() ? pressedColor : normalColor;
}

const Graphic* Selectable::tinted() const {
    // The explicit target may sit on another object. Without one the lookup falls back to this
    // object's Image, and the result is null when there is none.
    if (auto* g = targetGraphic.get()) return g;
    return getComponent<Image>();
}

// --- Button --------------------------------------------------------------------------------

void Button::click() {
    invokeBindings(world(), gameObject(), onClick, Value{}, Component::describe());
    auto listeners = listeners_;  // a listener may add or clear listeners
    for (auto& f : listeners) world().guarded(*this, "onClick listener", f);
}

void Button::describe(ClassBuilder<Button>& c) {
    describeSelectable(c);
    c.field("onClick", &Button::onClick).op("click", &Button::click);
}

// --- Slider --------------------------------------------------------------------------------

float Slider::clampValue(float v) const {
    // The two ends are sorted first because std::clamp is undefined when the low bound exceeds the
    // high one. With minValue 10 and maxValue 0, an input of 12 becomes 10.
    const float lo = std::min(minValue, maxValue), hi = std::max(minValue, maxValue);
    v = std::clamp(v, lo, hi);
    return wholeNumbers ? std::round(v) : v;
}

float Slider::normalizedValue() const {
    // Equal ends would divide by zero, so they give 0. A descending range works because both
    // differences change sign: from 10 to 0, a value of 7.5 gives -2.5 / -10 = 0.25.
    return maxValue != minValue ? std::clamp((value - minValue) / (maxValue - minValue), 0.0f, 1.0f)
                                : 0.0f;
}

void Slider::setValueWithoutNotify(float v) {
    value = clampValue(v);
    updateVisuals();
}

void Slider::setValue(float v) {
    const float nv = clampValue(v);
    // Compares after clamping and rounding. With wholeNumbers on and the value at 3, a drag to 3.2
    // rounds back to 3 and notifies nobody. It also ends the recursion when a callback sets the
    // same value again.
    if (nv == value) return;
    value = nv;
    updateVisuals();
    invokeBindings(world(), gameObject(), onValueChanged, Value(value), Component::describe());
    auto listeners = listeners_;
    // The lambda reads the member when it runs, so if one listener changes the value, those after
    // it receive the newer one.
    for (auto& f : listeners) world().guarded(*this, "onValueChanged listener", [&] { f(value); });
}

void Slider::updateVisuals() {
    const float n = normalizedValue();
    const bool horizontal =
        direction == SliderDirection::LeftToRight || direction == SliderDirection::RightToLeft;
    const bool reversed =
        direction == SliderDirection::RightToLeft || direction == SliderDirection::TopToBottom;
    const int axis = horizontal ? 0 : 1;
    if (auto* fill = fillRect.get()) {
        // Both anchors are reset first, so an end moved under another direction does not stay
        // behind. At n = 0.25, LeftToRight sets anchorMax.x to 0.25, while TopToBottom sets
        // anchorMin.y to 0.75, the top quarter, since layout has y up.
        fill->anchorMin = {0, 0};
        fill->anchorMax = {1, 1};
        if (reversed)
            fill->anchorMin[axis] = 1 - n;
        else
            fill->anchorMax[axis] = n;
    }
    if (auto* handle = handleRect.get()) {
        const float at = reversed ? 1 - n : n;
        // Equal anchors pin the handle to a point along the slider, so its length there comes from
        // its own sizeDelta. Across the slider the anchors spread over the whole parent.
        handle->anchorMin[axis] = handle->anchorMax[axis] = at;
        handle->anchorMin[1 - axis] = 0;
        handle->anchorMax[1 - axis] = 1;
    }
}

void Slider::valueAt(glm::vec2 p, const Rect& r) {
    float t = 0;
    switch (direction) {
        case SliderDirection::LeftToRight:
            // A rectangle without length gives 0 in each direction, which selects minValue instead
            // of dividing by zero.
            t = r.width > 0 ? (p.x - r.x) / r.width : 0;
            break;
        case SliderDirection::RightToLeft:
            t = r.width > 0 ? 1 - (p.x - r.x) / r.width : 0;
            break;
        case SliderDirection::BottomToTop:
            // Pointer pixels run downwards, so this direction measures from the bottom edge. With
            // r.y 100, height 200 and p.y 250, t is (300 - 250) / 200 = 0.25.
            t = r.height > 0 ? (r.y + r.height - p.y) / r.height : 0;
            break;
        case SliderDirection::TopToBottom:
            t = r.height > 0 ? (p.y - r.y) / r.height : 0;
            break;
    }
    // A drag may leave the rectangle; clamping holds the value at the nearer end.
    setNormalizedValue(std::clamp(t, 0.0f, 1.0f));
}

void Slider::drawSelf(UiPainter& p, const Rect& r, float) const {
    if (fillRect || handleRect) return;  // the scene's own pictures show it
    const Color tint = stateTint();
    const bool horizontal =
        direction == SliderDirection::LeftToRight || direction == SliderDirection::RightToLeft;
    const float n = normalizedValue();
    // A track along the long side, half the short side thick.
    Rect track = r;
    if (horizontal) {
        track.height = r.height * 0.4f;
        track.y = r.y + (r.height - track.height) * 0.5f;
    } else {
        track.width = r.width * 0.4f;
        track.x = r.x + (r.width - track.width) * 0.5f;
    }
    p.rect(track, multiply(backgroundColor, tint));
    Rect fill = track;
    glm::vec2 knob;
    switch (direction) {
        case SliderDirection::LeftToRight:
            fill.width *= n;
            knob = {fill.x + fill.width, r.center().y};
            break;
        case SliderDirection::RightToLeft:
            // The start moves before the width shrinks, because the shift needs the full track
            // width. A track at x 0, 200 wide, with n = 0.25 gives a fill from 150 to 200 and the
            // knob at 150.
            fill.x += fill.width * (1 - n);
            fill.width *= n;
            knob = {fill.x, r.center().y};
            break;
        case SliderDirection::BottomToTop:
            fill.y += fill.height * (1 - n);
            fill.height *= n;
            knob = {r.center().x, fill.y};
            break;
        case SliderDirection::TopToBottom:
            fill.height *= n;
            knob = {r.center().x, fill.y + fill.height};
            break;
    }
    p.rect(fill, multiply(fillColor, tint));
    const float radius = (horizontal ? r.height : r.width) * 0.5f;
    p.circle(knob, radius, multiply(handleColor, tint));
}

void Slider::describe(ClassBuilder<Slider>& c) {
    describeSelectable(c);
    c.field("minValue", &Slider::minValue)
        .field("maxValue", &Slider::maxValue)
        .field("value", &Slider::value)
        .field("wholeNumbers", &Slider::wholeNumbers)
        .field("direction", &Slider::direction)
        .field("fillRect", &Slider::fillRect)
        .field("handleRect", &Slider::handleRect)
        .field("onValueChanged", &Slider::onValueChanged)
        .field("backgroundColor", &Slider::backgroundColor)
        .field("fillColor", &Slider::fillColor)
        .field("handleColor", &Slider::handleColor)
        .op("setValue", &Slider::setValue);
}

// --- Toggle --------------------------------------------------------------------------------

void Toggle::setIsOnWithoutNotify(bool on) {
    isOn = on;
    // Applied even when the state is unchanged: start() relies on this to bring the check mark in
    // line with the initial isOn.
    if (auto* g = graphic.get()) g->setEnabled(on);
}

void Toggle::setIsOn(bool on) {
    if (on == isOn) return;
    setIsOnWithoutNotify(on);
    invokeBindings(world(), gameObject(), onValueChanged, Value(isOn), Component::describe());
    auto listeners = listeners_;
    for (auto& f : listeners) world().guarded(*this, "onValueChanged listener", [&] { f(isOn); });
}

void Toggle::drawSelf(UiPainter& p, const Rect& r, float) const {
    if (graphic) return;
    const Color tint = stateTint();
    const float side = std::min(r.width, r.height);
    // The box is a square at the left edge, centred vertically. In a 100 by 40 rectangle it is 40
    // by 40, with an inset of 8.8 and so a mark 22.4 wide.
    const Rect box{r.x, r.y + (r.height - side) * 0.5f, side, side};
    p.rect(box, multiply({0.1f, 0.1f, 0.1f, 0.7f}, tint));
    p.outline(box, multiply({1, 1, 1, 0.9f}, tint), std::max(1.0f, side * 0.06f));
    if (isOn) {
        const float inset = side * 0.22f;
        p.rect({box.x + inset, box.y + inset, side - 2 * inset, side - 2 * inset},
               multiply({1, 1, 1, 1}, tint));
    }
}

void Toggle::describe(ClassBuilder<Toggle>& c) {
    describeSelectable(c);
    c.field("isOn", &Toggle::isOn)
        .field("graphic", &Toggle::graphic)
        .field("onValueChanged", &Toggle::onValueChanged)
        .op("setIsOn", &Toggle::setIsOn);
}

}  // namespace platform

/*
 * Turns presses and drags on screen areas into named axes, buttons and keys. A control joins the
 * input service when enabled, and one pointer at a time captures it through pointer_, which stays
 * set until that pointer lifts or the control is disabled. Pointer events only update the
 * control's own state; feed later writes that state to the input service. The zoom slider also
 * runs its bindings as soon as its value changes, without waiting for feed.
 */
#include "platform/input/Controls.h"

#include <algorithm>
#include <cmath>

#include "platform/core/World.h"
#include "platform/input/Binding.h"
#include "platform/input/Input.h"

namespace platform {

namespace {
const Screen kDefaultScreen{};
}

// --- VirtualControl ------------------------------------------------------------------------

const Screen& VirtualControl::screen() const {
    if (auto* in = world().service<Input>()) return in->screen();
    if (auto* s = world().service<Screen>()) return *s;
    return kDefaultScreen;
}

float VirtualControl::playerScale() const {
    const Input* in = world().service<Input>();
    return in ? in->controlsScale() : 1.0f;
}

float VirtualControl::playerOpacity() const {
    const Input* in = world().service<Input>();
    return in ? in->controlsOpacity() : 1.0f;
}

// Position is scaled along with size, so a control enlarged by the player also moves further from
// its anchor. With VirtualButton's defaults on a 1920x1080 screen at player scale 1, the pivot
// lands at (1840, 80) from the bottom left, and the result is x 1620, y 780, 220 by 220 pixels.
Rect VirtualControl::screenRect(const Screen& s) const {
    const glm::vec2 scale =
        (referenceHeight > 0 ? s.height / referenceHeight : 1.0f) * playerScaleAxes(playerScale());
    const glm::vec2 px = size * scale;
    // Bottom-left layout space, then flipped to the GUI's top-left pixels.
    const glm::vec2 pivotAt = anchor * glm::vec2(s.width, s.height) + position * scale;
    const glm::vec2 minUp = pivotAt - px * pivot;
    return Rect{minUp.x, s.height - (minUp.y + px.y), px.x, px.y};
}

void VirtualControl::onEnable() {
    if (auto* in = world().service<Input>()) connect(*in);
}

void VirtualControl::connect(Input& in) {
    in.addControl(this);
    in.addPointerTarget(this, this);
}

void VirtualControl::onDisable() {
    if (auto* in = world().service<Input>()) {
        in->removePointerTarget(this);
        in->removeControl(this);
    }
    // The control has just left the service, so a held press is ended here rather than by
    // pointerUp. pressed() reads pointer_, so the id is cleared only afterwards.
    if (pressed()) released();
    pointer_ = kNoPointer;
}

bool VirtualControl::pointerDown(const PointerEvent& e) {
    // A second finger on a held control is refused, so the first keeps it until it lifts.
    if (pressed() || !isActiveAndEnabled() || !screenRect(screen()).contains(e.position))
        return false;
    pointer_ = e.pointerId;
    pressedAt(e.position);
    return true;
}

void VirtualControl::pointerUp(const PointerEvent& e) {
    if (e.pointerId != pointer_) return;
    // Cleared before the hook runs, so pressed() is already false inside released().
    pointer_ = kNoPointer;
    released();
}

// --- TouchPad ------------------------------------------------------------------------------

TouchPad::TouchPad() {
    anchor = {0.5f, 0.5f};
    // In reference pixels this covers a 16:9 screen at player scale 1.
    size = {1920, 1080};
    // pointerDown does not look at this flag, so the hidden pad still takes presses.
    visible = false;
    color = {1, 1, 1, 0.08f};
}

void TouchPad::connect(Input& in) {
    VirtualControl::connect(in);
    in.declareAxis(axisX, true);
    in.declareAxis(axisY, true);
}

void TouchPad::pointerMove(const PointerEvent& e) {
    // Adds up, because several moves may arrive between two feeds.
    if (e.pointerId == pointer_) moved_ += e.delta;
}

void TouchPad::feed(Input& input) {
    // Equal drags relative to screen height give equal output: with sensitivity 0.1 and reference
    // height 1080, 100 pixels on a 1080 screen and 200 on a 2160 screen both feed 10.
    const float perPixel =
        sensitivity * (input.screen().height > 0 ? referenceHeight / input.screen().height : 1.0f);
    if (moved_.x != 0) input.feedAxis(axisX, moved_.x * perPixel);
    // Pixel y grows downward, so the sign is flipped to make an upward drag positive unless
    // invertY is set.
    if (moved_.y != 0) input.feedAxis(axisY, (invertY ? moved_.y : -moved_.y) * perPixel);
    // Cleared so that each motion is fed once.
    moved_ = {0, 0};
}

void TouchPad::describe(ClassBuilder<TouchPad>& c) {
    describeLayout(c);
    c.field("axisX", &TouchPad::axisX)
        .field("axisY", &TouchPad::axisY)
        .field("sensitivity", &TouchPad::sensitivity)
        .field("invertY", &TouchPad::invertY);
}

// --- VirtualButton -------------------------------------------------------------------------

VirtualButton::VirtualButton() {
    anchor = {1, 0};
    pivot = {1, 0};
    position = {-80, 80};
    size = {220, 220};
    color = {1, 0.25f, 0.2f, 0.45f};
    pressedColor = {1, 0.35f, 0.3f, 0.8f};
}

void VirtualButton::onEnable() {
    VirtualControl::onEnable();
    // Drops a press that began before the control was disabled and was not yet fed.
    pressStarted_ = false;
}

void VirtualButton::feed(Input& input) {
    if (!buttonName.empty()) input.feedButton(buttonName, pressed());
    // The flag is set at the press and cleared here, so the key is reported once per press, even
    // if the pointer has lifted by now.
    if (pressStarted_ && !key.empty()) input.feedKey(key);
    pressStarted_ = false;
}

void VirtualButton::describe(ClassBuilder<VirtualButton>& c) {
    describeLayout(c);
    c.field("buttonName", &VirtualButton::buttonName).field("key", &VirtualButton::key);
}

// --- VirtualJoystick -----------------------------------------------------------------------

VirtualJoystick::VirtualJoystick() {
    anchor = {0, 0};
    pivot = {0, 0};
    position = {80, 80};
    size = {260, 260};
}

void VirtualJoystick::onEnable() {
    VirtualControl::onEnable();
    knob_ = {0, 0};
}

void VirtualJoystick::connect(Input& in) {
    VirtualControl::connect(in);
    in.declareAxis(horizontalAxis);
    in.declareAxis(verticalAxis);
}

void VirtualJoystick::moveKnob(glm::vec2 p) {
    const Rect r = screenRect(screen());
    // The floor of one pixel avoids dividing by zero for a control of no size.
    const float radius = std::max(1.0f, std::min(r.width, r.height) * 0.5f);
    glm::vec2 d = (p - r.center()) / radius;
    d.y = -d.y;
    const float len = glm::length(d);
    // Past the rim the knob keeps its direction but is held at length 1. With radius 130, a touch
    // 65 pixels right of the centre gives 0.5.
    knob_ = len > 1 ? d / len : d;
}

void VirtualJoystick::pointerMove(const PointerEvent& e) {
    if (e.pointerId == pointer_) moveKnob(e.position);
}

void VirtualJoystick::feed(Input& input) {
    glm::vec2 v = knob_;
    const float len = glm::length(v);
    // Output grows smoothly from 0 at the dead zone's edge to 1 at the rim: with deadZone 0.1, a
    // length of 0.55 becomes 0.45 / 0.9 = 0.5. The 0.99 cap keeps the divisor above zero, and a
    // centred knob takes the first branch, so len is not zero in the division.
    if (len <= deadZone)
        v = {0, 0};
    else
        v *=
            (len - deadZone) / (1 - std::min(deadZone, 0.99f)) / len;  // rescale past the dead zone
    input.feedAxis(horizontalAxis, v.x);
    input.feedAxis(verticalAxis, v.y);
}

void VirtualJoystick::describe(ClassBuilder<VirtualJoystick>& c) {
    describeLayout(c);
    c.field("horizontalAxis", &VirtualJoystick::horizontalAxis)
        .field("verticalAxis", &VirtualJoystick::verticalAxis)
        .field("deadZone", &VirtualJoystick::deadZone);
}

// --- ZoomSlider ----------------------------------------------------------------------------

ZoomSlider::ZoomSlider() {
    // Along the left edge, above the joystick's corner.
    anchor = {0, 0.5f};
    pivot = {0, 0.5f};
    position = {40, 60};
    size = {110, 440};
}

float ZoomSlider::normalizedValue() const {
    // An empty or reversed range reads as 0, which also avoids a division by zero.
    return maxValue > minValue ? std::clamp((value - minValue) / (maxValue - minValue), 0.0f, 1.0f)
                               : 0.0f;
}

void ZoomSlider::setValue(float v) {
    // The limits may be given in reverse order, while std::clamp requires the lower one first.
    const float lo = std::min(minValue, maxValue), hi = std::max(minValue, maxValue);
    v = std::clamp(v, lo, hi);
    if (wholeNumbers) v = std::round(v);
    // Holding still runs no bindings. Because value is stored before they run, a binding that sets
    // the same value again returns here instead of recursing.
    if (v == value) return;
    value = v;
    // The qualifier is needed because the static describe of this class hides the inherited one.
    invokeBindings(world(), gameObject(), onValueChanged, Value(value), Component::describe());
}

// A strip with top y 100 and height 400, touched at y 200, gives t = (500 - 200) / 400 = 0.75, or
// 3 on a range of 0 to 4. Drags beyond the ends stay at the limits.
void ZoomSlider::valueAt(glm::vec2 p) {
    const Rect r = screenRect(screen());
    float t = vertical ? (r.height > 0 ? (r.y + r.height - p.y) / r.height : 0)
                       : (r.width > 0 ? (p.x - r.x) / r.width : 0);
    setValue(minValue + std::clamp(t, 0.0f, 1.0f) * (maxValue - minValue));
}

void ZoomSlider::connect(Input& in) {
    VirtualControl::connect(in);
    in.declareAxis(axisName);
}

void ZoomSlider::pointerMove(const PointerEvent& e) {
    if (e.pointerId == pointer_) valueAt(e.position);
}

void ZoomSlider::feed(Input& input) {
    input.feedAxis(axisName, value);
}

void ZoomSlider::describe(ClassBuilder<ZoomSlider>& c) {
    describeLayout(c);
    c.field("axisName", &ZoomSlider::axisName)
        .field("minValue", &ZoomSlider::minValue)
        .field("maxValue", &ZoomSlider::maxValue)
        .field("value", &ZoomSlider::value)
        .field("wholeNumbers", &ZoomSlider::wholeNumbers)
        .field("vertical", &ZoomSlider::vertical)
        .field("onValueChanged", &ZoomSlider::onValueChanged)
        .op("setValue", &ZoomSlider::setValue);
}

}  // namespace platform

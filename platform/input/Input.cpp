/*
 * Turns device events, scripted lines and calls from code into axes, buttons, keys and touches
 * that are read by name, one frame at a time. Injected input is only queued: frameBegin clears the
 * last frame's edges, adds due script lines and gesture steps to the queue, runs the queue through
 * apply, lets the on-screen controls feed their outputs, and ends in computeOutputs, which builds
 * the values the getters read. A press is offered to the pointer targets first; the one that
 * accepts it captures that pointer until release, and a left mouse press captured this way is
 * withheld from the named buttons.
 */
#include "platform/input/Input.h"

#include <algorithm>
#include <cctype>
#include <cmath>

#include "platform/input/Controls.h"

namespace platform {

// Lower case, with a few common spellings folded onto the SDL key names.
std::string normalizeKeyName(std::string_view k) {
    std::string s(k);
    // The cast to unsigned char is needed because tolower is undefined for negative values, which
    // a plain char can hold for bytes outside ASCII.
    for (auto& c : s) c = static_cast<char>(std::tolower(static_cast<unsigned char>(c)));
    if (s == "esc") return "escape";
    if (s == "enter") return "return";
    // A bare "shift" means the left key only, so asking for "shift" does not see the right one;
    // "ctrl" and "alt" below work the same way.
    if (s == "lshift" || s == "leftshift" || s == "shift") return "left shift";
    if (s == "rshift" || s == "rightshift") return "right shift";
    if (s == "lctrl" || s == "leftctrl" || s == "ctrl") return "left ctrl";
    if (s == "lalt" || s == "leftalt" || s == "alt") return "left alt";
    if (s == "back") return "escape";  // the phone's back key
    return s;
}

namespace {

// Offsets that keep scripted fingers and gesture fingers from sharing a key in fingerIds_:
// touch(3, ...) files under 1000003, the first tap under 2000000.
constexpr long long kScriptFingerBase = 1'000'000;
constexpr long long kGestureFingerBase = 2'000'000;

// Script phases are plain numbers: 0 begins, 1 moves, and any other value ends the touch.
TouchPhase toPhase(int p) {
    return p == 0 ? TouchPhase::Began : p == 1 ? TouchPhase::Moved : TouchPhase::Ended;
}

// Has static lifetime, so getTouch can return a reference to it for a bad index.
const Touch kNoTouch{};

}  // namespace

Input::Input(Log& log, Backend backend) : log_(log), backend_(backend) {
    // Appends directly, without the key normalizing that defineAxis does, so the key names below
    // must already be in normalized form ("return", not "enter") or they would never match an
    // entry in keys_.
    auto axis = [&](std::string name, std::vector<std::string> pos, std::vector<std::string> neg,
                    AxisConfig::Mouse m, float scale, bool look) {
        AxisConfig a;
        a.name = std::move(name);
        a.positiveKeys = std::move(pos);
        a.negativeKeys = std::move(neg);
        a.mouse = m;
        a.mouseScale = scale;
        a.lookScaled = look;
        axisConfigs_.push_back(std::move(a));
    };
    axis("Horizontal", {"d", "right"}, {"a", "left"}, AxisConfig::Mouse::None, 0, false);
    axis("Vertical", {"w", "up"}, {"s", "down"}, AxisConfig::Mouse::None, 0, false);
    axis("Mouse X", {}, {}, AxisConfig::Mouse::X, 0.1f, true);
    axis("Mouse Y", {}, {}, AxisConfig::Mouse::Y, 0.1f, true);
    axis("Mouse ScrollWheel", {}, {}, AxisConfig::Mouse::Wheel, 0.1f, false);
    buttonConfigs_.push_back({"Fire1", {"left ctrl"}, {MouseButton::Left}});
    buttonConfigs_.push_back({"Fire2", {"left alt"}, {MouseButton::Right}});
    buttonConfigs_.push_back({"Fire3", {"left shift"}, {MouseButton::Middle}});
    buttonConfigs_.push_back({"Jump", {"space"}, {}});
    buttonConfigs_.push_back({"Submit", {"return"}, {}});
    buttonConfigs_.push_back({"Cancel", {"escape"}, {}});
}

Input::~Input() {
    detach();
}

// Detaching first lets a service move between worlds, or attach twice to one, without staying
// registered as a system in the old place.
void Input::attach(World& world) {
    detach();
    world_ = &world;
    world.setService<Input>(this);
    world.addSystem(this);
}

// Does nothing when not attached, so the destructor can call it after an explicit detach.
void Input::detach() {
    if (!world_) return;
    // Another Input may have become the world's service since; its registration must not be
    // cleared from here.
    if (world_->service<Input>() == this) world_->setService<Input>(nullptr);
    world_->removeSystem(this);
    world_ = nullptr;
}

// --- Reading ---------------------------------------------------------------------------------

float Input::getAxis(std::string_view name) const {
    // Values come from the last computeOutputs. A configured axis read before the first frame
    // finds no entry and gives 0 without an error.
    if (auto it = axisValue_.find(std::string(name)); it != axisValue_.end()) return it->second;
    // insert reports true only for a new name, so an unknown axis that is read every frame is
    // logged once rather than flooding the log.
    if (!hasAxis(name) && warned_.insert(std::string(name)).second)
        log_.error("input axis '" + std::string(name) + "' is not set up");
    return 0;
}

float Input::getAxisRaw(std::string_view name) const {
    // Unknown names fall through to getAxis, which shares its 0 result and its one-time error.
    if (auto it = axisRaw_.find(std::string(name)); it != axisRaw_.end()) return it->second;
    return getAxis(name);
}

bool Input::hasAxis(std::string_view name) const {
    for (auto& a : axisConfigs_)
        if (a.name == name) return true;
    // The last test accepts axes that no one configured or declared but that a control or script
    // gave a value this frame.
    return declared_.count(name) != 0 || axisValue_.count(std::string(name)) != 0;
}

bool Input::getButton(std::string_view name) const {
    auto it = buttons_.find(std::string(name));
    return it != buttons_.end() && it->second.held;
}
// Tests a count and not the held state, so a press and release within one frame still reports
// down, and up as well, although held is already false.
bool Input::getButtonDown(std::string_view name) const {
    auto it = buttons_.find(std::string(name));
    return it != buttons_.end() && it->second.downs > 0;
}
bool Input::getButtonUp(std::string_view name) const {
    auto it = buttons_.find(std::string(name));
    return it != buttons_.end() && it->second.ups > 0;
}

// Normalizes the query just as queueKey normalizes events, so both sides use the same spelling. A
// null result means the key has had no event yet, which the callers read as not pressed.
const Input::KeyState* Input::key(std::string_view name) const {
    auto it = keys_.find(normalizeKeyName(name));
    return it == keys_.end() ? nullptr : &it->second;
}
bool Input::getKey(std::string_view k) const {
    auto* s = key(k);
    return s && s->held;
}
bool Input::getKeyDown(std::string_view k) const {
    auto* s = key(k);
    return s && s->downs > 0;
}
bool Input::getKeyUp(std::string_view k) const {
    auto* s = key(k);
    return s && s->ups > 0;
}

glm::vec2 Input::mousePosition() const {
    // Flips y to the bottom-left origin: on a screen 1080 high, a mouse at y 100 from the top
    // reads 980.
    return {mouse_.x, screen_.height - mouse_.y};
}

const Touch& Input::getTouch(int index) const {
    if (index < 0 || index >= touchCount()) {
        log_.error("getTouch(" + std::to_string(index) + "): there are " +
                   std::to_string(touchCount()) + " touches");
        return kNoTouch;
    }
    // The reference points into touches_, which frameBegin and new fingers change; copy the touch
    // to keep it past the frame.
    return touches_[index];
}

// An opacity of 0 reads as 1, so this cannot hide the controls; 1.5 is cut to 1.
void Input::setControlsLook(float scale, float opacity) {
    controlsScale_ = scale > 0 ? scale : 1.0f;
    controlsOpacity_ = opacity > 0 ? std::min(opacity, 1.0f) : 1.0f;
}

float Input::lookScaleForFov(float fovDegrees, float baseFovDegrees) {
    // Keeps the tangents below finite and the divisor above zero; a field of view outside the open
    // range 0 to 180 leaves aim unscaled.
    if (fovDegrees <= 0 || baseFovDegrees <= 0 || fovDegrees >= 180 || baseFovDegrees >= 180)
        return 1.0f;
    // Dividing by 360 and not 180 also halves the angle, as the visible extent goes with the
    // tangent of half the field of view. For 60 against a base of 90 the result is tan 30 / tan
    // 45, about 0.58.
    const float rad = 3.14159265f / 360.0f;
    return std::tan(fovDegrees * rad) / std::tan(baseFovDegrees * rad);
}

// --- Configuration ---------------------------------------------------------------------------

void Input::defineAxis(AxisConfig config) {
    // computeOutputs looks these names up in keys_ without normalizing them, so it has to happen
    // here. Axis names are left as given and match case-sensitively.
    for (auto& k : config.positiveKeys) k = normalizeKeyName(k);
    for (auto& k : config.negativeKeys) k = normalizeKeyName(k);
    for (auto& a : axisConfigs_)
        if (a.name == config.name) {
            a = std::move(config);
            return;
        }
    axisConfigs_.push_back(std::move(config));
}

std::optional<ButtonConfig> Input::buttonConfig(std::string_view name) const {
    for (const auto& b : buttonConfigs_)
        if (b.name == name) return b;
    return std::nullopt;
}

std::vector<std::string> Input::keysDown() const {
    std::vector<std::string> out;
    for (const auto& [name, state] : keys_)
        if (state.downs > 0) out.push_back(name);
    std::sort(out.begin(), out.end());  // the map's order is no order
    return out;
}

void Input::defineButton(ButtonConfig config) {
    for (auto& k : config.keys) k = normalizeKeyName(k);
    for (auto& b : buttonConfigs_)
        if (b.name == config.name) {
            b = std::move(config);
            return;
        }
    buttonConfigs_.push_back(std::move(config));
}

void Input::declareAxis(std::string_view name, bool lookScaled) {
    if (name.empty()) return;
    // A declared name gets a value of 0 in frames where nothing feeds it, so reading it raises no
    // error.
    declared_.insert(std::string(name));
    if (lookScaled) declaredLook_.insert(std::string(name));
}

// --- Injection -------------------------------------------------------------------------------

void Input::queueKey(std::string_view k, bool down) {
    // The name is normalized before it is queued because apply uses it directly as the key into
    // keys_.
    queue(Raw::Kind::Key, normalizeKeyName(k), down);
}

void Input::pressButton(std::string_view name) {
    queue(Raw::Kind::Button, std::string(name), true);
}

void Input::releaseButton(std::string_view name) {
    queue(Raw::Kind::Button, std::string(name));
}

void Input::setAxis(std::string_view name, float value) {
    // queue returns a reference into the vector, good only until the next event is added, so the
    // remaining field is set at once.
    queue(Raw::Kind::Axis, std::string(name)).value = value;
}

void Input::moveMouse(glm::vec2 to) {
    queue(Raw::Kind::MouseMove).pos = to;
}

void Input::warpMouse(glm::vec2 to) {
    queue(Raw::Kind::MouseWarp).pos = to;
}

void Input::mouseButton(MouseButton b, bool down) {
    queue(Raw::Kind::MouseButton, {}, down).button = static_cast<int>(b);
}

void Input::click(glm::vec2 at) {
    Gesture g;
    g.kind = Gesture::Kind::Click;
    g.from = g.to = at;
    gestures_.push_back(g);
}

// The key is new for each tap, so overlapping taps are separate fingers and one does not end
// another as a lost release.
void Input::tap(glm::vec2 at) {
    static long long next = 0;
    Gesture g;
    g.kind = Gesture::Kind::Tap;
    g.from = g.to = at;
    g.finger = true;
    g.fingerKey = kGestureFingerBase + next++;
    gestures_.push_back(g);
}

void Input::drag(glm::vec2 from, glm::vec2 to, double seconds, bool finger) {
    static long long next = 0;
    Gesture g;
    g.kind = Gesture::Kind::Drag;
    g.from = from;
    g.to = to;
    // A negative duration becomes 0, which stepGestures treats as arriving on the frame after the
    // press.
    g.seconds = std::max(0.0, seconds);
    g.finger = finger;
    // Drags count from 2500000, apart from the taps that count from 2000000, because the two
    // functions have separate counters.
    g.fingerKey = kGestureFingerBase + 500'000 + next++;
    gestures_.push_back(g);
}

void Input::scroll(float notches) {
    queue(Raw::Kind::Wheel).value = notches;
}

void Input::touch(int finger, TouchPhase phase, glm::vec2 at) {
    queueFinger(kScriptFingerBase + finger, phase, at);
}

void Input::typeText(std::string_view text) {
    queue(Raw::Kind::Text, std::string(text));
}

void Input::play(const ScriptedInput& script) {
    // Lines not yet due stay queued; a second script's lines merge by time.
    std::vector<ScriptEvent> rest(script_.begin() + static_cast<long>(scriptPos_), script_.end());
    rest.insert(rest.end(), script.events().begin(), script.events().end());
    // The sort must be stable: lines with equal times keep their order, with those already waiting
    // ahead of the new script's. Times are absolute, so lines of a late-started script that are
    // already past all run at the next frame.
    std::stable_sort(rest.begin(), rest.end(), [](auto& a, auto& b) { return a.time < b.time; });
    script_ = std::move(rest);
    scriptPos_ = 0;
}

bool Input::scriptFinished() const {
    return scriptPos_ >= script_.size() && gestures_.empty();
}

// --- Targets and controls --------------------------------------------------------------------

void Input::addPointerTarget(PointerTarget* t, const Object* owner) {
    if (!t) return;
    // Adding a target again moves it: it drops any capture it held and takes a new order number,
    // which puts it above others of equal pointerOrder.
    removePointerTarget(t);
    // Without an owner the entry is unguarded and counts as alive until it is removed, so the
    // caller must remove it before the target is destroyed.
    TargetEntry e{t, owner ? std::weak_ptr<Lifeline>(owner->lifeline()) : std::weak_ptr<Lifeline>{},
                  owner != nullptr, targetOrder_++};
    targets_.push_back(std::move(e));
}

void Input::removePointerTarget(PointerTarget* t) {
    std::erase_if(targets_, [&](const TargetEntry& e) { return e.target == t; });
    // Captures hold a bare pointer, so they have to go with the target. It gets no pointerUp for a
    // press in progress.
    std::erase_if(captures_, [&](const auto& kv) { return kv.second.target == t; });
}

void Input::addControl(VirtualControl* c) {
    removeControl(c);
    controls_.emplace_back(c, std::weak_ptr<Lifeline>(c->lifeline()));
}

void Input::removeControl(VirtualControl* c) {
    std::erase_if(controls_, [&](const auto& e) { return e.first == c; });
}

// Returns a copy, so a control may add or remove controls while frameBegin feeds them.
std::vector<VirtualControl*> Input::controls() const {
    std::vector<VirtualControl*> out;
    for (auto& [c, life] : controls_) {
        auto l = life.lock();
        if (l && l->target) out.push_back(c);
    }
    return out;
}

// Highest pointerOrder first, and among equals the latest added: targets added as A (5), B (5), C
// (9) are tried as C, B, A. The order is asked for on every call, so a change to it counts from
// the next press. The result is a copy, so handlers may change targets_ while routeDown walks it.
std::vector<Input::TargetEntry> Input::liveTargetsTopFirst() const {
    std::vector<TargetEntry> out;
    for (auto& e : targets_)
        if (e.alive()) out.push_back(e);
    std::stable_sort(out.begin(), out.end(), [](const TargetEntry& a, const TargetEntry& b) {
        const int oa = a.target->pointerOrder(), ob = b.target->pointerOrder();
        return oa != ob ? oa > ob : a.order > b.order;
    });
    return out;
}

void Input::feedAxis(std::string_view name, float value) {
    // Several feeds to one name add up within the frame. frameBegin clears the sums before it
    // feeds the controls, so a value fed earlier than that is lost.
    if (!name.empty()) fedAxes_[std::string(name)] += value;
}

void Input::feedButton(std::string_view name, bool held) {
    if (name.empty()) return;
    auto& b = buttons_[std::string(name)];
    b.fed = true;
    // Only the held state is recorded here; computeOutputs derives down and up by comparing it
    // with prevHeld.
    b.held = b.held || held;
}

// Counts a complete press without touching held. As computeOutputs runs after the controls, a
// named button bound to this key also sees the press.
void Input::feedKey(std::string_view k) {
    auto& s = keys_[normalizeKeyName(k)];
    ++s.downs;
    ++s.ups;
    anyKeyDown_ = true;
}

// --- Pointer routing -------------------------------------------------------------------------

void Input::routeDown(int pointerId, glm::vec2 pos, bool mouse) {
    // Targets are asked from the top down until one accepts. If none does, there is no capture,
    // and the later moves and release of this pointer go to no target.
    PointerEvent e{pointerId, PointerEvent::Phase::Down, pos, {0, 0}, mouse};
    for (auto& t : liveTargetsTopFirst())
        if (t.target->pointerDown(e)) {
            captures_[pointerId] = {t.target};
            if (pointerId == kMousePointer) mouseHeldThisFrame_ = true;
            return;
        }
}

void Input::routeMove(int pointerId, glm::vec2 pos, glm::vec2 delta, bool mouse) {
    auto it = captures_.find(pointerId);
    if (it == captures_.end()) return;
    PointerEvent e{pointerId, PointerEvent::Phase::Move, pos, delta, mouse};
    it->second.target->pointerMove(e);
}

void Input::routeUp(int pointerId, glm::vec2 pos, bool mouse, bool cancel) {
    auto it = captures_.find(pointerId);
    if (it == captures_.end()) return;
    PointerTarget* t = it->second.target;
    // Released before the handler runs, so pointerCaptured is already false inside pointerUp and
    // the handler can change the captures freely.
    captures_.erase(it);
    PointerEvent e{pointerId,
                   cancel ? PointerEvent::Phase::Cancel : PointerEvent::Phase::Up,
                   pos,
                   {0, 0},
                   mouse};
    t->pointerUp(e);
}

// Gives the lowest free id. Ended touches stay listed until the next frame, so their ids count as
// used: if finger 0 lifts and another lands in the same frame, the new one becomes 1.
int Input::allocFinger() {
    for (int id = 0;; ++id) {
        bool used = false;
        for (auto& [k, v] : fingerIds_) used = used || v == id;
        for (auto& t : touches_) used = used || t.fingerId == id;
        if (!used) return id;
    }
}

// Keeps the touch list and the pointer routing in step for one finger. pos has a top-left origin,
// while the listed touch is stored with a bottom-left one.
void Input::applyFinger(long long fkey, TouchPhase phase, glm::vec2 pos) {
    const bool route = fkey != kMouseFinger;  // the mouse routes as the mouse pointer
    const glm::vec2 up{pos.x, screen_.height - pos.y};
    auto idIt = fingerIds_.find(fkey);
    if (phase == TouchPhase::Began) {
        if (idIt != fingerIds_.end()) applyFinger(fkey, TouchPhase::Ended, pos);  // a lost release
        const int id = allocFinger();
        fingerIds_[fkey] = id;
        touches_.push_back({id, up, {0, 0}, TouchPhase::Began});
        if (route) routeDown(id, pos, false);
        return;
    }
    if (idIt == fingerIds_.end()) return;  // motion or release of a finger never pressed
    const int id = idIt->second;
    auto t = std::find_if(touches_.begin(), touches_.end(),
                          [&](const Touch& x) { return x.fingerId == id; });
    if (t == touches_.end()) return;
    // Targets expect y down, so the y difference is negated again: a finger moving up by 10 pixels
    // gives +10 in deltaPosition and -10 here. It must be taken before position is overwritten.
    const glm::vec2 guiDelta{up.x - t->position.x, -(up.y - t->position.y)};
    t->deltaPosition += up - t->position;
    t->position = up;
    if (phase == TouchPhase::Moved) {
        // A finger that lands and moves in the same frame stays Began, so that readers do not miss
        // its start.
        if (t->phase != TouchPhase::Began) t->phase = TouchPhase::Moved;
        if (route) routeMove(id, pos, guiDelta, false);
    } else {
        t->phase = phase;
        // The finger key is freed now, but the touch stays in touches_ for this frame so that game
        // code can see it end.
        fingerIds_.erase(idIt);
        if (route) routeUp(id, pos, false, phase == TouchPhase::Canceled);
    }
}

// --- The frame -------------------------------------------------------------------------------

void Input::apply(const Raw& e) {
    switch (e.kind) {
        case Raw::Kind::Key: {
            auto& k = keys_[e.name];
            // Repeated downs of a held key are ignored, so key repeat does not count as new
            // presses, and a release without a press does nothing.
            if (e.down && !k.held) {
                k.held = true;
                ++k.downs;
                anyKeyDown_ = true;
            } else if (!e.down && k.held) {
                k.held = false;
                ++k.ups;
            }
            break;
        }
        case Raw::Kind::MouseButton: {
            // Numbers above 2 share the middle button's slot, which keeps the index inside the
            // three-element arrays.
            auto& m = mouseBtn_[std::clamp(e.button, 0, 2)];
            const int b = std::clamp(e.button, 0, 2);
            if (e.down && !m.held) {
                m.held = true;
                ++m.downs;
                // Set again on each press and not on release, so the release of a press that an
                // element took is also kept from the named buttons.
                mouseTaken_[b] = false;
                // While the pointer is held for aiming, a press reaches neither the elements nor
                // the touch list.
                if (b == 0 && !pointerHeld_) {
                    routeDown(kMousePointer, mouse_, true);
                    mouseTaken_[0] = captures_.count(kMousePointer) != 0;
                    if (mouseAsTouch) applyFinger(kMouseFinger, TouchPhase::Began, mouse_);
                }
            } else if (!e.down && m.held) {
                m.held = false;
                ++m.ups;
                if (b == 0) {
                    // Not guarded by pointerHeld_: a touch begun before the hold still has to end,
                    // and with no capture or finger these calls do nothing.
                    routeUp(kMousePointer, mouse_, true, false);
                    if (mouseAsTouch) applyFinger(kMouseFinger, TouchPhase::Ended, mouse_);
                }
            }
            break;
        }
        case Raw::Kind::MouseMove: {
            // Motion reported by the device is preferred over the difference in position, so it
            // counts even if the cursor itself does not move.
            const glm::vec2 d = e.hasRel ? e.rel : e.pos - mouse_;
            mouse_ = e.pos;
            mouseDelta_ += d;
            if (mouseBtn_[0].held) {
                routeMove(kMousePointer, mouse_, d, true);
                if (mouseAsTouch) applyFinger(kMouseFinger, TouchPhase::Moved, mouse_);
            }
            break;
        }
        case Raw::Kind::MouseWarp:
            // Leaves mouseDelta_ alone, so a jump does not turn the view.
            mouse_ = e.pos;
            break;
        case Raw::Kind::Wheel:
            wheel_ += e.value;
            break;
        case Raw::Kind::Finger:
            applyFinger(e.finger, e.phase, e.pos);
            break;
        case Raw::Kind::Text:
            text_ += e.name;
            break;
        case Raw::Kind::Axis:
            scriptAxes_[e.name] = e.value;
            break;
        case Raw::Kind::Button: {
            auto& b = buttons_[e.name];
            if (e.down) {
                // The set makes repeated presses count once and keeps the button held over later
                // frames until its release erases it.
                if (scriptButtons_.insert(e.name).second) ++b.downs;
            } else if (scriptButtons_.erase(e.name)) {
                ++b.ups;
            }
            break;
        }
    }
}

void Input::runScript(double now) {
    // The small tolerance keeps a line from slipping a frame when rounding leaves the clock just
    // short of its time.
    while (scriptPos_ < script_.size() && script_[scriptPos_].time <= now + 1e-9) {
        const ScriptEvent& s = script_[scriptPos_++];
        using K = ScriptEvent::Kind;
        switch (s.kind) {
            case K::Key:
                queueKey(s.name, s.down);
                break;
            case K::Button:
                s.down ? pressButton(s.name) : releaseButton(s.name);
                break;
            case K::Axis:
                setAxis(s.name, s.value);
                break;
            case K::Click:
                click(s.a);
                break;
            case K::Tap:
                tap(s.a);
                break;
            case K::Drag:
                drag(s.a, s.b, s.value, false);
                break;
            case K::TouchDrag:
                drag(s.a, s.b, s.value, true);
                break;
            case K::Touch:
                touch(s.finger, toPhase(s.phase), s.a);
                break;
            case K::Wheel:
                scroll(s.value);
                break;
            case K::Move:
                moveMouse(s.a);
                break;
            case K::Text:
                typeText(s.name);
                break;
        }
    }
}

// Runs each gesture one step a frame, the press first and the release on a later frame, so game
// code sees it held in between. Gestures that runScript has just added start in the same frame.
void Input::stepGestures(double now) {
    auto finger = [&](const Gesture& g, TouchPhase p, glm::vec2 at) {
        queueFinger(g.fingerKey, p, at);
    };
    for (auto& g : gestures_) {
        const int step = g.step++;
        if (step == 0) {
            g.started = now;
            if (g.finger)
                finger(g, TouchPhase::Began, g.from);
            else {
                warpMouse(g.from);
                mouseButton(MouseButton::Left, true);
            }
            continue;
        }
        if (g.kind == Gesture::Kind::Drag) {
            // Progress follows time and not frames: 0.25 s into a drag of 0.5 s, f is 0.5 and the
            // pointer is halfway. A long frame is clamped to the end point.
            const double f =
                g.seconds > 0 ? std::clamp((now - g.started) / g.seconds, 0.0, 1.0) : 1.0;
            const glm::vec2 at = g.from + (g.to - g.from) * static_cast<float>(f);
            if (g.finger)
                finger(g, TouchPhase::Moved, at);
            else
                moveMouse(at);
            // On reaching the end it falls through, so the last move and the release are queued in
            // the same frame, in that order.
            if (f < 1.0) continue;
        }
        if (g.finger)
            finger(g, TouchPhase::Ended, g.to);
        else
            mouseButton(MouseButton::Left, false);
        // Only marked here, because erasing inside the loop would invalidate the iteration.
        g.step = -1;  // done
    }
    std::erase_if(gestures_, [](const Gesture& g) { return g.step < 0; });
}

// Must run after the events and the control feeds, since it combines what both left behind. Axes
// are rebuilt from nothing, apart from the smoothing state of the keys.
void Input::computeOutputs() {
    // Mouse motion turns the view unless an on-screen element holds the mouse's press.
    const bool mouseLooks = mouseLook == MouseLook::Always && !mouseHeldThisFrame_;
    axisValue_.clear();
    axisRaw_.clear();
    auto held = [&](const std::vector<std::string>& ks) {
        for (auto& k : ks)
            if (auto it = keys_.find(k); it != keys_.end() && it->second.held) return true;
        return false;
    };
    auto extra = [&](const std::string& name) {
        float v = 0;
        if (auto it = fedAxes_.find(name); it != fedAxes_.end()) v += it->second;
        if (auto it = scriptAxes_.find(name); it != scriptAxes_.end()) v += it->second;
        return v;
    };
    for (auto& a : axisConfigs_) {
        const float target =
            (held(a.positiveKeys) ? 1.0f : 0.0f) - (held(a.negativeKeys) ? 1.0f : 0.0f);
        float& smooth = keyAxisSmooth_[a.name];
        // The product is negative only for opposite signs: with smooth at 0.6 and target -1, the
        // value restarts from 0 and does not first run down from 0.6.
        if (target != 0 && smooth * target < 0) smooth = 0;  // reversing snaps through zero
        const float stepBy = a.keySpeed * static_cast<float>(dt_);
        // min and max stop it from overshooting. At keySpeed 3 and a frame of 0.1 s it goes 0,
        // 0.3, 0.6, 0.9, 1, and back the same way on release.
        smooth =
            smooth < target ? std::min(target, smooth + stepBy) : std::max(target, smooth - stepBy);
        float mouse = 0;
        if (a.mouse == AxisConfig::Mouse::X && mouseLooks) mouse = mouseDelta_.x * a.mouseScale;
        // Mouse motion has y down, so it is negated to make upward motion positive.
        if (a.mouse == AxisConfig::Mouse::Y && mouseLooks) mouse = -mouseDelta_.y * a.mouseScale;
        if (a.mouse == AxisConfig::Mouse::Wheel) mouse = wheel_ * a.mouseScale;
        const float scale = a.lookScaled ? lookScale_ : 1.0f;
        const float more = extra(a.name);
        axisValue_[a.name] = (smooth + mouse + more) * scale;
        axisRaw_[a.name] = (target + mouse + more) * scale;
    }
    // Axes only controls or scripts produce.
    auto loose = [&](const std::string& name) {
        // Configured axes already include their feeds and script values, and a name may occur in
        // more than one of the three sets below; adding it again would overwrite the result.
        if (axisValue_.count(name)) return;
        const float v = extra(name) * (declaredLook_.count(name) ? lookScale_ : 1.0f);
        axisValue_[name] = axisRaw_[name] = v;
    };
    for (auto& n : declared_) loose(n);
    for (auto& [n, v] : fedAxes_) loose(n);
    for (auto& [n, v] : scriptAxes_) loose(n);

    for (auto& c : buttonConfigs_) {
        auto& b = buttons_[c.name];
        for (auto& k : c.keys)
            if (auto it = keys_.find(k); it != keys_.end()) {
                b.held = b.held || it->second.held;
                // Adding the key's own counts keeps a tap that began and ended within the frame,
                // which a comparison of held states would miss.
                b.downs += it->second.downs;
                b.ups += it->second.ups;
            }
        for (auto m : c.mouseButtons) {
            const int i = static_cast<int>(m);
            if (mouseTaken_[i]) continue;  // that press went to an on-screen element
            b.held = b.held || mouseBtn_[i].held;
            b.downs += mouseBtn_[i].downs;
            b.ups += mouseBtn_[i].ups;
        }
    }
    for (auto& [name, b] : buttons_) {
        b.held = b.held || scriptButtons_.count(name) != 0;
        // Catches changes that have no event of their own, such as a control's feed starting or
        // stopping. A press may be counted twice here, which is harmless as the getters only test
        // for more than zero.
        if (b.held && !b.prevHeld) ++b.downs;
        if (!b.held && b.prevHeld) ++b.ups;
    }
}

void Input::frameBegin(World& world) {
    if (frame_ == 0) {
        // Controls and canvases enabled before this service joined the world have not met it.
        for (auto* c : world.findObjectsOfType<Component>())
            if (auto* client = dynamic_cast<InputClient*>(c); client && c->isActiveAndEnabled())
                client->connect(*this);
    }
    ++frame_;
    now_ = world.time().unscaledTime;
    dt_ = world.time().unscaledDeltaTime;
    if (auto* s = world.service<Screen>()) screen_ = *s;

    // What held only for the last frame.
    for (auto& [n, k] : keys_) k.downs = k.ups = 0;
    for (auto& m : mouseBtn_) m.downs = m.ups = 0;
    for (auto& [n, b] : buttons_) {
        // Has to be saved before held is cleared, as held is rebuilt from its sources each frame
        // and the edges depend on the old value.
        b.prevHeld = b.held;
        b.held = b.fed = false;
        b.downs = b.ups = 0;
    }
    anyKeyDown_ = false;
    text_.clear();
    mouseDelta_ = {0, 0};
    wheel_ = 0;
    fedAxes_.clear();
    // A press still captured from earlier frames blocks mouse look from the start of this one;
    // routeDown sets the flag for new presses.
    mouseHeldThisFrame_ = captures_.count(kMousePointer) != 0;
    // Requests made since the last frame take effect here, before any event is applied, so one
    // frame's presses all follow the same rule.
    if (holdAsked_ != pointerHeld_) {
        pointerHeld_ = holdAsked_;
        if (pointerHeld_) {
            // A press an element took before the hold goes back to it as a cancel.
            routeUp(kMousePointer, mouse_, true, true);
            mouseHeldThisFrame_ = false;
        }
        if (pointerHeldChanged) pointerHeldChanged(pointerHeld_);
    }
    // Cleared after the comparison, so the hold lasts only if it is asked for again before the
    // next frame. A request made inside pointerHeldChanged is wiped here.
    holdAsked_ = false;
    // Ended touches have been visible for one frame and go before the new events; the rest become
    // Stationary until an event moves them.
    std::erase_if(touches_, [](const Touch& t) {
        return t.phase == TouchPhase::Ended || t.phase == TouchPhase::Canceled;
    });
    for (auto& t : touches_) {
        t.phase = TouchPhase::Stationary;
        t.deltaPosition = {0, 0};
    }

    // Device events, then due script lines, then gestures in progress; in arrival order.
    pollSdl(world);
    runScript(now_);
    stepGestures(now_);
    auto events = std::move(queue_);
    queue_.clear();  // what handlers inject now waits for the next frame
    for (auto& e : events) apply(e);

    // Controls feed after the events, so their outputs reflect this frame's touches, and before
    // computeOutputs, which would otherwise miss them.
    for (auto* c : controls()) c->feed(*this);
    computeOutputs();
}

void Input::sceneChanged(World&) {
    // Controls of the old scene are gone; their captures with them.
    std::erase_if(captures_, [&](const auto& kv) {
        // Compares addresses only and never calls the captured target, which may already be
        // destroyed; so no cancel is sent. Captures of targets that are still alive carry on into
        // the new scene.
        for (auto& t : targets_)
            if (t.target == kv.second.target && t.alive()) return false;
        return true;
    });
}

}  // namespace platform

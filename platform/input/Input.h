#pragma once
// The input service: named axes, buttons and keys, the mouse, raw touches and the on-screen
// controls, all read by name the way game code expects. Mouse and keyboard, fingers,
// on-screen controls and scripted input feed the same names.
//
// Timing: everything is gathered in frame stage 1 (frameBegin): SDL events (window runs),
// due scripted lines and events injected by code since the last frame, in that order. The
// "down" and "up" queries then hold for the whole frame. Scripted and injected events
// therefore take effect at the next frame, exactly as a real device's would.
//
// Coordinates: mousePosition() and Touch::position are pixels from the bottom-left corner
// (touch coordinates); guiMousePosition(), pointer events, control rectangles and
// scripted pixels are from the top-left corner (GUI and screenshot coordinates).
#include <functional>
#include <map>
#include <memory>
#include <optional>
#include <set>
#include <string>
#include <string_view>
#include <unordered_map>
#include <vector>

#include "platform/core/Screen.h"
#include "platform/core/World.h"
#include "platform/input/Pointer.h"
#include "platform/input/ScriptedInput.h"

union SDL_Event;  // the window backend's events (SdlInput.cpp); game code never sees them

namespace platform {

class VirtualControl;

// A key's name as the input service files it: lower case, common spellings folded onto
// the device's names ("Esc" -> "escape", "shift" -> "left shift").
std::string normalizeKeyName(std::string_view key);

enum class TouchPhase { Began, Moved, Stationary, Ended, Canceled };

struct Touch {
    int fingerId = 0;
    glm::vec2 position{0};       // pixels, bottom-left origin
    glm::vec2 deltaPosition{0};  // this frame, pixels (y up)
    TouchPhase phase = TouchPhase::Began;
};

enum class MouseButton { Left = 0, Right = 1, Middle = 2 };

// How an axis is made from keys and the mouse. On-screen controls and scripts add to it.
struct AxisConfig {
    enum class Mouse { None, X, Y, Wheel };
    std::string name;
    std::vector<std::string> positiveKeys, negativeKeys;
    Mouse mouse = Mouse::None;
    float mouseScale = 0.1f;  // per pixel of motion (X, Y) or per wheel notch
    float keySpeed = 3.0f;    // units a second a key-driven getAxis moves toward its target
    bool lookScaled = false;  // multiplied by the look scale (aim feels the same at every zoom)
};

// A named button from keys and mouse buttons; on-screen controls and scripts add to it.
// A mouse press counts only if no on-screen element took it.
struct ButtonConfig {
    std::string name;
    std::vector<std::string> keys;
    std::vector<MouseButton> mouseButtons;
};

// Whether plain mouse motion turns the view (feeds the mouse axes).
enum class MouseLook {
    Off,     // only the look pads and scripts turn the view
    Always,  // every motion, except while a press is held by an on-screen element
};

class Input : public System {
  public:
    enum class Backend { Sdl, Headless };
    explicit Input(Log& log, Backend backend = Backend::Headless);
    ~Input() override;  // detaches
    Input(const Input&) = delete;
    Input& operator=(const Input&) = delete;

    // Become the world's input service and join its frame; attach it before the other
    // systems so stage 1 reads input first. detach() undoes it; destroy it (or detach)
    // before its world.
    void attach(World& world);
    void detach();

    // --- Reading, by name (game code) -------------------------------------------------------
    float getAxis(std::string_view name) const;       // smoothed for keys
    float getAxisRaw(std::string_view name) const;    // keys give -1, 0, 1
    bool getButton(std::string_view name) const;      // held
    bool getButtonDown(std::string_view name) const;  // went down this frame
    bool getButtonUp(std::string_view name) const;    // went up this frame
    // Keys by lower-case name: "escape", "r", "space", "left shift", "f11", "1".
    bool getKey(std::string_view key) const;
    bool getKeyDown(std::string_view key) const;
    bool getKeyUp(std::string_view key) const;
    bool anyKeyDown() const { return anyKeyDown_; }
    const std::string& inputString() const { return text_; }  // text typed this frame

    glm::vec2 mousePosition() const;  // bottom-left origin
    glm::vec2 guiMousePosition() const { return mouse_; }
    glm::vec2 mouseDelta() const { return mouseDelta_; }  // pixels this frame, y down
    bool getMouseButton(MouseButton b) const { return mouseBtn_[int(b)].held; }
    bool getMouseButtonDown(MouseButton b) const { return mouseBtn_[int(b)].downs > 0; }
    bool getMouseButtonUp(MouseButton b) const { return mouseBtn_[int(b)].ups > 0; }
    float wheelDelta() const { return wheel_; }  // notches this frame, up positive

    int touchCount() const { return static_cast<int>(touches_.size()); }
    const Touch& getTouch(int index) const;  // 0..touchCount()-1
    const std::vector<Touch>& touches() const { return touches_; }
    // A held left mouse button is also listed as a touch (desktop play of touch screens).
    bool mouseAsTouch = true;

    // --- Configuration ---------------------------------------------------------------------
    void defineAxis(AxisConfig config);      // replaces one of the same name
    void defineButton(ButtonConfig config);  // replaces one of the same name
    bool hasAxis(std::string_view name) const;
    // The button's keys and mouse buttons as defined now; empty if there is no such button.
    std::optional<ButtonConfig> buttonConfig(std::string_view name) const;
    // The keys that went down this frame, by name (for "press a key" prompts).
    std::vector<std::string> keysDown() const;
    MouseLook mouseLook = MouseLook::Always;
    // Multiplies the look axes; the scope sets it from its field of view (lookScaleForFov).
    void setLookScale(float s) { lookScale_ = s > 0 ? s : 1.0f; }
    float lookScale() const { return lookScale_; }
    // The scale that keeps aim speed the same on screen at a narrower field of view.
    static float lookScaleForFov(float fovDegrees, float baseFovDegrees);
    // The on-screen controls as the player wants them: `scale` multiplies each control's size
    // and its offset from its anchor (the layout grows from its corners, keeping its gaps),
    // `opacity` its alpha. 1 and 1 draw them as laid out; values <= 0 read 1.
    void setControlsLook(float scale, float opacity);
    float controlsScale() const { return controlsScale_; }
    float controlsOpacity() const { return controlsOpacity_; }

    // --- Injection: tests, the bot and scripted input ------------------------------------
    // Each takes effect at the next frame. Pixels are top-left origin.
    void pressKey(std::string_view key) { queueKey(key, true); }
    void releaseKey(std::string_view key) { queueKey(key, false); }
    void pressButton(std::string_view name);  // held until released
    void releaseButton(std::string_view name);
    void setAxis(std::string_view name, float value);  // held until set again (0 to let go)
    void moveMouse(glm::vec2 to);                      // motion, with a delta
    void warpMouse(glm::vec2 to);                      // jump, no delta
    void mouseButton(MouseButton b, bool down);
    void click(glm::vec2 at);  // press now, release next frame
    void drag(glm::vec2 from, glm::vec2 to, double seconds, bool finger = false);
    void scroll(float notches);
    void touch(int finger, TouchPhase phase, glm::vec2 at);  // Began / Moved / Ended
    void tap(glm::vec2 at);                                  // a finger down, up next frame
    void typeText(std::string_view text);
    // Play a script: its lines become due at their times (seconds of run time).
    void play(const ScriptedInput& script);
    bool scriptFinished() const;  // no lines or gestures left

    // --- The pointer held for aiming (desktop) ---------------------------------------------
    // Whoever aims with the mouse asks for the pointer each frame; the request lapses at the
    // first frame nobody asks, so a pause, a result menu, the intro or the tutorial hands the
    // pointer back without a word. While held, the window hides and captures it (relative
    // mode), every motion turns the view however far, and the mouse buttons go to their named
    // buttons only: no on-screen element takes a click, so a press anywhere fires.
    void holdPointer() { holdAsked_ = true; }
    void letPointerGo() { holdAsked_ = false; }  // withdraws this frame's request
    bool pointerHeld() const { return pointerHeld_; }
    // Called in frameBegin when the held state changes (the window follows it).
    std::function<void(bool held)> pointerHeldChanged;

    // --- Window runs -------------------------------------------------------------------------
    // Every SDL event goes here first (the window takes resize, focus and its fullscreen
    // key from it); SDL_QUIT and closing the window ask the world to quit.
    std::function<void(const SDL_Event&)> windowEventHandler;

    // --- Pointer targets and on-screen controls --------------------------------------------
    // `owner`, if given, guards the target: once the owner is destroyed it is skipped.
    void addPointerTarget(PointerTarget* t, const Object* owner = nullptr);
    void removePointerTarget(PointerTarget* t);
    void addControl(VirtualControl* c);
    void removeControl(VirtualControl* c);
    std::vector<VirtualControl*> controls() const;  // live ones, in registration order
    bool pointerCaptured(int pointerId) const { return captures_.count(pointerId) != 0; }
    // Controls write their outputs here during frameBegin.
    void feedAxis(std::string_view name, float value);  // added to this frame's value
    void feedButton(std::string_view name, bool held);  // held this frame if any feed holds
    void feedKey(std::string_view key);                 // a key press this frame (down and up)
    void declareAxis(std::string_view name, bool lookScaled = false);  // a control's output name

    // --- System ----------------------------------------------------------------------------
    void frameBegin(World& world) override;
    void sceneChanged(World&) override;
    const Screen& screen() const { return screen_; }
    std::uint64_t frame() const { return frame_; }

  private:
    struct KeyState {
        bool held = false;
        int downs = 0, ups = 0;
    };
    struct Raw {
        enum class Kind {
            Key,
            MouseButton,
            MouseMove,
            MouseWarp,
            Wheel,
            Finger,
            Text,
            Axis,
            Button
        };
        Kind kind = Kind::Key;
        std::string name;
        bool down = false;
        glm::vec2 pos{0};
        glm::vec2 rel{0};  // mouse motion as the device reports it
        bool hasRel = false;
        float value = 0;
        int button = 0;
        long long finger = 0;
        TouchPhase phase = TouchPhase::Began;
    };
    struct Gesture {
        enum class Kind { Click, Tap, Drag } kind = Kind::Click;
        glm::vec2 from{0}, to{0};
        double seconds = 0, started = -1;
        bool finger = false;
        long long fingerKey = 0;
        int step = 0;
    };
    struct TargetEntry {
        PointerTarget* target;
        std::weak_ptr<Lifeline> owner;
        bool guarded;
        std::uint64_t order;
        bool alive() const { return !guarded || (!owner.expired() && owner.lock()->target); }
    };
    struct ButtonState {
        bool held = false, prevHeld = false, fed = false;
        int downs = 0, ups = 0;
    };

    void queueKey(std::string_view key, bool down);
    // One raw event at the end of the queue; the caller fills in the rest.
    Raw& queue(Raw::Kind kind, std::string name = {}, bool down = false) {
        Raw& e = queue_.emplace_back();
        e.kind = kind;
        e.name = std::move(name);
        e.down = down;
        return e;
    }
    void queueFinger(long long finger, TouchPhase phase, glm::vec2 at) {
        Raw& e = queue(Raw::Kind::Finger);
        e.finger = finger;
        e.phase = phase;
        e.pos = at;
    }
    void pollSdl(World& world);  // SdlInput.cpp: the only place that reads SDL
    void runScript(double now);
    void stepGestures(double now);
    void apply(const Raw& e);
    void applyFinger(long long key, TouchPhase phase, glm::vec2 pos);
    void routeDown(int pointerId, glm::vec2 pos, bool mouse);
    void routeMove(int pointerId, glm::vec2 pos, glm::vec2 delta, bool mouse);
    void routeUp(int pointerId, glm::vec2 pos, bool mouse, bool cancel);
    void touchFromMouse(TouchPhase phase);
    void computeOutputs();
    int allocFinger();
    const KeyState* key(std::string_view name) const;
    std::vector<TargetEntry> liveTargetsTopFirst() const;

    Log& log_;
    Backend backend_;
    World* world_ = nullptr;
    Screen screen_;
    double now_ = 0, dt_ = 0;
    std::uint64_t frame_ = 0;

    std::unordered_map<std::string, KeyState> keys_;
    bool anyKeyDown_ = false;
    std::string text_;
    glm::vec2 mouse_{0}, mouseDelta_{0};
    KeyState mouseBtn_[3];
    bool mouseTaken_[3] = {false, false, false};  // the current press went to an on-screen element
    bool mouseHeldThisFrame_ = false;  // an on-screen element held the mouse at some point
    float wheel_ = 0;
    bool holdAsked_ = false, pointerHeld_ = false;

    std::vector<Touch> touches_;
    std::map<long long, int> fingerIds_;  // device finger -> fingerId
    static constexpr long long kMouseFinger = -1000;

    std::vector<AxisConfig> axisConfigs_;
    std::vector<ButtonConfig> buttonConfigs_;
    std::unordered_map<std::string, float> fedAxes_, scriptAxes_, keyAxisSmooth_;
    std::unordered_map<std::string, float> axisValue_, axisRaw_;
    std::unordered_map<std::string, ButtonState> buttons_;
    std::set<std::string> scriptButtons_;
    std::set<std::string, std::less<>> declared_, declaredLook_;
    mutable std::set<std::string, std::less<>> warned_;
    float lookScale_ = 1.0f;
    float controlsScale_ = 1.0f, controlsOpacity_ = 1.0f;

    std::vector<Raw> queue_;
    std::vector<Gesture> gestures_;
    std::vector<ScriptEvent> script_;
    size_t scriptPos_ = 0;

    std::vector<TargetEntry> targets_;
    std::uint64_t targetOrder_ = 0;
    std::vector<std::pair<VirtualControl*, std::weak_ptr<Lifeline>>> controls_;
    struct Capture {
        PointerTarget* target;
    };
    std::map<int, Capture> captures_;
};

}  // namespace platform

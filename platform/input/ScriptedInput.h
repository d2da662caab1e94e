#pragma once
// Scripted input: one event a line, at a time in seconds of run time (real time, which a
// headless run advances by a fixed step each frame, so a pause or slow motion does not
// stall a script). Pixels are window pixels from the top-left corner, as in a screenshot.
//
//   # comment                       (also after an event)
//   0.5  key escape down            key names as Input::getKey takes them ("left shift")
//   1.0  button Fire1 down|up       a named button, held until released
//   1.0  axis Mouse X 0.3           a named axis, held at the value until set again
//   2.0  click 640 360              left mouse press, released the next frame
//   3.0  drag 100 500 400 500 0.5   left mouse press, move over 0.5 s, release
//   3.0  touchdrag 100 500 400 500 0.5   the same with a finger
//   4.0  touch 0 down|move|up 100 200    finger 0
//   4.0  tap 100 200                a finger down, up the next frame
//   5.0  wheel 1                    wheel notches, up positive
//   5.0  move 300 300               mouse motion to a pixel
//   6.0  text hello                 typed text
// Lines must be in time order; a bad line is refused with its line number.
#include <glm/glm.hpp>

#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace platform {

struct ScriptEvent {
    enum class Kind { Key, Button, Axis, Click, Drag, TouchDrag, Touch, Tap, Wheel, Move, Text };
    double time = 0;
    Kind kind = Kind::Key;
    std::string name;  // key, button or axis name; text
    bool down = false;
    float value = 0;  // axis value, wheel notches, drag seconds
    glm::vec2 a{0}, b{0};
    int finger = 0;
    int phase = 0;  // touch: 0 down, 1 move, 2 up
    int line = 0;
};

class ScriptedInput {
  public:
    // The events of a script, or nullopt with "source:line: what is wrong" in *error.
    static std::optional<ScriptedInput> parse(std::string_view text, const std::string& source,
                                              std::string* error);
    static std::optional<ScriptedInput> load(const std::string& path, std::string* error);

    const std::vector<ScriptEvent>& events() const { return events_; }

  private:
    std::vector<ScriptEvent> events_;
};

}  // namespace platform

#pragma once
// Pointers (the left mouse button and every finger) and the things on screen that take
// them: on-screen controls, retained canvases, immediate-mode buttons. The input module
// hands each press to the top-most target that wants it; that target then receives the
// pointer's moves and its release, wherever they happen (press and release belong to one
// element). Positions are window pixels from the top-left corner.
#include <glm/glm.hpp>

namespace platform {

// A pixel rectangle, top-left origin, y down (the GUI's and a screenshot's coordinates).
struct Rect {
    float x = 0, y = 0, width = 0, height = 0;

    bool contains(glm::vec2 p) const {
        return p.x >= x && p.y >= y && p.x <= x + width && p.y <= y + height;
    }
    glm::vec2 min() const { return {x, y}; }
    glm::vec2 max() const { return {x + width, y + height}; }
    glm::vec2 center() const { return {x + width * 0.5f, y + height * 0.5f}; }
    friend bool operator==(const Rect&, const Rect&) = default;
};

struct PointerEvent {
    enum class Phase { Down, Move, Up, Cancel };
    int pointerId = 0;  // finger id (0, 1, ...) or kMousePointer
    Phase phase = Phase::Down;
    glm::vec2 position{0};  // pixels, top-left origin
    glm::vec2 delta{0};     // since the previous event of this pointer
    bool fromMouse = false;
};

inline constexpr int kMousePointer = -1;

class PointerTarget {
  public:
    virtual ~PointerTarget() = default;
    // Targets are asked highest order first; equal orders, the later registered first.
    virtual int pointerOrder() const = 0;
    // A press: return true to take this pointer until it is released.
    virtual bool pointerDown(const PointerEvent& e) = 0;
    virtual void pointerMove(const PointerEvent&) {}
    // The release (or a cancel) of a pointer this target took.
    virtual void pointerUp(const PointerEvent&) {}
};

// A component that registers with the input service while it is enabled. The service
// also connects those enabled before it joined the world, at its first frame.
class Input;
class InputClient {
  public:
    virtual ~InputClient() = default;
    virtual void connect(Input& input) = 0;  // idempotent
};

}  // namespace platform

#pragma once
// A touch pad of the kit: a square area of the screen, placed relative to a corner or edge
// and offset by a rectangle in percent of the screen. It answers whether a touch is on it.
// The controls create two (fire, zoom) the way the kit's sample rig does; the on-screen
// controls of the input module are what the mission scenes really use.
#include <glm/glm.hpp>

#include "platform/input/Pointer.h"

namespace platform {
class Input;
}

namespace combat {

enum class TouchScreenPosition { BottomRight, MiddleRight };

class TouchScreenVal {
  public:
    TouchScreenVal() = default;
    // `area`: x and y offsets in percent of the screen, width and height in pixels.
    TouchScreenVal(const platform::Rect& area, TouchScreenPosition position, int param)
        : area_(area), position_(position), param_(param) {}

    // The pad's pixel rectangle (top-left origin) on a screen of that size.
    platform::Rect screenRect(int width, int height) const {
        const float x = width + area_.x * width / 100.0f - area_.width;
        const float anchorY = position_ == TouchScreenPosition::BottomRight
                                  ? height - area_.height
                                  : (height - area_.height) / 2.0f;
        return {x, anchorY + area_.y * height / 100.0f, area_.width, area_.height};
    }
    // Whether a finger (or the mouse standing in for one) is on the pad this frame.
    bool pressed(const platform::Input& input) const;
    const platform::Rect& area() const { return area_; }
    TouchScreenPosition position() const { return position_; }
    int param() const { return param_; }

  private:
    platform::Rect area_;
    TouchScreenPosition position_ = TouchScreenPosition::BottomRight;
    int param_ = 0;
};

}  // namespace combat

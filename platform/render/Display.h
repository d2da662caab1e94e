#pragma once
// The window's mode and size as the game changes them while it runs: full screen on or off,
// the size the window has when it is not full screen, and the size of the display it is on.
// Without a visible window (headless, or an offscreen one for screenshots) it keeps what it
// was asked and nothing else changes, so a settings page reads back what it set.
//
//   if (auto* d = world.service<platform::Display>()) d->setFullscreen(!d->fullscreen());
//
// Main thread only; the window, if any, outlives it.
#include <optional>

#include <glm/glm.hpp>

namespace platform {

class Window;

class Display {
  public:
    // `size` and `fullscreen`: the state without a visible window (the command line's).
    explicit Display(Window* window = nullptr, glm::ivec2 size = {1280, 720},
                     bool fullscreen = false);

    bool fullscreen() const;
    void setFullscreen(bool on);
    // In window units; while full screen, the size the window takes on leaving it.
    glm::ivec2 windowSize() const;
    void setWindowSize(glm::ivec2 size);  // sides below 1 are ignored
    // The display the window is on; empty without a visible window.
    std::optional<glm::ivec2> displaySize() const;
    bool hasWindow() const;  // a visible window follows the calls

  private:
    Window* window_;
    glm::ivec2 size_;
    bool fullscreen_;
};

}  // namespace platform

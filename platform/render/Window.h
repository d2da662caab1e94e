#pragma once
// The game's window and its OpenGL 3.3 core context, through SDL2. With `offscreen` it uses
// SDL's offscreen driver (EGL, no X server), for headless runs that still want pictures.
//
// Event polling belongs to the input module: it hands window events to handleEvent().
// Main thread only; one window per process.
#include <chrono>
#include <memory>
#include <string>

union SDL_Event;
struct SDL_Window;

namespace platform {

struct Screen;

struct WindowOptions {
    std::string title = "Korvane";
    int width = 1280, height = 720;
    bool fullscreen = false;  // desktop fullscreen
    bool resizable = true;
    bool vsync = true;       // off for benchmarks; pace() caps the rate either way
    bool offscreen = false;  // no visible window: SDL's offscreen driver
};

class Window {
  public:
    // Null, with `error` set to one line a player can act on, if there is no GL 3.3 context.
    static std::unique_ptr<Window> create(const WindowOptions& options, std::string& error);
    ~Window();
    Window(const Window&) = delete;
    Window& operator=(const Window&) = delete;

    // Resize, close, focus and the F11 fullscreen key. Returns true if it used the event.
    bool handleEvent(const SDL_Event& event);
    // The Screen service follows the drawable size, focus and fullscreen state from now on.
    void bindScreen(Screen* screen);

    void swap();
    // Sleeps so that frames come no faster than `targetFps` (<= 0: 60). Call once a frame,
    // after swap; it never busy-waits, and a late frame does not make the next ones hurry.
    void pace(int targetFps);

    void setFullscreen(bool on);
    void toggleFullscreen() { setFullscreen(!fullscreen_); }
    bool fullscreen() const { return fullscreen_; }
    // The size of the window when it is not full screen, in window units (the drawable may
    // have more pixels on a high-density screen). Set while full screen, it is the size the
    // window takes on leaving full screen. Centred on its display; offscreen keeps its size.
    void setWindowedSize(int width, int height);
    void windowedSize(int& width, int& height) const;
    // The bounds of the display the window is on; false if SDL cannot tell.
    bool displaySize(int& width, int& height) const;
    // Relative mode: the pointer is hidden and held while aiming; off in menus.
    void setRelativeMouse(bool on);
    bool relativeMouse() const { return relativeMouse_; }
    void setVsync(bool on);

    int drawableWidth() const { return width_; }
    int drawableHeight() const { return height_; }
    bool closeRequested() const { return closeRequested_; }
    bool offscreen() const { return offscreen_; }
    bool hasFocus() const { return focus_; }
    const std::string& glRenderer() const { return glRenderer_; }  // e.g. "llvmpipe (LLVM 15...)"
    const std::string& glVersion() const { return glVersion_; }
    SDL_Window* sdlWindow() const { return window_; }
    void* glContext() const { return context_; }

  private:
    Window() = default;
    void refreshSize();

    SDL_Window* window_ = nullptr;
    void* context_ = nullptr;
    Screen* screen_ = nullptr;
    int width_ = 0, height_ = 0;
    int windowedWidth_ = 0, windowedHeight_ = 0;
    bool fullscreen_ = false;
    bool relativeMouse_ = false;
    bool closeRequested_ = false;
    bool offscreen_ = false;
    bool focus_ = true;
    bool visible_ = true;
    std::string glRenderer_, glVersion_;
    std::chrono::steady_clock::time_point nextFrame_{};
};

}  // namespace platform

#include "platform/render/Window.h"

#include <SDL2/SDL.h>
#include <dlfcn.h>
#include <link.h>

#include <cstring>
#include <thread>

#include "platform/core/Screen.h"
#include "platform/render/GL.h"

namespace platform {

namespace {

// The GL driver's libraries stay loaded until the process ends. The driver keeps small
// allocations for the life of the process; once it was unloaded with the context, a leak
// check at exit could no longer tell whose they were (no module to name), and its report
// made every sanitized screenshot run fail. Loaded, they are named and the checker's
// suppressions for the driver match them.
void keepGlDriverLoaded() {
    dl_iterate_phdr(
        [](dl_phdr_info* info, size_t, void*) {
            const char* name = info->dlpi_name;
            if (!name || !*name) return 0;
            for (const char* part :
                 {"_dri.so", "libgallium", "libEGL_mesa", "libGLX_mesa", "libLLVM", "libglapi"})
                if (std::strstr(name, part)) {
                    // NOLOAD: only a library already there; NODELETE: never unmapped.
                    dlopen(name, RTLD_LAZY | RTLD_NOLOAD | RTLD_NODELETE);
                    break;
                }
            return 0;
        },
        nullptr);
}

}  // namespace

std::unique_ptr<Window> Window::create(const WindowOptions& o, std::string& error) {
    if (o.offscreen) SDL_SetHint(SDL_HINT_VIDEODRIVER, "offscreen");
    if (SDL_InitSubSystem(SDL_INIT_VIDEO) != 0) {
        error = std::string("cannot start the video system: ") + SDL_GetError();
        return nullptr;
    }
    std::unique_ptr<Window> w(new Window());
    const char* driver = SDL_GetCurrentVideoDriver();
    w->offscreen_ = driver && std::string(driver) == "offscreen";

    SDL_GL_SetAttribute(SDL_GL_CONTEXT_MAJOR_VERSION, 3);
    SDL_GL_SetAttribute(SDL_GL_CONTEXT_MINOR_VERSION, 3);
    SDL_GL_SetAttribute(SDL_GL_CONTEXT_PROFILE_MASK, SDL_GL_CONTEXT_PROFILE_CORE);
    SDL_GL_SetAttribute(SDL_GL_DOUBLEBUFFER, 1);
    SDL_GL_SetAttribute(SDL_GL_DEPTH_SIZE, 24);
    SDL_GL_SetAttribute(SDL_GL_STENCIL_SIZE, 8);

    Uint32 flags = SDL_WINDOW_OPENGL | SDL_WINDOW_ALLOW_HIGHDPI;
    if (o.resizable) flags |= SDL_WINDOW_RESIZABLE;
    if (o.fullscreen && !w->offscreen_) flags |= SDL_WINDOW_FULLSCREEN_DESKTOP;
    w->window_ = SDL_CreateWindow(o.title.c_str(), SDL_WINDOWPOS_CENTERED, SDL_WINDOWPOS_CENTERED,
                                  std::max(o.width, 1), std::max(o.height, 1), flags);
    if (!w->window_) {
        error = std::string("cannot open a window with OpenGL: ") + SDL_GetError();
        return nullptr;
    }
    w->context_ = SDL_GL_CreateContext(w->window_);
    if (!w->context_) {
        error =
            std::string(
                "cannot create an OpenGL 3.3 core context (a graphics driver with OpenGL 3.3 is "
                "needed): ") +
            SDL_GetError();
        return nullptr;
    }
    keepGlDriverLoaded();
    int major = 0, minor = 0;
    glGetIntegerv(GL_MAJOR_VERSION, &major);
    glGetIntegerv(GL_MINOR_VERSION, &minor);
    if (major * 10 + minor < 33) {
        error = "the graphics driver offers OpenGL " + std::to_string(major) + "." +
                std::to_string(minor) + "; OpenGL 3.3 is needed";
        return nullptr;
    }
    auto str = [](GLenum e) {
        const GLubyte* s = glGetString(e);
        return s ? std::string(reinterpret_cast<const char*>(s)) : std::string();
    };
    w->glRenderer_ = str(GL_RENDERER);
    w->glVersion_ = str(GL_VERSION);
    w->fullscreen_ = o.fullscreen && !w->offscreen_;
    w->windowedWidth_ = std::max(o.width, 1);
    w->windowedHeight_ = std::max(o.height, 1);
    w->setVsync(o.vsync);
    w->refreshSize();
    return w;
}

// Releases in reverse order of creation: the context goes before its window, and the video system
// goes last. The null checks let a half-built window from create() pass through here.
Window::~Window() {
    if (relativeMouse_) SDL_SetRelativeMouseMode(SDL_FALSE);
    if (context_) SDL_GL_DeleteContext(context_);
    if (window_) SDL_DestroyWindow(window_);
    SDL_QuitSubSystem(SDL_INIT_VIDEO);
}

void Window::refreshSize() {
    SDL_GL_GetDrawableSize(window_, &width_, &height_);
    if (screen_) {
        screen_->width = width_;
        screen_->height = height_;
        screen_->fullscreen = fullscreen_;
        screen_->hasFocus = focus_;
        screen_->visible = visible_;
        int ww = 0, wh = 0;
        SDL_GetWindowSize(window_, &ww, &wh);
        screen_->dpiScale = ww > 0 ? static_cast<float>(width_) / static_cast<float>(ww) : 1.0f;
    }
}

// The Screen is not owned and is written on later events, so it must outlive the binding; passing
// null ends it. The values are filled in at once, without waiting for the first event.
void Window::bindScreen(Screen* screen) {
    screen_ = screen;
    if (screen_) refreshSize();
}

bool Window::handleEvent(const SDL_Event& e) {
    switch (e.type) {
        case SDL_QUIT:
            closeRequested_ = true;
            return true;
        case SDL_WINDOWEVENT:
            if (e.window.windowID != SDL_GetWindowID(window_)) return false;
            switch (e.window.event) {
                case SDL_WINDOWEVENT_SIZE_CHANGED:
                case SDL_WINDOWEVENT_RESIZED:
                    refreshSize();
                    return true;
                case SDL_WINDOWEVENT_FOCUS_GAINED:
                    focus_ = true;
                    // Aiming resumes with the pointer held again.
                    if (relativeMouse_) SDL_SetRelativeMouseMode(SDL_TRUE);
                    refreshSize();
                    return true;
                case SDL_WINDOWEVENT_FOCUS_LOST:
                    focus_ = false;
                    if (relativeMouse_)
                        SDL_SetRelativeMouseMode(
                            SDL_FALSE);  // never trap the pointer in the background
                    refreshSize();
                    return true;
                case SDL_WINDOWEVENT_MINIMIZED:
                case SDL_WINDOWEVENT_HIDDEN:
                    visible_ = false;
                    refreshSize();
                    return true;
                case SDL_WINDOWEVENT_RESTORED:
                case SDL_WINDOWEVENT_SHOWN:
                case SDL_WINDOWEVENT_MAXIMIZED:
                    visible_ = true;
                    refreshSize();
                    return true;
                case SDL_WINDOWEVENT_CLOSE:
                    closeRequested_ = true;
                    return true;
                default:
                    return false;
            }
        case SDL_KEYDOWN:
            if (e.key.keysym.sym == SDLK_F11 && !e.key.repeat) {
                toggleFullscreen();
                return true;
            }
            return false;
        default:
            return false;
    }
}

void Window::swap() {
    // An offscreen surface has nothing to swap, and the rasteriser would queue frame after
    // frame until a read-back: finish each frame, so memory stays flat and timings are real.
    if (offscreen_) glFinish();
    SDL_GL_SwapWindow(window_);
}

// Works against a deadline. With targetFps 50 the period is 20 ms: if the deadline is 100,
// arriving at 90 sleeps until 100 and sets 120, arriving at 115 goes straight on and also sets
// 120, and arriving at 125 starts afresh with 145.
void Window::pace(int targetFps) {
    using Clock = std::chrono::steady_clock;
    const auto period = std::chrono::duration_cast<Clock::duration>(
        std::chrono::duration<double>(1.0 / (targetFps > 0 ? targetFps : 60)));
    const auto now = Clock::now();
    if (nextFrame_.time_since_epoch().count() == 0 || now > nextFrame_ + period) {
        nextFrame_ = now + period;  // first frame, or far behind: start counting afresh
        return;
    }
    if (now < nextFrame_) std::this_thread::sleep_until(nextFrame_);
    // Steps from the old deadline, not from the current time, so a sleep that overruns a little
    // does not add up over many frames.
    nextFrame_ += period;
}

void Window::setFullscreen(bool on) {
    if (offscreen_ || on == fullscreen_) return;
    // The windowed size is remembered going in, and taken again coming out, so a size chosen
    // while full screen (or the one before it) is the window's size afterwards.
    if (on) SDL_GetWindowSize(window_, &windowedWidth_, &windowedHeight_);
    if (SDL_SetWindowFullscreen(window_, on ? SDL_WINDOW_FULLSCREEN_DESKTOP : 0) == 0)
        fullscreen_ = on;
    if (!fullscreen_) {
        SDL_SetWindowSize(window_, windowedWidth_, windowedHeight_);
        SDL_SetWindowPosition(window_, SDL_WINDOWPOS_CENTERED, SDL_WINDOWPOS_CENTERED);
    }
    refreshSize();
}

void Window::setWindowedSize(int width, int height) {
    if (offscreen_ || width < 1 || height < 1) return;
    windowedWidth_ = width;
    windowedHeight_ = height;
    if (fullscreen_) return;  // taken on leaving full screen
    SDL_SetWindowSize(window_, width, height);
    SDL_SetWindowPosition(window_, SDL_WINDOWPOS_CENTERED, SDL_WINDOWPOS_CENTERED);
    refreshSize();
}

void Window::windowedSize(int& width, int& height) const {
    if (!fullscreen_ && !offscreen_) {
        SDL_GetWindowSize(window_, &width, &height);
        return;
    }
    width = windowedWidth_;
    height = windowedHeight_;
}

bool Window::displaySize(int& width, int& height) const {
    const int index = SDL_GetWindowDisplayIndex(window_);
    SDL_Rect r{};
    if (index < 0 || SDL_GetDisplayBounds(index, &r) != 0 || r.w <= 0 || r.h <= 0) return false;
    width = r.w;
    height = r.h;
    return true;
}

void Window::setRelativeMouse(bool on) {
    // The wish is stored even without focus; handleEvent() applies it when focus returns.
    relativeMouse_ = on;
    if (!offscreen_ && focus_) SDL_SetRelativeMouseMode(on ? SDL_TRUE : SDL_FALSE);
}

void Window::setVsync(bool on) {
    // Adaptive vsync first where the driver has it; no vsync is always possible.
    if (on) {
        if (SDL_GL_SetSwapInterval(-1) != 0) SDL_GL_SetSwapInterval(1);
    } else {
        SDL_GL_SetSwapInterval(0);
    }
}

}  // namespace platform

// The window backend of the input service: SDL's events become the service's raw events.
// Only this file (and the window) reads SDL, so nothing that reads input includes it.
#include <SDL.h>

#include "platform/input/Input.h"

namespace platform {

void Input::pollSdl(World& world) {
    if (backend_ != Backend::Sdl || !SDL_WasInit(SDL_INIT_EVENTS)) return;
    const float dpi = screen_.dpiScale > 0 ? screen_.dpiScale : 1.0f;
    SDL_Event ev;
    while (SDL_PollEvent(&ev)) {
        if (windowEventHandler) windowEventHandler(ev);
        switch (ev.type) {
            case SDL_QUIT:
                world.quit();
                break;
            case SDL_WINDOWEVENT:
                if (ev.window.event == SDL_WINDOWEVENT_CLOSE) world.quit();
                break;
            case SDL_KEYDOWN:
            case SDL_KEYUP:
                if (ev.key.repeat) break;
                queue(Raw::Kind::Key, normalizeKeyName(SDL_GetKeyName(ev.key.keysym.sym)),
                      ev.type == SDL_KEYDOWN);
                break;
            case SDL_TEXTINPUT:
                queue(Raw::Kind::Text, ev.text.text);
                break;
            case SDL_MOUSEMOTION:
                if (ev.motion.which == SDL_TOUCH_MOUSEID) break;  // fingers arrive as fingers
                // The relative motion, which also holds while the pointer is held for aiming.
                {
                    Raw& e = queue(Raw::Kind::MouseMove);
                    e.pos = glm::vec2(ev.motion.x, ev.motion.y) * dpi;
                    e.rel = glm::vec2(ev.motion.xrel, ev.motion.yrel) * dpi;
                    e.hasRel = true;
                }
                break;
            case SDL_MOUSEBUTTONDOWN:
            case SDL_MOUSEBUTTONUP: {
                if (ev.button.which == SDL_TOUCH_MOUSEID) break;
                const int b = ev.button.button == SDL_BUTTON_LEFT     ? 0
                              : ev.button.button == SDL_BUTTON_RIGHT  ? 1
                              : ev.button.button == SDL_BUTTON_MIDDLE ? 2
                                                                      : -1;
                if (b < 0) break;
                // Held for aiming, the pointer's place means nothing: no jump of the view.
                if (!pointerHeld_)
                    queue(Raw::Kind::MouseMove).pos = glm::vec2(ev.button.x, ev.button.y) * dpi;
                queue(Raw::Kind::MouseButton, {}, ev.type == SDL_MOUSEBUTTONDOWN).button = b;
                break;
            }
            case SDL_MOUSEWHEEL:
                queue(Raw::Kind::Wheel).value = static_cast<float>(
                    ev.wheel.direction == SDL_MOUSEWHEEL_FLIPPED ? -ev.wheel.y : ev.wheel.y);
                break;
            case SDL_FINGERDOWN:
            case SDL_FINGERMOTION:
            case SDL_FINGERUP:
                queueFinger(static_cast<long long>(ev.tfinger.fingerId),
                            ev.type == SDL_FINGERDOWN ? TouchPhase::Began
                            : ev.type == SDL_FINGERUP ? TouchPhase::Ended
                                                      : TouchPhase::Moved,
                            {ev.tfinger.x * screen_.width, ev.tfinger.y * screen_.height});
                break;
            default:
                break;
        }
    }
}

}  // namespace platform

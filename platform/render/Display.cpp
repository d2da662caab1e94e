/*
 * Answers mode and size questions from the visible window when there is one, and from remembered
 * values when there is not; the setters write both.
 */
#include "platform/render/Display.h"

#include "platform/render/Window.h"

namespace platform {

Display::Display(Window* window, glm::ivec2 size, bool fullscreen)
    : window_(window), size_(size), fullscreen_(fullscreen) {}

bool Display::hasWindow() const {
    return window_ && !window_->offscreen();
}

bool Display::fullscreen() const {
    return hasWindow() ? window_->fullscreen() : fullscreen_;
}

void Display::setFullscreen(bool on) {
    fullscreen_ = on;
    if (hasWindow()) window_->setFullscreen(on);
}

glm::ivec2 Display::windowSize() const {
    if (!hasWindow()) return size_;
    glm::ivec2 s;
    window_->windowedSize(s.x, s.y);
    return s;
}

void Display::setWindowSize(glm::ivec2 size) {
    // A size with a side of 0 or less changes nothing, neither the stored value nor the window.
    if (size.x < 1 || size.y < 1) return;
    size_ = size;
    if (hasWindow()) window_->setWindowedSize(size.x, size.y);
}

std::optional<glm::ivec2> Display::displaySize() const {
    glm::ivec2 s;
    if (hasWindow() && window_->displaySize(s.x, s.y)) return s;
    return std::nullopt;
}

}  // namespace platform

/*
 * Turns a Text that is set in one go into a gradual reveal, comparing its content on each late
 * update with what was last written there to notice a new text.
 */
#include "frontend/TypedText.h"

#include "frontend/FrontendCommon.h"
#include "platform/core/World.h"
#include "platform/ui/Graphics.h"

namespace frontend {

void TypedText::describe(platform::ClassBuilder<TypedText>& c) {
    c.field("charactersPerSecond", &TypedText::charactersPerSecond)
        .field("typingSound", &TypedText::typingSound);
}

void TypedText::lateUpdate() {
    auto* text = getComponent<platform::Text>();
    if (!text) return;
    // Finding its own partial text, or the full text set again, is no change, so neither restarts
    // the typing.
    if (text->text != lastShown_ && text->text != full_) {
        full_ = text->text;  // someone set a new text: type it from the start
        shown_ = 0;
        progress_ = 0;
    }
    if (shown_ < full_.size()) {
        const double dt = world().time().unscaledDeltaTime;
        progress_ += dt * static_cast<double>(charactersPerSecond);
        const size_t before = shown_;
        // The fraction stays in progress_: at 45 a second and 0.02 s a frame it reaches 0.9, then
        // 1.8, which shows 0 characters, then 1.
        shown_ = std::min(full_.size(), static_cast<size_t>(progress_));
        if (shown_ > before && world().time().unscaledTime >= nextSound_ && !typingSound.empty()) {
            clickSoundAt(*this, typingSound, 1.0f);
            nextSound_ = world().time().unscaledTime + 0.09;
        }
    }
    lastShown_ = full_.substr(0, shown_);
    text->setText(lastShown_);
}

}  // namespace frontend

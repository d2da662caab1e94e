#pragma once
// Types out whatever text its object's Text is given, a few characters at a time, with the
// typing sound behind the sound switch. Whoever sets the text may set the full text every
// frame: a text equal to the one being typed goes on typing, a new one starts over. Reveals
// in real time, so a briefing types at the same pace whatever the time scale.
#include <string>

#include "platform/core/Component.h"

namespace frontend {

class TypedText : public platform::Component {
    KV_COMPONENT(TypedText)
  public:
    float charactersPerSecond = 45;
    platform::SoundRef typingSound;  // played on the object's audio source while typing

    static void describe(platform::ClassBuilder<TypedText>& c);
    void lateUpdate() override;

    const std::string& fullText() const { return full_; }
    bool typing() const { return shown_ < full_.size(); }

  private:
    std::string full_;
    std::string lastShown_;
    size_t shown_ = 0;
    double progress_ = 0;
    double nextSound_ = 0;
};

}  // namespace frontend

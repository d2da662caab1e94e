#pragma once
// The second page of the settings: "CONTROLS & DISPLAY". Mouse sensitivity (a log slider),
// the scoped multiplier, invert Y, the key of every action (click one, press a key; a key
// another action has asks "Swap with <action>?"; Esc cancels), the on-screen controls' size
// and opacity, full screen and the window size, the field of view, the frame cap and the
// volumes. Every change is written to the profile at once and felt at once; the
// frame's commit saves it.
//
// It sits on an object that stays active; `panel` is the page (built into it the first time
// it opens), `returnTo` the panel it replaces and gives back on closing: the main menu's
// settings, or the pause menu in a mission, whose stopped time the page never starts.
#include <cstdint>
#include <functional>
#include <string>
#include <vector>

#include "platform/core/Component.h"
#include "platform/core/GameObject.h"

namespace platform {
class Button;
class Slider;
class Text;
}  // namespace platform

namespace frontend {

class ControlsPage : public platform::Component {
    KV_COMPONENT(ControlsPage)
  public:
    platform::Ref<platform::GameObject> panel;
    platform::Ref<platform::GameObject> returnTo;
    platform::SoundRef buttonClick;

    static void describe(platform::ClassBuilder<ControlsPage>& c);
    void update() override;

    void Open();
    void Close();
    void ResetDefaults();
    void SwapYes();
    void SwapNo();
    void ToggleFullscreen();
    void NextWindowSize();  // the next common size that fits the display, round again

    bool isOpen() const;
    // The action waiting for a key ("" none), and the one a conflict would swap with.
    const std::string& waitingFor() const { return waiting_; }
    const std::string& conflictWith() const { return conflict_; }

  private:
    struct SliderRow {
        platform::Ref<platform::Slider> slider;
        platform::Ref<platform::Text> value;
    };
    void build();
    void refresh();
    void startRebind(const std::string& action);
    platform::GameObject& element(platform::GameObject& parent, const std::string& name,
                                  glm::vec2 at, glm::vec2 size);
    platform::Text& label(platform::GameObject& parent, const std::string& name,
                          const std::string& text, glm::vec2 at, glm::vec2 size, int fontSize);
    platform::Button& button(platform::GameObject& parent, const std::string& name,
                             const std::string& text, glm::vec2 at, glm::vec2 size,
                             const char* texture);
    SliderRow sliderRow(platform::GameObject& parent, const std::string& name,
                        const std::string& text, glm::vec2 at, float min, float max, bool whole);
    // A label and a button that shows a value ("ON", "1280 x 720"); returns the button's text.
    platform::Ref<platform::Text> toggleRow(platform::GameObject& parent, const std::string& name,
                                            const std::string& text, glm::vec2 at,
                                            std::function<void()> onClick);
    void refreshDisplay();

    // Rows in canvas units (1080 high): readable down to the smallest window offered.
    static constexpr float kRowStep = 54;
    static constexpr int kLabelFont = 32;
    static constexpr float kButtonX = 200;
    static constexpr glm::vec2 kButtonSize{280, 46};

    bool built_ = false;
    bool closing_ = false;  // closes at the next frame, so the key that closed it acts once
    bool escapeArmed_ = false;
    std::uint64_t waitFrom_ = 0;  // the frame the wait for a key began
    std::string waiting_, conflict_, pendingKey_;
    SliderRow sensitivity_, scoped_, touchSize_, touchOpacity_, master_, music_, effects_, fov_;
    platform::Ref<platform::Text> invertLabel_, capLabel_, promptText_, swapText_, swapDetail_;
    platform::Ref<platform::Text> fullscreenLabel_, windowSizeLabel_;
    // What the display rows show, to follow F11 and the window while the page is open.
    bool shownFullscreen_ = false;
    glm::ivec2 shownSize_{0, 0};
    platform::Ref<platform::GameObject> swapBox_, keyCatcher_;
    std::vector<std::pair<std::string, platform::Ref<platform::Text>>> bindLabels_;
};

}  // namespace frontend

#pragma once
// The immediate-mode GUI: what a component's onGUI() draws, in pixel rectangles from the
// top-left corner of the screen, styled by a skin. Calls made outside the GUI pass do
// nothing (and say so once in the log).
//
//   void onGUI() override {
//       Gui::setSkin(&skin->skin());
//       if (Gui::button({20, 20, 120, 40}, "Back")) ...
//       Gui::label({20, 80, 300, 30}, "Mission 1", Gui::skin().custom(4));
//   }
//
// A button returns true in the pass after a press that began on it was released over it;
// presses use the rectangles drawn in the previous pass (what was on screen), and the
// button drawn last (on top) wins. Buttons are told apart by their text or texture and
// their order among equal ones, so a button that moves keeps its press.
#include <string>
#include <string_view>
#include <vector>

#include "platform/core/Component.h"
#include "platform/ui/UiTypes.h"

namespace platform {

class UiSystem;

struct GuiStyleState {
    TextureRef background;              // drawn stretched over the rectangle
    Color backgroundColor{0, 0, 0, 0};  // drawn when there is no background texture
    Color textColor{1, 1, 1, 1};
};

struct GuiStyle {
    std::string name;
    GuiStyleState normal;
    GuiStyleState active;  // while pressed (buttons)
    int fontSize = 0;      // pixels; 0 takes the skin's
    FontStyle fontStyle = FontStyle::Normal;
    TextAnchor alignment = TextAnchor::UpperLeft;
    bool wordWrap = false;
    bool clipping = true;
    glm::vec4 padding{0};  // left, right, top, bottom, pixels
};

struct GuiSkin {
    std::string name = "default";
    int fontSize = 16;
    GuiStyle label, button, box, textArea;
    std::vector<GuiStyle> customStyles;

    // Custom style i; an index out of range answers a plain label style (and logs once).
    GuiStyle& custom(size_t i);
    GuiStyle* find(std::string_view name);
    static GuiSkin makeDefault();

  private:
    GuiStyle missing_;
};

enum class ScaleMode { StretchToFill, ScaleAndCrop, ScaleToFit };

class Gui {
  public:
    static void label(const Rect& r, std::string_view text);
    static void label(const Rect& r, std::string_view text, const GuiStyle& style);
    static void box(const Rect& r, std::string_view text = {});
    static void box(const Rect& r, std::string_view text, const GuiStyle& style);
    static bool button(const Rect& r, std::string_view text);
    static bool button(const Rect& r, std::string_view text, const GuiStyle& style);
    static bool imageButton(const Rect& r, std::string_view texture);
    static bool imageButton(const Rect& r, std::string_view texture, const GuiStyle& style);
    // Shows text in a boxed area and gives it back (the game only displays text areas).
    static std::string textArea(const Rect& r, std::string_view text);
    static std::string textArea(const Rect& r, std::string_view text, const GuiStyle& style);
    static void drawTexture(const Rect& r, std::string_view texture,
                            ScaleMode mode = ScaleMode::StretchToFill, Color tint = {1, 1, 1, 1});
    static glm::vec2 textureSize(std::string_view texture);  // pixels; 0,0 if unknown

    // The skin for the rest of this pass (the default one again at the next pass).
    static void setSkin(GuiSkin* skin);
    static GuiSkin& skin();
    // A tint over everything drawn for the rest of this pass.
    static void setColor(Color c);
    static Color color();

    static int screenWidth();
    static int screenHeight();
    static bool inPass();
};

// While it lives, what this GUI pass draws lies under the retained canvases and on-screen
// controls, right over the 3D view: a scope picture or a crosshair that the HUD and the
// controls stay above. Meant for pictures: a button drawn here still takes presses before
// the retained UI. Outside the pass it does nothing.
class GuiUnderUi {
  public:
    GuiUnderUi();
    ~GuiUnderUi();
    GuiUnderUi(const GuiUnderUi&) = delete;
    GuiUnderUi& operator=(const GuiUnderUi&) = delete;

  private:
    bool was_ = false;
};

// A skin as a scene sets it: the default styles' looks and custom styles given as parallel
// arrays (entry i of every array describes custom style i). Game code reads skin(), which
// it may change at run time (a screen that sets a style's font size from the screen width).
class UiSkin : public Component {
    KV_COMPONENT(UiSkin)
  public:
    int fontSize = 16;
    Color labelColor{1, 1, 1, 1};
    TextureRef buttonBackground, buttonActiveBackground;
    Color buttonColor{0.25f, 0.25f, 0.28f, 0.85f};
    Color buttonTextColor{1, 1, 1, 1};
    TextureRef boxBackground;
    Color boxColor{0, 0, 0, 0.55f};

    std::vector<std::string> customNames;
    std::vector<TextureRef> customBackgrounds, customActiveBackgrounds;
    std::vector<Color> customColors;  // background colour without a texture
    std::vector<Color> customTextColors;
    std::vector<int> customFontSizes;
    std::vector<TextAnchor> customAlignments;
    std::vector<int> customWordWrap;  // 1: wrap

    GuiSkin& skin();
    void rebuild();  // after changing the fields above from code
    static void describe(ClassBuilder<UiSkin>& c);

  private:
    GuiSkin skin_;
    bool built_ = false;
};

}  // namespace platform

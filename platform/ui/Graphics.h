#pragma once
// What a canvas draws: images and texts. Both sit on an object with a RectTransform and
// fill its rectangle. `raycastTarget` says whether the element takes (and so blocks)
// pointers; images do by default, texts do not, so labels never eat touches meant for
// what lies under them.
#include <string>

#include "platform/core/Component.h"
#include "platform/ui/UiTypes.h"

namespace platform {

class UiPainter;

class Graphic : public Component {
  public:
    Color color{1, 1, 1, 1};
    bool raycastTarget = true;

    virtual void draw(UiPainter& p, const Rect& r, float pixelsPerUnit, Color tint) const = 0;
    void setAlpha(float a) { color.a = a; }
};

enum class ImageType { Simple, Filled };
enum class FillMethod { Horizontal, Vertical };

template <>
struct EnumNames<ImageType> {
    static std::vector<std::string> get() { return {"Simple", "Filled"}; }
};
template <>
struct EnumNames<FillMethod> {
    static std::vector<std::string> get() { return {"Horizontal", "Vertical"}; }
};

class Image : public Graphic {
    KV_COMPONENT(Image)
  public:
    TextureRef texture;  // empty: a plain block of colour
    ImageType type = ImageType::Simple;
    FillMethod fillMethod = FillMethod::Horizontal;
    int fillOrigin = 0;  // 0 left/bottom, 1 right/top
    float fillAmount = 1;

    void draw(UiPainter& p, const Rect& r, float pixelsPerUnit, Color tint) const override;
    static void describe(ClassBuilder<Image>& c);
};

class Text : public Graphic {
    KV_COMPONENT(Text)
  public:
    Text() { raycastTarget = false; }
    std::string text;
    int fontSize = 28;  // canvas units
    FontRef font;       // "DejaVuSans" or "DejaVuSans-Bold"; empty: the regular face
    FontStyle fontStyle = FontStyle::Normal;
    TextAnchor alignment = TextAnchor::UpperLeft;
    bool wrap = true;
    float lineSpacing = 1;
    bool shadow = false;
    Color shadowColor{0, 0, 0, 0.5f};
    glm::vec2 shadowOffset{2, -2};  // canvas units, y up

    void setText(std::string s) { text = std::move(s); }
    void draw(UiPainter& p, const Rect& r, float pixelsPerUnit, Color tint) const override;
    static void describe(ClassBuilder<Text>& c);
};

}  // namespace platform

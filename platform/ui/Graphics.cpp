/*
 * Turns images and texts into painter calls for a pixel rectangle the caller has laid out. Each
 * draw() works everything out again from the current fields and stores nothing, so a changed field
 * shows at the next draw. The describe() functions register the fields by name.
 */
#include "platform/ui/Graphics.h"

#include <algorithm>

#include "platform/ui/UiPainter.h"

namespace platform {

void Image::draw(UiPainter& p, const Rect& r, float, Color tint) const {
    const Color c = multiply(color, tint);
    Rect shown = r;
    glm::vec2 uv0{0, 0}, uv1{1, 1};
    if (type == ImageType::Filled) {
        const float f = std::clamp(fillAmount, 0.0f, 1.0f);
        if (f <= 0) return;
        if (fillMethod == FillMethod::Horizontal) {
            // The picture is cropped, not squeezed. At a width of 200 and a fill of 0.25 the strip
            // is 50 wide; with origin 1 it starts 150 in and shows the texture from 0.75 to 1.
            shown.width = r.width * f;
            if (fillOrigin == 1) {
                shown.x = r.x + r.width - shown.width;
                uv0.x = 1 - f;
            } else {
                uv1.x = f;
            }
        } else {
            shown.height = r.height * f;
            if (fillOrigin == 1) {  // from the top
                uv1.y = f;
            } else {  // from the bottom
                // Pixel y runs downwards, so filling from the bottom moves the top edge down:
                // height 100 at 0.3 starts 70 lower.
                shown.y = r.y + r.height - shown.height;
                uv0.y = 1 - f;
            }
        }
    }
    if (texture.empty())
        p.rect(shown, c);
    else
        p.texture(shown, texture.name, c, uv0, uv1);
}

void Image::describe(ClassBuilder<Image>& c) {
    // A pointer to an inherited member has the base class's type, hence the casts to Image.
    c.field("color", static_cast<Color Image::*>(&Image::color))
        .field("raycastTarget", static_cast<bool Image::*>(&Image::raycastTarget))
        .field("texture", &Image::texture)
        .field("type", &Image::type)
        .field("fillMethod", &Image::fillMethod)
        .field("fillOrigin", &Image::fillOrigin)
        .field("fillAmount", &Image::fillAmount)
        .op("setAlpha", static_cast<void (Image::*)(float)>(&Image::setAlpha));
}

void Text::draw(UiPainter& p, const Rect& r, float pixelsPerUnit, Color tint) const {
    TextStyle s;
    s.pixels = fontSize * pixelsPerUnit;
    s.color = multiply(color, tint);
    s.alignment = alignment;
    // Either the style or a font name containing "Bold" is enough.
    s.bold = fontStyle == FontStyle::Bold || font.name.find("Bold") != std::string::npos;
    s.wrap = wrap;
    s.lineSpacing = lineSpacing;
    s.shadow = shadow;
    // The shadow takes on the text's final alpha, so both fade together.
    s.shadowColor = multiply(shadowColor, {1, 1, 1, s.color.a});
    // The offset is given with y upwards but painted with y downwards: (2, -2) at 1.5 pixels per
    // unit becomes (3, 3).
    s.shadowOffset = {shadowOffset.x * pixelsPerUnit, -shadowOffset.y * pixelsPerUnit};
    p.text(r, text, s);
}

void Text::describe(ClassBuilder<Text>& c) {
    c.field("text", &Text::text)
        .field("fontSize", &Text::fontSize)
        .field("color", static_cast<Color Text::*>(&Text::color))
        .field("raycastTarget", static_cast<bool Text::*>(&Text::raycastTarget))
        .field("font", &Text::font)
        .field("fontStyle", &Text::fontStyle)
        .field("alignment", &Text::alignment)
        .field("wrap", &Text::wrap)
        .field("lineSpacing", &Text::lineSpacing)
        .field("shadow", &Text::shadow)
        .field("shadowColor", &Text::shadowColor)
        .field("shadowOffset", &Text::shadowOffset)
        .op("setText", &Text::setText);
}

}  // namespace platform

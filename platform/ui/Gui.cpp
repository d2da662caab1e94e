/*
 * Draws labels, boxes, buttons, text areas and pictures through the painter of the current
 * UiSystem, and builds the skins that style them. The short forms take a style from the active
 * skin and pass it to the styled form, which paints through drawStyled; buttons first ask the
 * UiSystem whether they are held or clicked. Skin and tint are kept on the UiSystem, so setSkin
 * and setColor affect only the calls that follow them. UiSkin turns its scene fields into a
 * GuiSkin on first use and keeps it until the next rebuild.
 */
#include "platform/ui/Gui.h"

#include <algorithm>
#include <cstdio>

#include "platform/core/World.h"
#include "platform/ui/UiSystem.h"

namespace platform {

// --- Skins -----------------------------------------------------------------------------------

GuiSkin GuiSkin::makeDefault() {
    GuiSkin s;
    s.label.name = "label";
    s.label.wordWrap = true;
    s.button.name = "button";
    s.button.alignment = TextAnchor::MiddleCenter;
    s.button.normal.backgroundColor = {0.22f, 0.22f, 0.25f, 0.85f};
    s.button.active.backgroundColor = {0.42f, 0.42f, 0.46f, 0.95f};
    s.button.padding = {6, 6, 3, 3};
    s.box.name = "box";
    s.box.alignment = TextAnchor::UpperCenter;
    s.box.normal.backgroundColor = {0, 0, 0, 0.55f};
    s.box.padding = {4, 4, 4, 4};
    s.textArea.name = "textarea";
    s.textArea.wordWrap = true;
    s.textArea.normal.backgroundColor = {0.05f, 0.05f, 0.05f, 0.75f};
    s.textArea.padding = {4, 4, 4, 4};
    s.missing_.name = "missing";
    return s;
}

GuiStyle& GuiSkin::custom(size_t i) {
    if (i < customStyles.size()) return customStyles[i];
    if (auto* ui = UiSystem::current())
        ui->warnOnce("GUI skin '" + name + "' has no custom style " + std::to_string(i) +
                     " (it has " + std::to_string(customStyles.size()) + ")");
    // Copied again on every miss, so edits made through an earlier result are dropped. All bad
    // indices share this one slot, so two such references name the same style.
    missing_ = label;
    return missing_;
}

// The built-in styles are searched first, so a custom style named "button" is not reachable this
// way. The result points into the skin, and a custom style's pointer is no longer valid once
// customStyles is reassigned or grows.
GuiStyle* GuiSkin::find(std::string_view n) {
    for (auto* s : {&label, &button, &box, &textArea})
        if (s->name == n) return s;
    for (auto& s : customStyles)
        if (s.name == n) return &s;
    return nullptr;
}

// Built on the first call; later calls return the same object, which is why changes made through
// the reference last.
GuiSkin& UiSkin::skin() {
    if (!built_) rebuild();
    return skin_;
}

// Starts over from the defaults, so edits made through skin() are lost, as are references to
// individual custom styles.
void UiSkin::rebuild() {
    built_ = true;
    skin_ = GuiSkin::makeDefault();
    skin_.name = gameObject().name();
    skin_.fontSize = fontSize;
    skin_.label.normal.textColor = labelColor;
    skin_.button.normal.background = buttonBackground;
    // Without a pressed picture the normal one is kept, so a held button does not drop back to a
    // flat colour.
    skin_.button.active.background =
        buttonActiveBackground.empty() ? buttonBackground : buttonActiveBackground;
    // Only the normal state takes buttonColor. The active state keeps the lighter default, so a
    // button without a texture still shows that it is held.
    skin_.button.normal.backgroundColor = buttonColor;
    skin_.button.normal.textColor = skin_.button.active.textColor = buttonTextColor;
    skin_.box.normal.background = boxBackground;
    skin_.box.normal.backgroundColor = boxColor;
    // Custom style i takes entry i of each array that has one.
    size_t n =
        std::max({customNames.size(), customBackgrounds.size(), customActiveBackgrounds.size(),
                  customColors.size(), customTextColors.size(), customFontSizes.size(),
                  customAlignments.size(), customWordWrap.size()});
    skin_.customStyles.assign(n, GuiStyle{});
    for (size_t i = 0; i < n; ++i) {
        GuiStyle& s = skin_.customStyles[i];
        if (i < customNames.size()) s.name = customNames[i];
        if (i < customBackgrounds.size()) s.normal.background = customBackgrounds[i];
        // Copied after the normal background is set, so the pressed look follows it unless a
        // non-empty override comes next.
        s.active.background = s.normal.background;
        if (i < customActiveBackgrounds.size() && !customActiveBackgrounds[i].empty())
            s.active.background = customActiveBackgrounds[i];
        if (i < customColors.size())
            s.normal.backgroundColor = s.active.backgroundColor = customColors[i];
        if (i < customTextColors.size())
            s.normal.textColor = s.active.textColor = customTextColors[i];
        // A size of 0, given or left by a short array, means the skin active at drawing time
        // decides.
        if (i < customFontSizes.size()) s.fontSize = customFontSizes[i];
        if (i < customAlignments.size()) s.alignment = customAlignments[i];
        if (i < customWordWrap.size()) s.wordWrap = customWordWrap[i] != 0;
    }
}

void UiSkin::describe(ClassBuilder<UiSkin>& c) {
    c.field("fontSize", &UiSkin::fontSize)
        .field("labelColor", &UiSkin::labelColor)
        .field("buttonBackground", &UiSkin::buttonBackground)
        .field("buttonActiveBackground", &UiSkin::buttonActiveBackground)
        .field("buttonColor", &UiSkin::buttonColor)
        .field("buttonTextColor", &UiSkin::buttonTextColor)
        .field("boxBackground", &UiSkin::boxBackground)
        .field("boxColor", &UiSkin::boxColor)
        .field("customNames", &UiSkin::customNames)
        .field("customBackgrounds", &UiSkin::customBackgrounds)
        .field("customActiveBackgrounds", &UiSkin::customActiveBackgrounds)
        .field("customColors", &UiSkin::customColors)
        .field("customTextColors", &UiSkin::customTextColors)
        .field("customFontSizes", &UiSkin::customFontSizes)
        .field("customAlignments", &UiSkin::customAlignments)
        .field("customWordWrap", &UiSkin::customWordWrap);
}

// --- Drawing ---------------------------------------------------------------------------------

namespace {

// Returns the UiSystem of the running pass, or null, which callers must check. The message flag is
// shared by all callers, so only the first offending call is named.
UiSystem* pass(const char* what) {
    UiSystem* ui = UiSystem::current();
    if (!ui) {
        static bool told = false;  // once per process: it is a programming slip, not data
        if (!told) {
            told = true;
            std::fprintf(stderr, "[error] Gui::%s called outside the GUI pass; it draws nothing\n",
                         what);
        }
    }
    return ui;
}

// Background, then text inside the padding, in the given state.
void drawStyled(UiSystem& ui, const Rect& r, std::string_view text, const GuiStyle& st,
                bool active) {
    UiPainter& p = ui.painter();
    const GuiStyleState& s = active ? st.active : st.normal;
    // A texture replaces the background colour entirely; backgroundColor does not tint it.
    if (!s.background.empty())
        p.texture(r, s.background.name, ui.tint);
    else
        p.rect(r, multiply(s.backgroundColor, ui.tint));
    if (text.empty()) return;
    TextStyle t;
    // The style's own size wins, then the active skin's, then 16 when no skin is set.
    t.pixels =
        static_cast<float>(st.fontSize > 0 ? st.fontSize : (ui.skin ? ui.skin->fontSize : 16));
    t.color = multiply(s.textColor, ui.tint);
    t.alignment = st.alignment;
    t.bold = st.fontStyle == FontStyle::Bold;
    t.wrap = st.wordWrap;
    t.clip = st.clipping;
    // Padding is packed as left, right, top, bottom, so x and z move the corner and the pairs
    // shrink the size. A 120 by 40 button with {6, 6, 3, 3} leaves 108 by 34 for text, starting at
    // (6, 3).
    const Rect inner{r.x + st.padding.x, r.y + st.padding.z, r.width - st.padding.x - st.padding.y,
                     r.height - st.padding.z - st.padding.w};
    p.text(inner, text, t);
}

}  // namespace

void Gui::label(const Rect& r, std::string_view text) {
    if (auto* ui = pass("label")) label(r, text, ui->skin->label);
}
void Gui::label(const Rect& r, std::string_view text, const GuiStyle& style) {
    if (auto* ui = pass("label")) drawStyled(*ui, r, text, style, false);
}

void Gui::box(const Rect& r, std::string_view text) {
    if (auto* ui = pass("box")) box(r, text, ui->skin->box);
}
void Gui::box(const Rect& r, std::string_view text, const GuiStyle& style) {
    if (auto* ui = pass("box")) drawStyled(*ui, r, text, style, false);
}

bool Gui::button(const Rect& r, std::string_view text) {
    auto* ui = pass("button");
    return ui && button(r, text, ui->skin->button);
}
bool Gui::button(const Rect& r, std::string_view text, const GuiStyle& style) {
    auto* ui = pass("button");
    if (!ui) return false;
    bool pressed = false;
    // Asked before drawing because it also fills in pressed, which picks the look for this same
    // pass. The "t:" prefix keeps a text button apart from an image button of the same name, and
    // the style name separates equal texts in different styles. The text is part of the identity,
    // so it should stay the same while the button is held.
    const bool clicked =
        ui->immediateButton(r, std::string("t:") + std::string(text) + "|" + style.name, pressed);
    drawStyled(*ui, r, text, style, pressed);
    return clicked;
}

bool Gui::imageButton(const Rect& r, std::string_view texture) {
    auto* ui = pass("imageButton");
    return ui && imageButton(r, texture, ui->skin->button);
}
bool Gui::imageButton(const Rect& r, std::string_view texture, const GuiStyle& style) {
    auto* ui = pass("imageButton");
    if (!ui) return false;
    bool pressed = false;
    const bool clicked = ui->immediateButton(
        r, std::string("i:") + std::string(texture) + "|" + style.name, pressed);
    // Empty text makes this paint the background only. The picture then covers the full rectangle,
    // ignoring padding, and is darkened to 0.8 while held.
    drawStyled(*ui, r, {}, style, pressed);
    ui->painter().texture(
        r, texture, multiply(ui->tint, pressed ? Color{0.8f, 0.8f, 0.8f, 1} : Color{1, 1, 1, 1}));
    return clicked;
}

std::string Gui::textArea(const Rect& r, std::string_view text) {
    auto* ui = pass("textArea");
    return ui ? textArea(r, text, ui->skin->textArea) : std::string(text);
}
std::string Gui::textArea(const Rect& r, std::string_view text, const GuiStyle& style) {
    if (auto* ui = pass("textArea")) drawStyled(*ui, r, text, style, false);
    // The text comes back unchanged outside the pass too, so a caller that assigns the result to
    // its own string loses nothing.
    return std::string(text);
}

void Gui::drawTexture(const Rect& r, std::string_view texture, ScaleMode mode, Color tintColor) {
    auto* ui = pass("drawTexture");
    if (!ui) return;
    UiPainter& p = ui->painter();
    const Color c = multiply(tintColor, ui->tint);
    UiTexture t;
    // Besides plain stretching, this catches unknown textures and sizes of zero or less, which
    // would spoil the aspect divisions below.
    if (mode == ScaleMode::StretchToFill || !p.findTexture(texture, t) || t.width <= 0 ||
        t.height <= 0) {
        p.texture(r, texture, c);
        return;
    }
    const float texAspect = static_cast<float>(t.width) / t.height;
    // A box without height counts as square, which avoids dividing by zero.
    const float boxAspect = r.height > 0 ? r.width / r.height : 1;
    if (mode == ScaleMode::ScaleToFit) {  // all of the picture, letterboxed
        Rect fit = r;
        // A 200 by 100 picture in a 100 by 100 box has aspect 2 against 1, so it is drawn 50 high
        // and moved down by 25.
        if (texAspect > boxAspect) {
            fit.height = r.width / texAspect;
            fit.y += (r.height - fit.height) * 0.5f;
        } else {
            fit.width = r.height * texAspect;
            fit.x += (r.width - fit.width) * 0.5f;
        }
        p.texture(fit, texture, c);
    } else {  // ScaleAndCrop: fill the box, cut the overhang
        glm::vec2 uv0{0, 0}, uv1{1, 1};
        // The same picture and box when cropping: keep is 0.5, so u runs from 0.25 to 0.75 and the
        // full height shows.
        if (texAspect > boxAspect) {
            const float keep = boxAspect / texAspect;
            uv0.x = (1 - keep) * 0.5f;
            uv1.x = 1 - uv0.x;
        } else {
            const float keep = texAspect / boxAspect;
            uv0.y = (1 - keep) * 0.5f;
            uv1.y = 1 - uv0.y;
        }
        p.texture(r, texture, c, uv0, uv1);
    }
}

glm::vec2 Gui::textureSize(std::string_view texture) {
    // Asks for the current system directly instead of through pass, so a call outside the GUI pass
    // is answered without an error message.
    auto* ui = UiSystem::current();
    UiTexture t;
    if (!ui || !ui->painter().findTexture(texture, t)) return {0, 0};
    return {t.width, t.height};
}

void Gui::setSkin(GuiSkin* s) {
    // Null brings back the default skin. Only the pointer is stored, so the skin must stay alive
    // while the pass uses it.
    if (auto* ui = pass("setSkin")) ui->skin = s ? s : &ui->defaultSkin();
}

GuiSkin& Gui::skin() {
    if (auto* ui = UiSystem::current()) return *ui->skin;
    // One object for the whole process: changes made to it outside a pass are seen by later calls
    // outside a pass.
    static GuiSkin fallback = GuiSkin::makeDefault();
    return fallback;
}

void Gui::setColor(Color c) {
    if (auto* ui = pass("setColor")) ui->tint = c;
}

Color Gui::color() {
    auto* ui = UiSystem::current();
    // White is the neutral tint, so code that saves and multiplies it works outside the pass as
    // well.
    return ui ? ui->tint : Color{1, 1, 1, 1};
}

int Gui::screenWidth() {
    auto* ui = UiSystem::current();
    // Without a pass the answer is the width of a default-constructed Screen, not a measured one.
    return ui ? ui->screen().width : Screen{}.width;
}

int Gui::screenHeight() {
    auto* ui = UiSystem::current();
    return ui ? ui->screen().height : Screen{}.height;
}

bool Gui::inPass() {
    return UiSystem::current() != nullptr;
}

GuiUnderUi::GuiUnderUi() {
    if (auto* ui = UiSystem::current()) {
        // The earlier state is remembered so scopes can nest: when an inner one ends, drawing
        // stays under the UI until the outer one ends too.
        was_ = ui->underUi();
        ui->setUnderUi(true);
    }
}

GuiUnderUi::~GuiUnderUi() {
    if (auto* ui = UiSystem::current()) ui->setUnderUi(was_);
}

}  // namespace platform

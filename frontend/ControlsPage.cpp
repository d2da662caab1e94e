/*
 * Runs the settings page for keys, look, sound and window. Open builds the widgets the first time;
 * after that a change goes one way: the preference is written, then refresh reads the preferences
 * back into the widgets, so the page shows what is stored. A rebind lives in waiting_ and
 * conflict_: startRebind sets the first, update takes the next key and binds it, or sets the
 * second and asks, and SwapYes or SwapNo ends it. The window can also change from outside, so
 * refreshDisplay compares it every frame while the page is open.
 */
#include "frontend/ControlsPage.h"

#include <algorithm>
#include <cmath>
#include <cstdio>

#include "frontend/FrontendCommon.h"
#include "game/Bindings.h"
#include "game/Settings.h"
#include "platform/core/World.h"
#include "platform/input/Input.h"
#include "platform/prefs/Prefs.h"
#include "platform/render/Display.h"
#include "platform/ui/Graphics.h"
#include "platform/ui/RectTransform.h"
#include "platform/ui/Selectables.h"

namespace frontend {

namespace {

const platform::Color kGold{1, 0.78f, 0.3f, 1};
const platform::Color kWhite{1, 1, 1, 1};

std::string number(const char* format, float v) {
    char buf[32];
    std::snprintf(buf, sizeof buf, format, static_cast<double>(v));
    return buf;
}

}  // namespace

void ControlsPage::describe(platform::ClassBuilder<ControlsPage>& c) {
    c.field("panel", &ControlsPage::panel)
        .field("returnTo", &ControlsPage::returnTo)
        .field("buttonClick", &ControlsPage::buttonClick);
    c.op("Open", &ControlsPage::Open)
        .op("Close", &ControlsPage::Close)
        .op("ResetDefaults", &ControlsPage::ResetDefaults)
        .op("SwapYes", &ControlsPage::SwapYes)
        .op("SwapNo", &ControlsPage::SwapNo)
        .op("ToggleFullscreen", &ControlsPage::ToggleFullscreen)
        .op("NextWindowSize", &ControlsPage::NextWindowSize);
}

bool ControlsPage::isOpen() const {
    return activeSelf(panel);
}

// build comes before refresh, which does nothing until the widgets exist. Any wait or close left
// from the last visit is dropped, so the page opens idle, and returnTo is hidden while it is up.
void ControlsPage::Open() {
    if (!panel) return;
    clickSound(*this, buttonClick);
    build();
    waiting_.clear();
    conflict_.clear();
    closing_ = false;
    setActive(returnTo, false);
    setActive(panel, true);
    refresh();
}

// The swap box and the key catcher are children of panel and keep their own active flags; left on,
// they would be there again at the next Open.
void ControlsPage::Close() {
    clickSound(*this, buttonClick);
    waiting_.clear();
    conflict_.clear();
    setActive(swapBox_, false);
    setActive(keyCatcher_, false);
    setActive(panel, false);
    setActive(returnTo, true);
}

void ControlsPage::ResetDefaults() {
    clickSound(*this, buttonClick);
    auto* prefs = prefsOf(world());
    if (!prefs) return;
    game::resetBindings(*prefs);
    // Stored values are deleted rather than overwritten, so that each setting reads as it does on
    // a fresh profile.
    for (const auto* s : {&game::kMouseSensitivity, &game::kScopedSensitivity, &game::kMasterVolume,
                          &game::kMusicVolume, &game::kEffectsVolume, &game::kTouchControlsSize,
                          &game::kTouchControlsOpacity})
        prefs->deleteKey(s->key.name);
    namespace K = game::ProfileKeys;
    for (auto key : {K::InvertY.name, K::FrameCap.name, K::FieldOfView.name, K::FullScreen.name,
                     K::WindowWidth.name, K::WindowHeight.name})
        prefs->deleteKey(key);
    // The window as a fresh profile opens it: windowed, at the game's size (or the largest
    // that fits a smaller display).
    if (auto* d = world().service<platform::Display>()) {
        // Full screen is left first, so that the size is applied to a window. Neither is written
        // back to the preferences here: their keys were deleted just above.
        d->setFullscreen(false);
        d->setWindowSize(game::fitWindowSize(game::kDefaultWindowSize, d->displaySize()));
    }
    waiting_.clear();
    refresh();
}

void ControlsPage::ToggleFullscreen() {
    clickSound(*this, buttonClick);
    auto* d = world().service<platform::Display>();
    auto* prefs = prefsOf(world());
    if (!d || !prefs) return;
    d->setFullscreen(!d->fullscreen());
    // Saves what the display reports after the call, not what was asked of it.
    game::saveFullscreen(*prefs, d->fullscreen());
    refresh();
}

void ControlsPage::NextWindowSize() {
    clickSound(*this, buttonClick);
    auto* d = world().service<platform::Display>();
    auto* prefs = prefsOf(world());
    if (!d || !prefs) return;
    // Steps on from the window's real size, not the saved one, as the player may have dragged the
    // edge since.
    const glm::ivec2 next =
        game::nextWindowSize(d->windowSize(), game::windowSizes(d->displaySize()));
    d->setWindowSize(next);
    game::saveWindowSize(*prefs, next);
    refresh();
}

// Bound before SwapNo runs, because that clears the action and the key. A YES with no action or
// key pending changes no binding.
void ControlsPage::SwapYes() {
    if (auto* prefs = prefsOf(world()); prefs && !waiting_.empty() && !pendingKey_.empty())
        game::bind(*prefs, waiting_, pendingKey_);
    SwapNo();
}

// Ends the whole rebind, not just the question: it writes no binding, and the player has to click
// the action again to try another key. It is also the tidying step of SwapYes.
void ControlsPage::SwapNo() {
    waiting_.clear();
    conflict_.clear();
    pendingKey_.clear();
    setActive(swapBox_, false);
    refresh();
}

// The frame number lets update skip presses from this same frame. refresh then puts up the key
// catcher and marks the row with PRESS A KEY.
void ControlsPage::startRebind(const std::string& action) {
    clickSound(*this, buttonClick);
    waiting_ = action;
    waitFrom_ = world().time().frameCount;
    conflict_.clear();
    refresh();
}

// Goes through the states in a fixed order: a close due from the last frame, an open question, an
// idle page, then a wait for a key. The question has to come before the wait, since waiting_ is
// still set while it stands and the next key would be taken for a binding.
void ControlsPage::update() {
    if (closing_) {
        closing_ = false;
        Close();
        return;
    }
    if (!isOpen()) return;
    refreshDisplay();  // F11, or the window's edge dragged, while the page is open
    auto* input = world().service<platform::Input>();
    auto* prefs = prefsOf(world());
    if (!input || !prefs) return;
    // The click that was a key is caught until its release, which would click what is under it.
    if (waiting_.empty() && activeSelf(keyCatcher_)) {
        bool held = false;
        for (int b = 0; b < 3; ++b)
            held = held || input->getMouseButton(static_cast<platform::MouseButton>(b));
        if (!held) setActive(keyCatcher_, false);
    }
    // Escape answers on its release: the release of the press that cancelled a wait or a
    // question is not also a "leave the page".
    if (input->getKeyDown("escape")) escapeArmed_ = waiting_.empty() && conflict_.empty();
    // escapeArmed_ has to be worked out before the branches below, which clear waiting_ and
    // conflict_; later, the press that cancels would look like one made on an idle page.
    if (!conflict_.empty()) {
        if (input->getKeyDown("escape")) SwapNo();
        return;
    }
    if (waiting_.empty()) {
        // Leaves at the next frame: in a mission the pause key is the same key, and the
        // pause menu must see the page still open this frame.
        if (input->getKeyUp("escape") && escapeArmed_) closing_ = true;
        return;
    }
    // A quick click can go down and up within one frame: the press that clicked the action
    // is not its new key.
    if (world().time().frameCount <= waitFrom_) return;
    const std::string key = game::keyPressedNow(*input);
    if (key.empty()) return;
    if (key == "escape") {  // cancels the wait, never becomes a binding
        waiting_.clear();
        refresh();
        return;
    }
    // Nothing is written yet when another action has the key. With reload on R, pressing the LEFT
    // MOUSE of FIRE asks "Swap with FIRE?" and adds "LEFT MOUSE is the key of FIRE: YES gives it
    // R".
    if (const game::Action* other = game::boundElsewhere(*prefs, waiting_, key)) {
        conflict_ = std::string(other->id);
        pendingKey_ = key;
        if (auto* t = swapText_.get()) t->setText("Swap with " + std::string(other->label) + "?");
        if (auto* t = swapDetail_.get())
            t->setText(game::keyLabel(key) + " is the key of " + std::string(other->label) +
                       ": YES gives it " + game::keyLabel(game::bindingOf(*prefs, waiting_)));
        setActive(swapBox_, true);
        return;
    }
    game::bind(*prefs, waiting_, key);
    waiting_.clear();
    refresh();
}

// Fills the page from the preferences, and the two window rows from the display. Before build has
// run there is nothing to fill.
void ControlsPage::refresh() {
    auto* prefs = prefsOf(world());
    if (!prefs || !built_) return;
    const auto show = [](SliderRow& row, float slider, const std::string& text) {
        // Without notify, or the slider's listener would write the preference and call refresh
        // again, and an absent field of view would get stored just by showing it.
        if (auto* s = row.slider.get()) s->setValueWithoutNotify(slider);
        if (auto* t = row.value.get()) t->setText(text);
    };
    // The slider holds a position from 0 to 1, the figure beside it the real sensitivity; the
    // listener in build converts the other way.
    const float sens = game::readSetting(*prefs, game::kMouseSensitivity);
    show(sensitivity_, game::sensitivityToSlider(sens), number("%.2f", sens));
    const float scoped = game::readSetting(*prefs, game::kScopedSensitivity);
    show(scoped_, scoped, number("%.2f", scoped));
    for (auto [row, s] :
         {std::pair{&master_, &game::kMasterVolume}, std::pair{&music_, &game::kMusicVolume},
          std::pair{&effects_, &game::kEffectsVolume},
          std::pair{&touchSize_, &game::kTouchControlsSize},
          std::pair{&touchOpacity_, &game::kTouchControlsOpacity}}) {
        const float v = game::readSetting(*prefs, *s);
        show(*row, v, number("%.0f%%", v));
    }
    // Absent: the scene's own; the slider sits where most scenes have it.
    if (prefs->hasKey(game::ProfileKeys::FieldOfView.name)) {
        const float fov = game::fieldOfView(*prefs, 60);
        show(fov_, fov, number("%.0f", fov));
    } else {
        show(fov_, game::kMinFov, "SCENE");
    }
    if (auto* t = invertLabel_.get()) t->setText(game::invertY(*prefs) ? "ON" : "OFF");
    // No window is 0 by 0, so refreshDisplay finds a difference and writes both labels even if
    // nothing moved.
    shownSize_ = {0, 0};  // shown afresh
    refreshDisplay();
    if (auto* t = capLabel_.get()) {
        // The -1 comes back when no cap is stored and reads GAME; a stored 0 reads OFF, and 60
        // reads 60.
        const int cap = game::frameCap(*prefs, -1);
        t->setText(cap < 0 ? "GAME" : cap == 0 ? "OFF" : std::to_string(cap));
    }
    if (!waiting_.empty()) setActive(keyCatcher_, true);  // lifted in update()
    for (auto& [id, text] : bindLabels_)
        if (auto* t = text.get())
            t->setText(id == waiting_ ? "PRESS A KEY"
                                      : game::keyLabel(game::bindingOf(*prefs, id)));
    if (auto* t = promptText_.get()) {
        const game::Action* a = game::findAction(waiting_);
        t->setText(a ? "Press a key or mouse button for " + std::string(a->label) + " (Esc cancels)"
                     : "Click an action to change its key");
    }
}

// Writes the two labels only when the mode or size differs from what was last shown, since update
// calls this every frame the page is open.
void ControlsPage::refreshDisplay() {
    auto* d = world().service<platform::Display>();
    if (!built_ || !d) return;
    const bool fs = d->fullscreen();
    const glm::ivec2 size = d->windowSize();
    if (fs == shownFullscreen_ && size == shownSize_) return;
    shownFullscreen_ = fs;
    shownSize_ = size;
    if (auto* t = fullscreenLabel_.get()) t->setText(fs ? "ON" : "OFF");
    if (auto* t = windowSizeLabel_.get())
        t->setText(std::to_string(size.x) + " x " + std::to_string(size.y));
}

// --- Building ----------------------------------------------------------------------------

platform::GameObject& ControlsPage::element(platform::GameObject& parent, const std::string& name,
                                            glm::vec2 at, glm::vec2 size) {
    auto& o = world().createObject(name, &parent);
    auto& rt = o.addComponent<platform::RectTransform>();
    rt.anchoredPosition = at;
    rt.sizeDelta = size;
    return o;
}

platform::Text& ControlsPage::label(platform::GameObject& parent, const std::string& name,
                                    const std::string& text, glm::vec2 at, glm::vec2 size,
                                    int fontSize) {
    auto& t = element(parent, name, at, size).addComponent<platform::Text>();
    t.text = text;
    t.fontSize = fontSize;
    t.alignment = platform::TextAnchor::MiddleLeft;
    t.color = kWhite;
    t.shadow = true;
    t.fontStyle = platform::FontStyle::Bold;
    t.wrap = false;
    return t;
}

platform::Button& ControlsPage::button(platform::GameObject& parent, const std::string& name,
                                       const std::string& text, glm::vec2 at, glm::vec2 size,
                                       const char* texture) {
    auto& o = element(parent, name, at, size);
    o.addComponent<platform::Image>().texture.name = texture;
    auto& b = o.addComponent<platform::Button>();
    // The text is 0.6 of the button's height, at most 44: a button 80 high would give 48 and gets
    // 44, one 60 high gets 36.
    auto& t = label(o, "Label", text, {0, 0}, size, std::min(44, static_cast<int>(size.y * 0.6f)));
    t.alignment = platform::TextAnchor::MiddleCenter;
    return b;
}

// The parts sit by their centres in a row 700 wide: the caption from -350 to 10, the slider from
// 15 to 225, the figure from 230 to 350. The listener is left to the caller, and refresh fills in
// the value.
ControlsPage::SliderRow ControlsPage::sliderRow(platform::GameObject& parent,
                                                const std::string& name, const std::string& text,
                                                glm::vec2 at, float min, float max, bool whole) {
    auto& row = element(parent, name, at, {700, kRowStep});
    label(row, "Label", text, {-170, 0}, {360, kRowStep}, kLabelFont);
    auto& s = element(row, "Slider", {120, 0}, {210, 30}).addComponent<platform::Slider>();
    s.minValue = min;
    s.maxValue = max;
    s.wholeNumbers = whole;
    s.fillColor = kGold;
    s.backgroundColor = {0.1f, 0.1f, 0.1f, 0.85f};
    auto& v = label(row, "Value", "", {290, 0}, {120, kRowStep}, kLabelFont);
    v.alignment = platform::TextAnchor::MiddleRight;
    v.color = kGold;
    return {platform::Ref<platform::Slider>(&s), platform::Ref<platform::Text>(&v)};
}

platform::Ref<platform::Text> ControlsPage::toggleRow(platform::GameObject& parent,
                                                      const std::string& name,
                                                      const std::string& text, glm::vec2 at,
                                                      std::function<void()> onClick) {
    auto& row = element(parent, name, at, {700, kRowStep});
    label(row, "Label", text, {-170, 0}, {360, kRowStep}, kLabelFont);
    auto& b = button(row, "Toggle", "", {kButtonX, 0}, kButtonSize, "fe_button_grey");
    b.addListener(std::move(onClick));
    // Searched from the button, not the row, whose first text is the caption. The label starts
    // empty and refresh writes it.
    return platform::Ref<platform::Text>(
        b.gameObject().getComponentInChildren<platform::Text>(true));
}

void ControlsPage::build() {
    if (built_ || !panel) return;
    // Open calls this every time; the flag keeps a second run from doubling the rows and
    // bindLabels_.
    built_ = true;
    platform::Ref<ControlsPage> self(this);
    // Every listener goes through the handle: a page destroyed before its buttons is a no-op.
    const auto later = [self](auto f) {
        // Any arguments are passed through, so one wrapper serves buttons, which send none, and
        // sliders, which send their value.
        return [self, f](auto... args) {
            if (auto* p = self.get()) f(*p, args...);
        };
    };
    auto& root = *panel;
    {
        // Size zero with the anchors at the parent's corners makes it cover the whole parent; the
        // catcher and the swap dialog are stretched the same way.
        auto& dim = element(root, "Dim", {0, 0}, {0, 0});
        auto& rt = *dim.getComponent<platform::RectTransform>();
        rt.anchorMin = {0, 0};
        rt.anchorMax = {1, 1};
        dim.addComponent<platform::Image>().color = {0, 0, 0, 0.55f};
    }
    auto& box = element(root, "Box", {0, -10}, {1600, 1000});
    box.addComponent<platform::Image>().texture.name = "fe_panel";
    auto& title = label(box, "Title", "CONTROLS & DISPLAY", {0, 425}, {1200, 100}, 68);
    title.alignment = platform::TextAnchor::MiddleCenter;
    title.color = kGold;

    // Writes, then refreshes, so that the figure beside a slider follows it and shows the value as
    // stored.
    const auto prefsSet = [](ControlsPage& p, auto write) {
        if (auto* prefs = prefsOf(p.world())) write(*prefs);
        p.refresh();
    };
    const auto floatSlider = [&](SliderRow& row, const game::FloatSetting& s) {
        // The setting is captured by reference, so it has to outlive the page; the ones passed
        // below live in the game namespace, not in this function.
        row.slider->addListener(later([prefsSet, &s](ControlsPage& p, float v) {
            prefsSet(p, [&s, v](platform::Prefs& prefs) { game::writeSetting(prefs, s, v); });
        }));
    };
    // Two columns of twelve rows each: the look and the sniper's keys on the left, the
    // window, the sound and the flight's keys on the right.
    const float left = -400, right = 400;
    // Row 0 is centred at 305 and each further row lies kRowStep lower. l and r count the rows
    // used in each column, so the order of the calls below is the order on the page.
    const auto rowY = [](int i) { return 305 - kRowStep * i; };
    int l = 0, r = 0;
    label(box, "ControlsHeader", "CONTROLS", {left - 200, 360}, {300, 50}, 34).color = kGold;
    sensitivity_ =
        sliderRow(box, "Sensitivity", "MOUSE SENSITIVITY", {left, rowY(l++)}, 0, 1, false);
    sensitivity_.slider->addListener(later([prefsSet](ControlsPage& p, float t) {
        prefsSet(p, [t](platform::Prefs& prefs) {
            game::writeSetting(prefs, game::kMouseSensitivity, game::sliderToSensitivity(t));
        });
    }));
    scoped_ = sliderRow(box, "Scoped", "SCOPED MULTIPLIER", {left, rowY(l++)}, 0.2f, 2, false);
    floatSlider(scoped_, game::kScopedSensitivity);
    invertLabel_ = toggleRow(
        box, "InvertY", "INVERT Y", {left, rowY(l++)}, later([prefsSet](ControlsPage& p) {
            // The click is played here because prefsSet plays none; ToggleFullscreen and
            // NextWindowSize, behind two other rows, play it themselves.
            clickSound(p, p.buttonClick);
            prefsSet(
                p, [](platform::Prefs& prefs) { game::setInvertY(prefs, !game::invertY(prefs)); });
        }));
    touchSize_ = sliderRow(box, "TouchSize", "TOUCH SIZE", {left, rowY(l++)},
                           game::kTouchControlsSize.min, game::kTouchControlsSize.max, true);
    floatSlider(touchSize_, game::kTouchControlsSize);
    touchOpacity_ =
        sliderRow(box, "TouchOpacity", "TOUCH OPACITY", {left, rowY(l++)},
                  game::kTouchControlsOpacity.min, game::kTouchControlsOpacity.max, true);
    floatSlider(touchOpacity_, game::kTouchControlsOpacity);

    label(box, "DisplayHeader", "DISPLAY & AUDIO", {right - 150, 360}, {400, 50}, 34).color = kGold;
    fullscreenLabel_ = toggleRow(box, "FullScreen", "FULL SCREEN", {right, rowY(r++)},
                                 later([](ControlsPage& p) { p.ToggleFullscreen(); }));
    windowSizeLabel_ = toggleRow(box, "WindowSize", "WINDOW SIZE", {right, rowY(r++)},
                                 later([](ControlsPage& p) { p.NextWindowSize(); }));
    fov_ = sliderRow(box, "FieldOfView", "FIELD OF VIEW", {right, rowY(r++)}, game::kMinFov,
                     game::kMaxFov, true);
    // The first move stores a value where there may have been none; from then on the row shows a
    // number instead of SCENE, until a reset deletes it.
    fov_.slider->addListener(later([prefsSet](ControlsPage& p, float v) {
        prefsSet(p, [v](platform::Prefs& prefs) {
            prefs.setFloat(game::ProfileKeys::FieldOfView.name,
                           std::clamp(v, game::kMinFov, game::kMaxFov));
        });
    }));
    capLabel_ = toggleRow(box, "FrameCap", "FRAME CAP", {right, rowY(r++)},
                          later([prefsSet](ControlsPage& p) {
                              clickSound(p, p.buttonClick);
                              prefsSet(p, [](platform::Prefs& prefs) {
                                  // 30, 60, 120, off, and round again.
                                  const int cap = game::frameCap(prefs, -1);
                                  // The loop leaves out the last entry, so that one, like a
                                  // missing or unlisted cap, falls back to the first: from 120 the
                                  // next is off, from off it is 30.
                                  int next = game::kFrameCaps[0];
                                  for (size_t i = 0; i + 1 < std::size(game::kFrameCaps); ++i)
                                      if (game::kFrameCaps[i] == cap)
                                          next = game::kFrameCaps[i + 1];
                                  prefs.setInt(game::ProfileKeys::FrameCap.name, next);
                              });
                          }));
    master_ = sliderRow(box, "Master", "MASTER VOLUME", {right, rowY(r++)}, 0, 100, true);
    music_ = sliderRow(box, "Music", "MUSIC VOLUME", {right, rowY(r++)}, 0, 100, true);
    effects_ = sliderRow(box, "Effects", "EFFECTS VOLUME", {right, rowY(r++)}, 0, 100, true);
    floatSlider(master_, game::kMasterVolume);
    floatSlider(music_, game::kMusicVolume);
    floatSlider(effects_, game::kEffectsVolume);

    // The counters run on from the rows above, so the key rows follow them in their columns: group
    // 0 on the left, any other group on the right.
    for (const auto& a : game::actions()) {
        const bool fly = a.group != 0;
        const glm::vec2 at{fly ? right : left, rowY(fly ? r++ : l++)};
        auto& row = element(box, "Bind" + std::string(a.id), at, {700, kRowStep});
        label(row, "Label", std::string(a.label), {-170, 0}, {360, kRowStep}, kLabelFont);
        auto& b = button(row, "Key", "", {kButtonX, 0}, kButtonSize, "fe_button_grey");
        bindLabels_.emplace_back(std::string(a.id),
                                 platform::Ref<platform::Text>(
                                     b.gameObject().getComponentInChildren<platform::Text>(true)));
        // The listener keeps its own copy of the id, as it runs long after the loop; refresh
        // compares that id with the ones in bindLabels_ to mark the row.
        b.addListener(later([id = std::string(a.id)](ControlsPage& p) { p.startRebind(id); }));
    }

    auto& prompt = label(box, "Prompt", "", {0, -345}, {1400, 50}, 32);
    prompt.alignment = platform::TextAnchor::MiddleCenter;
    prompt.color = kGold;
    promptText_ = platform::Ref<platform::Text>(&prompt);
    button(box, "ResetButton", "RESET TO DEFAULTS", {-270, -420}, {500, 80}, "fe_button_grey")
        .addListener(later([](ControlsPage& p) { p.ResetDefaults(); }));
    button(box, "BackButton", "BACK", {270, -420}, {300, 80}, "fe_button_orange")
        .addListener(later([](ControlsPage& p) { p.Close(); }));

    // While the page waits for a key, a click anywhere is the key: this catches it, so the
    // button under the pointer (BACK, another action) does not also act on it.
    {
        auto& catcher = element(root, "KeyCatcher", {0, 0}, {0, 0});
        auto& rt = *catcher.getComponent<platform::RectTransform>();
        rt.anchorMin = {0, 0};
        rt.anchorMax = {1, 1};
        // Fully clear, so the page stays readable, yet still an image for the pointer to hit. It
        // has no listener: update reads the click as a key press.
        catcher.addComponent<platform::Image>().color = {0, 0, 0, 0};
        catcher.setActive(false);
        keyCatcher_ = platform::Ref<platform::GameObject>(&catcher);
    }

    // The swap question, over the page.
    auto& ask = element(root, "SwapDialog", {0, 0}, {0, 0});
    {
        // The dialog is made after the catcher, because that one is still up while the question
        // stands and YES and NO have to be reached over it.
        auto& rt = *ask.getComponent<platform::RectTransform>();
        rt.anchorMin = {0, 0};
        rt.anchorMax = {1, 1};
        ask.addComponent<platform::Image>().color = {0, 0, 0, 0.5f};
    }
    auto& askBox = element(ask, "Box", {0, 0}, {900, 380});
    askBox.addComponent<platform::Image>().texture.name = "fe_panel";
    auto& q = label(askBox, "Question", "", {0, 90}, {820, 90}, 50);
    q.alignment = platform::TextAnchor::MiddleCenter;
    swapText_ = platform::Ref<platform::Text>(&q);
    auto& detail = label(askBox, "Detail", "", {0, 10}, {840, 50}, 32);
    detail.alignment = platform::TextAnchor::MiddleCenter;
    detail.color = kGold;
    swapDetail_ = platform::Ref<platform::Text>(&detail);
    button(askBox, "YesButton", "YES", {-170, -80}, {260, 100}, "fe_button_orange")
        .addListener(later([](ControlsPage& p) { p.SwapYes(); }));
    button(askBox, "NoButton", "NO", {170, -80}, {260, 100}, "fe_button_grey")
        .addListener(later([](ControlsPage& p) { p.SwapNo(); }));
    swapBox_ = platform::Ref<platform::GameObject>(&ask);
    // Hidden until update meets a key already in use; SwapNo and Close hide it again.
    ask.setActive(false);
}

}  // namespace frontend

/*
 * Runs the UI part of a frame: it draws canvases, on-screen controls and the immediate-mode pass
 * into one ImGui draw list, split into channels that are merged at the end. Immediate-mode buttons
 * span two passes. The rectangles recorded in one pass are what pointerDown tests afterwards, and
 * a release queued by pointerUp is answered when the same button is next drawn. Canvases are held
 * beside weak lifelines, and the painter exists only while gui() runs.
 */
#include "platform/ui/UiSystem.h"

#include <imgui.h>

#include <algorithm>
#include <cfloat>

#include "platform/input/Controls.h"
#include "platform/input/Input.h"
#include "platform/ui/Canvas.h"

namespace platform {

namespace {

std::uint64_t hashText(std::string_view s) {
    std::uint64_t h = 1469598103934665603ull;
    // Bytes are taken as unsigned so that values above 127 are not sign-extended into the upper
    // bits. Multiplying after each byte makes the order of the letters count.
    for (unsigned char c : s) h = (h ^ c) * 1099511628211ull;
    return h;
}

Color tinted(Color c, bool pressed, const VirtualControl& v) {
    return pressed ? v.pressedColor : c;
}

}  // namespace

// Creates a separate ImGui context and makes it current just long enough to set it up, since GetIO
// acts on the current context. An earlier context is put back afterwards. The system registers
// itself as a service before it connects the canvases that are already enabled.
UiSystem::UiSystem(World& world, Input* input)
    : world_(world),
      input_(input),
      fonts_(uiFonts(&world.log())),
      defaultSkin_(GuiSkin::makeDefault()),
      layers_(std::make_unique<ImDrawListSplitter>()) {
    // Every UI context shares the one baked atlas; ImGui never owns or rebuilds it.
    ImGuiContext* previous = ImGui::GetCurrentContext();
    ctx_ = ImGui::CreateContext(fonts_.atlas);
    ImGui::SetCurrentContext(ctx_);
    ImGuiIO& io = ImGui::GetIO();
    io.IniFilename = nullptr;  // no imgui.ini next to the game
    io.LogFilename = nullptr;
    io.FontDefault = fonts_.pick(16, false);
    // A starting size; gui() replaces it from the screen on each frame.
    io.DisplaySize = ImVec2(1280, 720);
    if (previous) ImGui::SetCurrentContext(previous);
    world_.setService<UiSystem>(this);
    if (input_) input_->addPointerTarget(this);
    // Canvases enabled before this service existed have not met it.
    for (auto* c : world_.findObjectsOfType<Canvas>())
        if (c->isActiveAndEnabled()) c->connect(*this);
}

UiSystem::~UiSystem() {
    // Another UiSystem may have taken over the service since, and its registration must stay.
    if (world_.service<UiSystem>() == this) world_.setService<UiSystem>(nullptr);
    // Comparing pointers first avoids calling into an Input that the world no longer offers.
    if (input_ && world_.service<Input>() == input_) input_->removePointerTarget(this);
    if (current_ == this) current_ = nullptr;
    ImGuiContext* previous = ImGui::GetCurrentContext();
    ImGui::SetCurrentContext(ctx_);
    // The hook runs while this context is current and still alive, so it can release what was
    // attached to it.
    if (beforeDestroy) beforeDestroy();
    ImGui::SetCurrentContext(previous == ctx_ ? nullptr : previous);
    ImGui::DestroyContext(ctx_);
}

void UiSystem::addCanvas(Canvas* c) {
    // Removing first prevents a double entry. It also moves a canvas that is added again to the
    // back of the list, and so above others of equal order.
    removeCanvas(c);
    canvases_.emplace_back(c, std::weak_ptr<Lifeline>(c->lifeline()));
}

void UiSystem::removeCanvas(Canvas* c) {
    std::erase_if(canvases_, [&](const auto& e) { return e.first == c; });
}

void UiSystem::warnOnce(const std::string& text) {
    // insert() reports whether the text was new, so each distinct message is logged once for the
    // life of this system.
    if (warned_.insert(text).second) world_.log().error(text);
}

// --- The frame's GUI stage -------------------------------------------------------------------

void UiSystem::gui(World& world) {
    if (auto* s = world.service<Screen>()) screen_ = *s;
    ImGui::SetCurrentContext(ctx_);
    ImGuiIO& io = ImGui::GetIO();
    // The size is kept at one pixel or more, and the time step below is kept above zero because
    // ImGui expects a positive one.
    io.DisplaySize = ImVec2(static_cast<float>(std::max(1, screen_.width)),
                            static_cast<float>(std::max(1, screen_.height)));
    io.DeltaTime = static_cast<float>(std::max(1e-4, world.time().unscaledDeltaTime));
    io.MousePos = ImVec2(-FLT_MAX, -FLT_MAX);  // ImGui never sees the pointer: hit-testing is ours
    if (beforeNewFrame) beforeNewFrame();
    ImGui::NewFrame();
    ImDrawList* list = ImGui::GetBackgroundDrawList();
    UiPainter painter(list, fonts_, &textures_, &world.log(), &warnedTextures_);
    painter_ = std::make_unique<UiPainter>(painter);
    layers_->Split(list, kLayers);
    layers_->SetCurrentChannel(list, kRetained);

    // Canvases and on-screen controls, bottom first, in the same order the pointer sees them.
    struct Layer {
        int order;
        std::uint64_t seq;
        Canvas* canvas;
        VirtualControl* control;
    };
    // Canvases are numbered before controls, so at equal order a control is drawn over a canvas.
    // With both at order 0, the canvas paints first.
    std::vector<Layer> layers;
    std::uint64_t seq = 0;
    for (auto& [c, life] : canvases_) {
        auto l = life.lock();
        // The lifeline is checked before the canvas pointer is used, because the canvas may have
        // been destroyed without being removed from the list.
        if (l && l->target && c->isActiveAndEnabled())
            layers.push_back({c->pointerOrder(), seq++, c, nullptr});
    }
    if (input_)
        for (auto* c : input_->controls())
            if (c->isActiveAndEnabled() && c->visible)
                layers.push_back({c->pointerOrder(), seq++, nullptr, c});
    std::stable_sort(layers.begin(), layers.end(), [](const Layer& a, const Layer& b) {
        return a.order != b.order ? a.order < b.order : a.seq < b.seq;
    });
    for (auto& l : layers) {
        if (l.canvas)
            l.canvas->draw(*painter_);
        else
            drawControl(*l.control);
    }

    // The immediate-mode pass, drawn over everything but what it puts under the retained UI.
    layers_->SetCurrentChannel(list, kOverUi);
    underUi_ = false;
    inPass_ = true;
    // Skin and tint start afresh here, so what one pass sets does not carry into the next.
    skin = &defaultSkin_;
    tint = {1, 1, 1, 1};
    thisButtons_.clear();
    seen_.clear();
    // The outer system is restored afterwards, so a pass run inside another one's pass leaves the
    // outer one current.
    UiSystem* outer = current_;
    current_ = this;
    world.runGuiPass();
    current_ = outer;
    inPass_ = false;
    underUi_ = false;
    layers_->Merge(list);
    // These rectangles become the ones pointerDown tests until the next pass ends.
    lastButtons_ = std::move(thisButtons_);
    thisButtons_.clear();
    // Releases that no button claimed are dropped, so a button missing from this pass cannot fire
    // when it appears later.
    releases_.clear();

    ImGui::Render();
    painter_.reset();
}

void UiSystem::setUnderUi(bool under) {
    // The painter and the split channels exist only during gui(), so a call at another time is
    // ignored.
    if (!inPass_ || !painter_) return;
    underUi_ = under;
    layers_->SetCurrentChannel(painter_->list(), under ? kUnderUi : kOverUi);
}

// --- Immediate-mode buttons ------------------------------------------------------------------

bool UiSystem::immediateButton(const Rect& r, std::string_view content, bool& pressedNow) {
    const std::uint64_t base = hashText(content);
    // Counts earlier buttons with the same content in this pass. Two "Back" buttons get n = 0 and
    // n = 1, hence different ids, which stay the same while their relative order does. The
    // rectangle plays no part, so a moving button keeps its press.
    const int n = seen_[base]++;
    const std::uint64_t id = base ^ (0x9e3779b97f4a7c15ull * static_cast<std::uint64_t>(n + 1));
    thisButtons_.push_back({id, r, std::string(content)});
    pressedNow = false;
    for (auto& [ptr, pid] : pressed_) pressedNow = pressedNow || pid == id;
    for (size_t i = 0; i < releases_.size(); ++i)
        if (releases_[i].first == id) {
            // The release is tested against the rectangle given now, not the one that was pressed.
            // It is consumed either way, so letting go outside cancels the click.
            const bool over = r.contains(releases_[i].second);
            releases_.erase(releases_.begin() + static_cast<long>(i));
            return over;
        }
    return false;
}

bool UiSystem::pointerDown(const PointerEvent& e) {
    // What is on screen is what the last pass drew; the last drawn is on top.
    for (size_t i = lastButtons_.size(); i-- > 0;)
        if (lastButtons_[i].rect.contains(e.position)) {
            pressed_[e.pointerId] = lastButtons_[i].id;
            return true;
        }
    return false;
}

void UiSystem::pointerUp(const PointerEvent& e) {
    auto it = pressed_.find(e.pointerId);
    if (it == pressed_.end()) return;
    // Any other ending, such as a cancelled pointer, forgets the press without queuing a click.
    if (e.phase == PointerEvent::Phase::Up) releases_.emplace_back(it->second, e.position);
    pressed_.erase(it);
}

// --- On-screen controls ------------------------------------------------------------------------

void UiSystem::drawControl(VirtualControl& c) {
    UiPainter& p = *painter_;
    const Rect r = c.screenRect(screen_);
    const bool pressed = c.pressed();
    // The player's opacity fades every part alike, the label too.
    const float fade = c.playerOpacity();
    const auto faded = [fade](Color k) { return withAlpha(k, k.a * fade); };
    const Color body = faded(tinted(c.color, pressed, c));
    const Color line = faded({1, 1, 1, std::min(1.0f, tinted(c.color, pressed, c).a + 0.35f)});
    const float radius = std::min(r.width, r.height) * 0.5f;
    TextStyle label;
    // The label grows with the control but not below 10 pixels: a radius of 50 gives 18.
    label.pixels = std::max(10.0f, radius * 0.36f);
    label.alignment = TextAnchor::MiddleCenter;
    label.bold = true;
    label.wrap = false;
    label.color = faded({1, 1, 1, 0.9f});

    if (auto* joy = dynamic_cast<VirtualJoystick*>(&c)) {
        p.circle(r.center(), radius, body);
        p.ring(r.center(), radius, line, std::max(2.0f, radius * 0.04f));
        const glm::vec2 k = joy->knob();
        // The knob's y points up and the screen's down, hence the minus. With radius 50 and a knob
        // of (0, 1), the centre lies 30 pixels above the middle; its own radius of 20 then just
        // reaches the rim.
        const glm::vec2 at = r.center() + glm::vec2(k.x, -k.y) * radius * 0.6f;
        p.circle(at, radius * 0.4f, faded({1, 1, 1, pressed ? 0.85f : 0.6f}));
    } else if (auto* zoom = dynamic_cast<ZoomSlider*>(&c)) {
        p.rect(r, withAlpha(body, 0.6f * fade));
        p.outline(r, line, 2);
        const float n = zoom->normalizedValue();
        Rect fill = r;
        if (zoom->vertical) {
            fill.height = r.height * n;
            // The fill grows from the bottom, so its top edge has to be moved. With r.y 100,
            // height 200 and n = 0.25, it is 50 high and starts at 250, where the knob also sits.
            fill.y = r.y + r.height - fill.height;
        } else {
            fill.width = r.width * n;
        }
        p.rect(fill, body);
        const glm::vec2 knob = zoom->vertical ? glm::vec2(r.center().x, fill.y)
                                              : glm::vec2(fill.x + fill.width, r.center().y);
        p.circle(knob, (zoom->vertical ? r.width : r.height) * 0.45f,
                 faded({1, 1, 1, pressed ? 0.95f : 0.75f}));
    } else if (dynamic_cast<TouchPad*>(&c)) {
        p.rect(r, body);
        p.outline(r, withAlpha(line, 0.4f), 1);
    } else {  // a button
        // With a texture, a press shows as full opacity instead of 0.85. Without one, the body
        // colour changes.
        if (!c.texture.empty())
            p.texture(r, c.texture.name,
                      faded(pressed ? Color{1, 1, 1, 1} : Color{1, 1, 1, 0.85f}));
        else {
            p.circle(r.center(), radius, body);
            p.ring(r.center(), radius, line, std::max(2.0f, radius * 0.05f));
            p.circle(r.center(), radius * 0.3f, withAlpha(line, 0.7f));
        }
    }
    if (!c.label.empty()) {
        Rect lr = r;
        if (dynamic_cast<VirtualButton*>(&c) && c.texture.empty())
            lr.y += radius * 0.55f;  // under the centre dot
        p.text(lr, c.label, label);
    }
}

}  // namespace platform

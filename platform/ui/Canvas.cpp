/*
 * Lays out, draws and hit-tests a tree of UI objects. walk() carries frames down from the canvas,
 * and both draw() and raycast() use it, so what is seen and what is pressed share one order and
 * one set of rectangles. Layout is in canvas units with y upwards; toScreen() gives pixels with y
 * downwards from the top. pressed_ remembers each pointer's press from pointerDown() to
 * pointerUp(). Only a canvas with no other above it joins the UI and input services; a nested one
 * is covered by the outer canvas's walk.
 */
#include "platform/ui/Canvas.h"

#include <algorithm>
#include <cmath>

#include "platform/core/Screen.h"
#include "platform/core/World.h"
#include "platform/input/Input.h"
#include "platform/ui/Graphics.h"
#include "platform/ui/Selectables.h"
#include "platform/ui/UiPainter.h"
#include "platform/ui/UiSystem.h"

namespace platform {

namespace {

// Used when the world has no Screen service. It has static storage because screenOf() hands out a
// reference.
const Screen kDefaultScreen{};

const Screen& screenOf(World& w) {
    if (auto* s = w.service<Screen>()) return *s;
    return kDefaultScreen;
}

// Visits `o` and everything below it that is active, with each object's frame.
template <class F>
void walk(const GameObject& o, const UiFrame& parent, bool isRoot, F& visit) {
    // An inactive object, or one about to be destroyed, hides its whole subtree.
    if (!o.activeInHierarchy() || o.destroyRequested()) return;
    UiFrame f = parent;
    // The root's frame comes from rootFrame(), so its own RectTransform is not applied. An object
    // without a RectTransform passes its parent's frame on unchanged.
    if (!isRoot)
        if (auto* rt = o.getComponent<RectTransform>()) f = rt->place(parent);
    visit(o, f);
    for (auto* c : o.children()) walk(*c, f, false, visit);
}

}  // namespace

// --- RectTransform -------------------------------------------------------------------------

UiFrame RectTransform::place(const UiFrame& parent) const {
    // Anchors are fractions of the parent, and sizeDelta is added to the span between them. In a
    // parent 100 wide, both anchors at 0.5, sizeDelta 40, pivot 0.5 and anchoredPosition 10 put
    // the pivot at 60 and the frame at 40 to 80. With anchors 0 and 1, sizeDelta -20 and no offset
    // it stretches from 10 to 90.
    const glm::vec2 span = parent.max - parent.min;
    const glm::vec2 aMin = parent.min + anchorMin * span;
    const glm::vec2 aMax = parent.min + anchorMax * span;
    const glm::vec2 size = (aMax - aMin) + sizeDelta;
    const glm::vec2 pivotAt = aMin + (aMax - aMin) * pivot + anchoredPosition;
    UiFrame f;
    f.min = pivotAt - size * pivot;
    f.max = f.min + size;
    // Local space is the parent's, scaled about the pivot point.
    const glm::vec2 s{localScale.x, localScale.y};
    f.scale = parent.scale * s;
    // Chosen so that point * scale + offset leaves the pivot where it was: under an unscaled
    // parent, a pivot at 60 with scale 0.5 gives offset 30, and 60 * 0.5 + 30 is 60 again.
    f.offset = parent.offset + parent.scale * pivotAt * (glm::vec2(1) - s);
    return f;
}

Rect RectTransform::screenRect() const {
    const Canvas* canvas = nullptr;
    UiFrame f = Canvas::frameOf(gameObject(), &canvas);
    const Screen& s = canvas ? canvas->screen() : screenOf(world());
    if (canvas) return canvas->toScreen(f, s);
    // Without a canvas one unit is one pixel, so only the y axis has to be turned over.
    const glm::vec2 a = f.toCanvas(f.min), b = f.toCanvas(f.max);
    const glm::vec2 lo = glm::min(a, b), hi = glm::max(a, b);
    return Rect{lo.x, s.height - hi.y, hi.x - lo.x, hi.y - lo.y};
}

// The size in layout units, before localScale is applied.
glm::vec2 RectTransform::rectSize() const {
    UiFrame f = Canvas::frameOf(gameObject());
    return f.max - f.min;
}

void RectTransform::describe(ClassBuilder<RectTransform>& c) {
    c.field("anchorMin", &RectTransform::anchorMin)
        .field("anchorMax", &RectTransform::anchorMax)
        .field("pivot", &RectTransform::pivot)
        .field("anchoredPosition", &RectTransform::anchoredPosition)
        .field("sizeDelta", &RectTransform::sizeDelta)
        .field("localScale", &RectTransform::localScale);
}

// --- Canvas --------------------------------------------------------------------------------

const Screen& Canvas::screen() const {
    return screenOf(world());
}

float Canvas::scaleFactor(const Screen& s) const {
    // A reference size of zero or less cannot be divided by, so it falls back to one pixel per
    // unit.
    if (scaleMode == CanvasScaleMode::ConstantPixelSize || referenceResolution.x <= 0 ||
        referenceResolution.y <= 0)
        return 1.0f;
    // Mixing logarithms makes doubling and halving cancel out: twice the reference width and half
    // its height at match 0.5 give 1, where a plain average would give 1.25. A screen side of 0 is
    // raised to 1 to keep the logarithm finite.
    const float w = std::log2(std::max(1, s.width) / referenceResolution.x);
    const float h = std::log2(std::max(1, s.height) / referenceResolution.y);
    const float m = std::clamp(matchWidthOrHeight, 0.0f, 1.0f);
    return std::exp2(w + (h - w) * m);
}

UiFrame Canvas::rootFrame(const Screen& s) const {
    UiFrame f;
    f.max = glm::vec2(s.width, s.height) / scaleFactor(s);
    return f;
}

Rect Canvas::toScreen(const UiFrame& f, const Screen& s) const {
    const float k = scaleFactor(s);
    const glm::vec2 a = f.toCanvas(f.min) * k, b = f.toCanvas(f.max) * k;
    // A negative scale swaps the corners, so they are sorted to keep width and height from going
    // negative.
    const glm::vec2 lo = glm::min(a, b), hi = glm::max(a, b);
    return Rect{lo.x, s.height - hi.y, hi.x - lo.x, hi.y - lo.y};
}

Canvas* Canvas::of(const GameObject& o) {
    Canvas* top = nullptr;
    // Goes on to the topmost parent and keeps the last canvas found, so the outermost one wins
    // over nested ones.
    for (const GameObject* p = &o; p; p = p->parent())
        if (auto* c = p->getComponent<Canvas>()) top = c;
    return top;
}

UiFrame Canvas::frameOf(const GameObject& o, const Canvas** canvasOut) {
    std::vector<const GameObject*> chain;
    const Canvas* canvas = nullptr;
    size_t rootAt = 0;
    for (const GameObject* p = &o; p; p = p->parent()) {
        chain.push_back(p);
        if (auto* c = p->getComponent<Canvas>()) {
            canvas = c;
            rootAt = chain.size() - 1;
        }
    }
    if (canvasOut) *canvasOut = canvas;
    UiFrame f;
    if (canvas) {
        f = canvas->rootFrame(canvas->screen());
    } else {
        const Screen& s = screenOf(o.world());
        f.max = {s.width, s.height};
        rootAt = chain.size();  // every object on the path lays itself out
    }
    // The chain runs from the object upwards, so counting down places parents before children. For
    // object, panel, canvas, rootAt is 2 and indexes 1 and 0 are placed; the canvas is skipped
    // because its root frame is already in f, just as in walk().
    for (size_t i = rootAt; i-- > 0;)
        if (auto* rt = chain[i]->getComponent<RectTransform>()) f = rt->place(f);
    return f;
}

bool Canvas::isNested() const {
    for (const GameObject* p = gameObject().parent(); p; p = p->parent())
        if (p->getComponent<Canvas>()) return true;
    return false;
}

Canvas::Hit Canvas::raycast(glm::vec2 pixel) const {
    Hit hit;
    const Screen& s = screen();
    auto visit = [&](const GameObject& o, const UiFrame& f) {
        bool takes = false;
        for (auto& c : o.components()) {
            // Disabled components neither take a press nor block one.
            if (c->destroyRequested_ || !c->enabled()) continue;
            if (auto* g = dynamic_cast<const Graphic*>(c.get()); g && g->raycastTarget)
                takes = true;
            if (dynamic_cast<const Selectable*>(c.get())) takes = true;
        }
        if (!takes) return;
        Rect r = toScreen(f, s);
        if (r.contains(pixel)) hit = {const_cast<GameObject*>(&o), nullptr, r};  // later = on top
    };
    walk(gameObject(), rootFrame(s), true, visit);
    // The press belongs to the nearest selectable at or above what was hit.
    for (GameObject* p = hit.object; p; p = p->parent()) {
        for (auto* sel : p->getComponents<Selectable>())
            if (sel->enabled()) {
                hit.selectable = sel;
                return hit;
            }
        // This canvas's own object is still searched, but nothing above it.
        if (p == &gameObject()) break;
    }
    return hit;
}

void Canvas::draw(UiPainter& p) const {
    const Screen& s = screen();
    const float k = scaleFactor(s);
    auto visit = [&](const GameObject& o, const UiFrame& f) {
        const Rect r = toScreen(f, s);
        // Only the vertical scale counts, and abs() keeps the value from going negative when the
        // object is flipped.
        const float ppu = k * std::abs(f.scale.y);
        const Selectable* sel = nullptr;
        // With several enabled selectables on one object, the last in component order sets the
        // tint and draws itself.
        for (auto& c : o.components())
            if (auto* x = dynamic_cast<const Selectable*>(c.get());
                x && x->enabled() && !c->destroyRequested_)
                sel = x;
        if (auto* slider = dynamic_cast<const Slider*>(sel))
            const_cast<Slider*>(slider)->updateVisuals();
        for (auto& c : o.components()) {
            if (c->destroyRequested_ || !c->enabled()) continue;
            if (auto* g = dynamic_cast<const Graphic*>(c.get())) {
                // A selectable on the object colours its graphic by its state.
                Color tint{1, 1, 1, 1};
                if (sel && sel->tinted() == g) tint = sel->stateTint();
                g->draw(p, r, ppu, tint);
            }
        }
        // Comes after the object's own graphics and before its children, so it lies between the
        // two.
        if (sel) sel->drawSelf(p, r, ppu);
    };
    walk(gameObject(), rootFrame(s), true, visit);
}

void Canvas::onEnable() {
    if (auto* ui = world().service<UiSystem>()) connect(*ui);
    if (auto* in = world().service<Input>()) connect(*in);
}

void Canvas::connect(UiSystem& ui) {
    if (isNested()) return;  // drawn as part of the canvas above
    registered_ = true;
    ui.addCanvas(this);
}

void Canvas::connect(Input& in) {
    if (isNested()) return;
    registered_ = true;
    in.addPointerTarget(this, this);
}

void Canvas::onDisable() {
    if (!registered_) return;
    registered_ = false;
    if (auto* ui = world().service<UiSystem>()) ui->removeCanvas(this);
    if (auto* in = world().service<Input>()) in->removePointerTarget(this);
    // Ends presses still under way, without a click, so that no selectable waits for a pointerUp()
    // that would no longer find its entry.
    for (auto& [id, s] : pressed_)
        if (auto* x = s.get()) x->pressEnded();
    pressed_.clear();
}

bool Canvas::pointerDown(const PointerEvent& e) {
    if (!isActiveAndEnabled()) return false;
    Hit h = raycast(e.position);
    if (!h.object) return false;
    // A selectable that is not interactable acts as a blocker: the press is still taken and true
    // returned, but nobody is told.
    Selectable* s = h.selectable && h.selectable->interactable ? h.selectable : nullptr;
    pressed_[e.pointerId] = Ref<Selectable>(s);  // empty: a blocker took it
    if (s) {
        s->pressBegan();
        const Canvas* c = nullptr;
        s->onPress(e.position, toScreen(frameOf(s->gameObject(), &c), screen()));
    }
    return true;
}

void Canvas::pointerMove(const PointerEvent& e) {
    auto it = pressed_.find(e.pointerId);
    if (it == pressed_.end()) return;
    // There is no hit test here, so a drag goes on outside the selectable. The rectangle is worked
    // out afresh in case the layout moved.
    if (Selectable* s = it->second.get(); s && s->interactable)
        s->onDrag(e.position, toScreen(frameOf(s->gameObject()), screen()));
}

void Canvas::pointerUp(const PointerEvent& e) {
    auto it = pressed_.find(e.pointerId);
    if (it == pressed_.end()) return;
    // Copied and erased before any call out: pressEnded() or the click may disable this canvas,
    // and onDisable() clears the map that the iterator points into.
    Ref<Selectable> ref = it->second;
    pressed_.erase(it);
    Selectable* s = ref.get();
    if (!s) return;
    s->pressEnded();
    // The press has been ended by now in every case; a cancel, or a selectable switched off
    // meanwhile, just gives no click.
    if (e.phase == PointerEvent::Phase::Cancel || !s->interactable || !s->isActiveAndEnabled())
        return;
    // Hit-tested again, so letting go elsewhere, or under something that now covers the
    // selectable, does not click.
    if (raycast(e.position).selectable == s) s->onPointerClick();
}

void Canvas::describe(ClassBuilder<Canvas>& c) {
    c.field("referenceResolution", &Canvas::referenceResolution)
        .field("scaleMode", &Canvas::scaleMode)
        .field("matchWidthOrHeight", &Canvas::matchWidthOrHeight)
        .field("sortOrder", &Canvas::sortOrder);
}

}  // namespace platform

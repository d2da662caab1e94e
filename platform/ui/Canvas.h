#pragma once
// A root of retained UI: everything below its object is laid out in its canvas units, drawn
// in hierarchy order (children over parents, later siblings over earlier) and hit-tested
// top-most first. Canvases draw lowest sortOrder first.
//
// Scaling: with ScaleWithScreenSize the canvas is referenceResolution units big, matched to
// the screen's width (match 0), height (match 1) or between them (log-interpolated), so a
// layout keeps its proportions on every screen; with ConstantPixelSize a unit is a pixel.
#include <map>
#include <vector>

#include "platform/core/Component.h"
#include "platform/input/Pointer.h"
#include "platform/ui/RectTransform.h"

namespace platform {

class Selectable;
class UiSystem;
class UiPainter;
struct Screen;

enum class CanvasScaleMode { ConstantPixelSize, ScaleWithScreenSize };

template <>
struct EnumNames<CanvasScaleMode> {
    static std::vector<std::string> get() { return {"ConstantPixelSize", "ScaleWithScreenSize"}; }
};

class Canvas : public Component, public PointerTarget, public InputClient {
    KV_COMPONENT(Canvas)
  public:
    glm::vec2 referenceResolution{1920, 1080};
    CanvasScaleMode scaleMode = CanvasScaleMode::ScaleWithScreenSize;
    float matchWidthOrHeight = 0.5f;
    int sortOrder = 0;

    float scaleFactor(const Screen& s) const;  // pixels per canvas unit
    UiFrame rootFrame(const Screen& s) const;
    Rect toScreen(const UiFrame& f, const Screen& s) const;  // the frame's rectangle in pixels
    const Screen& screen() const;

    // What a press at `pixel` would hit: the top-most object that takes pointers, and the
    // selectable (button, slider, toggle) it belongs to, if any.
    struct Hit {
        GameObject* object = nullptr;
        Selectable* selectable = nullptr;
        Rect rect;
    };
    Hit raycast(glm::vec2 pixel) const;
    void draw(UiPainter& p) const;

    void onEnable() override;
    void onDisable() override;
    // Joins the services (onEnable does; they do it for canvases enabled before they existed).
    void connect(Input& input) override;
    void connect(UiSystem& ui);
    int pointerOrder() const override { return sortOrder * 4 + 1; }
    bool pointerDown(const PointerEvent& e) override;
    void pointerMove(const PointerEvent& e) override;
    void pointerUp(const PointerEvent& e) override;

    static void describe(ClassBuilder<Canvas>& c);

    // The canvas an object is drawn by (its nearest root canvas above), or null.
    static Canvas* of(const GameObject& o);
    // An object's frame, walking up to its canvas (or the bare screen without one).
    static UiFrame frameOf(const GameObject& o, const Canvas** canvas = nullptr);

  private:
    bool isNested() const;
    std::map<int, Ref<Selectable>> pressed_;  // pointer -> what it pressed (empty: a blocker)
    bool registered_ = false;
};

}  // namespace platform

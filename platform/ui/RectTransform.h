#pragma once
// The layout of a retained UI element inside its parent's rectangle, in canvas units with
// the origin at the bottom-left and y up (the object's Transform is not used for UI):
//
//   anchors   anchorMin..anchorMax: the part of the parent's rectangle the element hangs
//             from (0..1 each way); equal anchors pin a point, spread anchors stretch;
//   size      the anchors' span plus sizeDelta;
//   pivot     the point of the element (0..1) placed at the anchors' pivot point plus
//             anchoredPosition; localScale scales the element and its children about it.
//
// A HUD bar whose value is its horizontal scale is a RectTransform with the pivot at its
// left edge and localScale.x = value.
#include "platform/core/Component.h"
#include "platform/input/Pointer.h"

namespace platform {

class Canvas;

// A mapping from an element's local space to its canvas: canvas = local * scale + offset.
struct UiFrame {
    glm::vec2 min{0}, max{0};  // the element's rectangle, local units
    glm::vec2 scale{1}, offset{0};
    glm::vec2 toCanvas(glm::vec2 p) const { return p * scale + offset; }
};

class RectTransform : public Component {
    KV_COMPONENT(RectTransform)
  public:
    glm::vec2 anchorMin{0.5f, 0.5f};
    glm::vec2 anchorMax{0.5f, 0.5f};
    glm::vec2 pivot{0.5f, 0.5f};
    glm::vec2 anchoredPosition{0, 0};
    glm::vec2 sizeDelta{100, 100};
    glm::vec3 localScale{1, 1, 1};

    // This element's frame inside its parent's.
    UiFrame place(const UiFrame& parent) const;
    // Where it is on screen now: pixels from the top-left, after every parent's scale.
    Rect screenRect() const;
    glm::vec2 rectSize() const;  // canvas units, before scale (the parent's span needs layout)

    static void describe(ClassBuilder<RectTransform>& c);
};

}  // namespace platform

#pragma once
// The two UI motions the menus use, on top of the tween service: slide a rect's anchored
// position and fade a graphic's alpha. Positions are not snapped to whole pixels. A tween
// stops by itself when its element is destroyed (no setter, no callback).
//
//   fadeAlpha(*tweener, bg, 0, 0.3f).onComplete([&bg] { bg.raycastTarget = false; });
#include "platform/tween/Tweener.h"
#include "platform/ui/Graphics.h"
#include "platform/ui/RectTransform.h"

namespace platform {

TweenHandle moveAnchored(Tweener& tweener, RectTransform& rect, glm::vec2 to, float seconds,
                         Ease e = kDefaultEase, TimeMode mode = TimeMode::Game);
TweenHandle fadeAlpha(Tweener& tweener, Graphic& graphic, float to, float seconds,
                      Ease e = kDefaultEase, TimeMode mode = TimeMode::Game);

// Through the world's tween service. Without one the value jumps to its end and one error
// line says the motion (and any completion callback) was skipped.
TweenHandle moveAnchored(RectTransform& rect, glm::vec2 to, float seconds, Ease e = kDefaultEase,
                         TimeMode mode = TimeMode::Game);
TweenHandle fadeAlpha(Graphic& graphic, float to, float seconds, Ease e = kDefaultEase,
                      TimeMode mode = TimeMode::Game);

}  // namespace platform

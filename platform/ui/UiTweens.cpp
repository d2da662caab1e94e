/*
 * Hands the tweener a getter and a setter for one UI property and leaves the stepping to it. The
 * overloads that take a Tweener build the tween; the shorter ones look the service up in the
 * element's own world and pass the call on, or write the end value themselves and return a default
 * handle.
 */
#include "platform/ui/UiTweens.h"

namespace platform {

TweenHandle moveAnchored(Tweener& tweener, RectTransform& rect, glm::vec2 to, float seconds, Ease e,
                         TimeMode mode) {
    RectTransform* r = &rect;  // the tween is dropped before a destroyed target is touched
    return tweener.to(
        Ref<Object>(r), [r] { return r->anchoredPosition; },
        [r](glm::vec2 p) { r->anchoredPosition = p; }, to, seconds, e, mode);
}

TweenHandle fadeAlpha(Tweener& tweener, Graphic& graphic, float to, float seconds, Ease e,
                      TimeMode mode) {
    Graphic* g = &graphic;
    // The Ref is what lets the tweener notice a destroyed graphic; the lambdas hold a bare pointer
    // and cannot tell.
    return tweener.to(
        Ref<Object>(g), [g] { return g->color.a; }, [g](float a) { g->setAlpha(a); }, to, seconds,
        e, mode);
}

TweenHandle moveAnchored(RectTransform& rect, glm::vec2 to, float seconds, Ease e, TimeMode mode) {
    if (auto* t = rect.world().service<Tweener>())
        return moveAnchored(*t, rect, to, seconds, e, mode);
    rect.anchoredPosition = to;
    rect.world().log().error("moveAnchored on " + rect.Component::describe() +
                             ": no tween service; moved at once");
    return {};
}

TweenHandle fadeAlpha(Graphic& graphic, float to, float seconds, Ease e, TimeMode mode) {
    if (auto* t = graphic.world().service<Tweener>())
        return fadeAlpha(*t, graphic, to, seconds, e, mode);
    graphic.setAlpha(to);
    graphic.world().log().error("fadeAlpha on " + graphic.Component::describe() +
                                ": no tween service; set at once");
    return {};
}

}  // namespace platform

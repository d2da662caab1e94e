/*
 * Connects names such as "color.r" to float fields of an object's Graphic or RectTransform, so
 * that animation can read and write them. Each name is paired with a small accessor, which
 * bindingOf wraps into the three functions a PropertyBinding holds. The component is looked up
 * again on each call, so a binding keeps no pointer to an object and one table entry serves any
 * number of them.
 */
#include "platform/ui/UiAnimProperties.h"

#include "platform/anim/AnimProperty.h"
#include "platform/core/GameObject.h"
#include "platform/ui/Graphics.h"
#include "platform/ui/RectTransform.h"

namespace platform {

namespace {

// A float inside component C, reached by `at`.
template <class C, class At>
PropertyBinding bindingOf(At at) {
    // The three functions test for the component, read the float and write it. The accessor
    // returns a reference, so the same one serves reading and writing. Without the component a
    // read gives 0 and a write does nothing.
    return {[](GameObject& g) { return g.getComponent<C>() != nullptr; },
            [at](GameObject& g) {
                C* c = g.getComponent<C>();
                return c ? at(*c) : 0.f;
            },
            [at](GameObject& g, float v) {
                if (C* c = g.getComponent<C>()) at(*c) = v;
            }};
}

}  // namespace

void registerUiAnimProperties() {
    // Once per process: the table is global, and every registry of UI classes asks for it.
    static const bool done = [] {
        // Asking for the base class lets one entry cover Image and Text alike. Both "alpha" and
        // "color.a" reach the same float.
        auto alpha = bindingOf<Graphic>([](Graphic& c) -> float& { return c.color.a; });
        registerAnimProperty("alpha", alpha);
        registerAnimProperty("color.a", alpha);
        registerAnimProperty("color.r",
                             bindingOf<Graphic>([](Graphic& c) -> float& { return c.color.r; }));
        registerAnimProperty("color.g",
                             bindingOf<Graphic>([](Graphic& c) -> float& { return c.color.g; }));
        registerAnimProperty("color.b",
                             bindingOf<Graphic>([](Graphic& c) -> float& { return c.color.b; }));
        using R = RectTransform;
        registerAnimProperty("anchoredPosition.x",
                             bindingOf<R>([](R& r) -> float& { return r.anchoredPosition.x; }));
        registerAnimProperty("anchoredPosition.y",
                             bindingOf<R>([](R& r) -> float& { return r.anchoredPosition.y; }));
        registerAnimProperty("sizeDelta.x",
                             bindingOf<R>([](R& r) -> float& { return r.sizeDelta.x; }));
        registerAnimProperty("sizeDelta.y",
                             bindingOf<R>([](R& r) -> float& { return r.sizeDelta.y; }));
        registerAnimProperty("localScale.x",
                             bindingOf<R>([](R& r) -> float& { return r.localScale.x; }));
        registerAnimProperty("localScale.y",
                             bindingOf<R>([](R& r) -> float& { return r.localScale.y; }));
        registerAnimProperty("localScale.z",
                             bindingOf<R>([](R& r) -> float& { return r.localScale.z; }));
        // The value itself is unimportant; initialising the static is what makes the lambda run on
        // the first call alone.
        return true;
    }();
    (void)done;
}

}  // namespace platform

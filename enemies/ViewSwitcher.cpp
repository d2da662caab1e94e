/*
 * Keeps one camera of a list enabled, chosen by number key. The start view and the keys both go
 * through `Show`, the one place that switches cameras.
 */
#include "enemies/ViewSwitcher.h"

#include <string>

#include "platform/core/World.h"
#include "platform/input/Input.h"
#include "platform/render/RenderComponents.h"

namespace enemies {

void ViewSwitcher::describe(platform::ClassBuilder<ViewSwitcher>& c) {
    c.field("views", &ViewSwitcher::views)
        .field("first", &ViewSwitcher::first)
        .op("Show", &ViewSwitcher::Show);
}

void ViewSwitcher::start() {
    Show(first);
}

void ViewSwitcher::Show(int index) {
    // Checked before any camera is touched, so a bad index or an empty entry leaves the current
    // view on.
    if (index < 0 || index >= static_cast<int>(views.size()) || !views[static_cast<size_t>(index)])
        return;
    for (size_t i = 0; i < views.size(); ++i)
        if (auto* o = views[i].get())
            if (auto* cam = o->getComponent<platform::Camera>())
                cam->setEnabled(static_cast<int>(i) == index);
}

void ViewSwitcher::update() {
    auto* in = world().service<platform::Input>();
    if (!in) return;
    // Keys count from 1 and indices from 0, so "3" shows index 2. Views from the tenth on have no
    // key.
    for (int i = 0; i < static_cast<int>(views.size()) && i < 9; ++i)
        if (in->getKeyDown(std::to_string(i + 1))) Show(i);
}

}  // namespace enemies

/*
 * Runs a timed pass over three lists matched by index. start() sets the first due time in next_.
 * When it comes, update() visits each point, where a message takes precedence over an effect and
 * an empty point is skipped.
 */
#include "combat/FxShowcase.h"

#include <algorithm>

#include "platform/core/World.h"
#include "platform/scene/SceneFiles.h"

namespace combat {

void FxShowcase::describe(platform::ClassBuilder<FxShowcase>& c) {
    c.field("effects", &FxShowcase::effects)
        .field("points", &FxShowcase::points)
        .field("messages", &FxShowcase::messages)
        .field("delay", &FxShowcase::delay)
        .field("every", &FxShowcase::every);
}

void FxShowcase::start() {
    next_ = world().time().time + delay;
}

void FxShowcase::update() {
    if (next_ < 0 || world().time().time < next_) return;
    for (size_t i = 0; i < points.size(); ++i) {
        auto* at = points[i].get();
        if (!at) continue;
        if (i < messages.size() && !messages[i].empty()) {
            at->sendMessage(messages[i]);
            continue;
        }
        if (i >= effects.size() || effects[i].empty()) continue;
        if (auto* fx = platform::instantiate(world(), effects[i], at->transform().position(),
                                             at->transform().rotation()))
            world().destroy(*fx, 7.0);
    }
    // With delay 0.5 and every 2, passes fall due at 0.5, 2.5 and 4.5; -1 ends them.
    next_ = every > 0 ? next_ + every : -1;
}

}  // namespace combat

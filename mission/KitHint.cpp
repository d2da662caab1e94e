/*
 * Shows the hint line at most once in the component's life. start() hides it and sets the failure
 * menu's line from the kit count at that moment; update() then polls the bar until the hint is
 * due, and HideLine() ends it.
 */
#include "mission/KitHint.h"

#include "game/ProfileKeys.h"
#include "game/SceneHelpers.h"
#include "platform/core/World.h"
#include "platform/prefs/Prefs.h"

namespace mission {

void KitHint::describe(platform::ClassBuilder<KitHint>& c) {
    c.field("healthBar", &KitHint::healthBar)
        .field("line", &KitHint::line)
        .field("failedLine", &KitHint::failedLine)
        .field("threshold", &KitHint::threshold)
        .field("showFor", &KitHint::showFor)
        .op("HideLine", &KitHint::HideLine);
}

int KitHint::kits() const {
    const auto* prefs = world().service<platform::Prefs>();
    return prefs ? game::read(*prefs, game::ProfileKeys::TotalHealthKits) : 0;
}

void KitHint::start() {
    game::setActive(line, false);
    game::setActive(failedLine, kits() <= 0);
}

void KitHint::update() {
    if (shown_ || !healthBar) return;
    const float health = game::barScale(healthBar);
    // A health of 0 or less shows nothing. With no kits, 0.5 triggers the hint, while exactly 0.57
    // does not.
    if (health >= threshold || health <= 0 || kits() > 0) return;
    shown_ = true;
    world().log().info("hint: no health kits, the store sells them");
    game::setActive(line, true);
    invoke("HideLine", showFor);
}

void KitHint::HideLine() {
    game::setActive(line, false);
}

}  // namespace mission

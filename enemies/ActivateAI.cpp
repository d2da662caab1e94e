/*
 * Watches the distance to a walker each frame and, once it is close enough, hands it from its
 * route mover to its AI. The handover is tried once, as the component then destroys itself even if
 * the AI was missing.
 */
#include "enemies/ActivateAI.h"

#include <cstdio>

#include "enemies/EnemypetrolAI.h"
#include "platform/core/World.h"

namespace enemies {

void ActivateAI::describe(platform::ClassBuilder<ActivateAI>& c) {
    c.field("endPoint", &ActivateAI::endPoint);
}

std::string ActivateAI::formatNumber(float v) {
    char buf[32];
    // Keeps seven significant digits and drops trailing zeros: 12.5 gives "12.5" and 3 gives "3".
    std::snprintf(buf, sizeof buf, "%.7g", static_cast<double>(v));
    return buf;
}

void ActivateAI::update() {
    platform::GameObject* walker = endPoint.get();
    if (!walker) return;
    const float d = glm::distance(transform().position(), walker->transform().position());
    world().log().info("distance given" + formatNumber(d));
    if (d >= kHandOverDistance) return;

    world().log().info("distance inside");
    if (auto* ai = walker->getComponent<EnemypetrolAI>())
        ai->setEnabled(true);
    else
        reported_.error(world().log(), Component::describe() + ": " + walker->path() +
                                           " has no EnemypetrolAI to take over");
    // The route mover is another package's component: reach it by its class name.
    for (auto& c : walker->components()) {
        if (c->destroyRequested_ || c->className() != "WaypointMover") continue;
        // The speed is zeroed before the mover's removal is requested.
        world().call(*c, "ChangeSpeed", 0.0f);
        world().destroy(*c);
    }
    world().destroy(*this);
}

}  // namespace enemies

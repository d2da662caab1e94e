/*
 * Runs the shared clip cycle on an idling enemy: start plays the first clip and each step books
 * the next NextAnimation call, until update sees the firstFire flag and removes the component.
 */
#include "enemies/BeforeFireIdleAnims.h"

#include "enemies/ClipCycle.h"
#include "mission/FPSInputController.h"
#include "platform/core/World.h"

namespace enemies {

void BeforeFireIdleAnims::describe(platform::ClassBuilder<BeforeFireIdleAnims>& c) {
    c.field("idleAnims", &BeforeFireIdleAnims::idleAnims)
        .field("RandomIdleAnim", &BeforeFireIdleAnims::RandomIdleAnim)
        .field("index", &BeforeFireIdleAnims::index)
        .field("timers", &BeforeFireIdleAnims::timers)
        .op("NextAnimation", &BeforeFireIdleAnims::NextAnimation);
}

void BeforeFireIdleAnims::start() {
    NextAnimation();
}

void BeforeFireIdleAnims::update() {
    if (!mission::FPSInputController::firstFire) return;
    // Drops the booked step first, so that no further clip fades in over whatever the enemy does
    // next.
    cancelInvoke("NextAnimation");
    world().destroy(*this);
}

void BeforeFireIdleAnims::NextAnimation() {
    nextInClipCycle(*this, idleAnims, timers, index, reported_);
}

}  // namespace enemies

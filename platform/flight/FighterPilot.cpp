/*
 * Flies an aircraft with a two-state machine that runs once per update and issues only steering,
 * throttle and launch commands to the components beside it. Pursuit turns into a break-off when
 * the target gets too close, and a timer turns it back. Both states measure from the same vector
 * to the target, which is looked up by tag each frame.
 */
#include "platform/flight/FighterPilot.h"

#include <algorithm>
#include <cmath>

#include "platform/core/World.h"
#include "platform/flight/FlightSystem.h"
#include "platform/flight/Weapons.h"

namespace platform::flight {

void FighterPilot::describe(ClassBuilder<FighterPilot>& c) {
    c.field("TargetTag", &FighterPilot::TargetTag)
        .field("AttackRange", &FighterPilot::AttackRange)
        .field("FireAngle", &FighterPilot::FireAngle)
        .field("FireInterval", &FighterPilot::FireInterval)
        .field("BreakDistance", &FighterPilot::BreakDistance)
        .field("BreakTime", &FighterPilot::BreakTime);
}

// With FireInterval 3 and a draw of 2, lastFire_ lies 2 seconds back, so the first shot may come 1
// second from now.
void FighterPilot::start() {
    // Pilots do not all fire in step: the first shot waits a share of the interval.
    lastFire_ = world().time().time - world().random().range(0.0f, FireInterval);
}

void FighterPilot::update() {
    auto* flight = getComponent<FlightSystem>();
    if (!flight) return;
    const double now = world().time().time;
    const glm::vec3 me = transform().position();
    GameObject* target = world().findWithTag(TargetTag);
    if (!target || target->destroyRequested()) {
        flight->AxisControl({0.35f, 0});  // a gentle circle until someone turns up
        return;
    }
    const glm::vec3 to = target->transform().position() - me;
    const float distance = glm::length(to);

    if (state_ == State::BreakOff) {
        // When the time is up, control falls through to the pursuit code in this same frame. If
        // the target is still inside BreakDistance, a new break-off starts at once with a newly
        // drawn side.
        if (now - stateSince_ > BreakTime) {
            state_ = State::Pursue;
            stateSince_ = now;
        } else {
            // Away from the target, to one side and up.
            const glm::vec3 away = glm::length(to) > 1e-3f ? -to / distance : transform().forward();
            // The small offset keeps normalize from dividing by zero when away points straight up
            // or down and the cross product vanishes.
            const glm::vec3 side = glm::normalize(glm::cross(away, glm::vec3(0, 1, 0)) + 1e-4f);
            flight->SteerTowards(away + side * breakSide_ * 0.8f + glm::vec3(0, 0.35f, 0));
            flight->SpeedUp();
            return;
        }
    }
    if (distance < BreakDistance) {
        state_ = State::BreakOff;
        stateSince_ = now;
        breakSide_ = world().random().value() < 0.5f ? -1.0f : 1.0f;
        return;
    }
    flight->SteerTowards(to);
    if (distance > AttackRange) flight->SpeedUp();
    // A target dead ahead gives 1 and one abeam gives 0. Almost on top of the target there is no
    // usable direction, so it counts as dead ahead.
    const float c = distance > 1e-3f ? glm::dot(to / distance, transform().forward()) : 1.0f;
    const float angle = glm::degrees(std::acos(std::clamp(c, -1.0f, 1.0f)));
    if (distance <= AttackRange && angle <= FireAngle && now - lastFire_ >= FireInterval)
        if (auto* weapons = getComponent<WeaponController>()) {
            // The launcher must have its target before LaunchWeapon is called.
            if (auto* l = weapons->current()) l->Target = Ref<GameObject>(target);
            weapons->LaunchWeapon();
            lastFire_ = now;
        }
}

}  // namespace platform::flight

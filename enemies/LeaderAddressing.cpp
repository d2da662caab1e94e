/*
 * Drives a leader's speech before the fighting and its end at the first shot, through two
 * components on the same object. The switcher compares his distance to the destination and toggles
 * the patrol AI and the speech, so one normally runs while the other rests. Both poll the shared
 * FPSInputController::firstFire flag, and the switcher's response also covers a speech that was
 * never switched on.
 */
#include "enemies/LeaderAddressing.h"

#include <algorithm>

#include "enemies/ClipCycle.h"
#include "enemies/EnemypetrolAI.h"
#include "mission/FPSInputController.h"
#include "platform/anim/Animation.h"
#include "platform/core/World.h"

namespace enemies {

// --- LeaderAddressing -----------------------------------------------------------------------

void LeaderAddressing::describe(platform::ClassBuilder<LeaderAddressing>& c) {
    // The name given to op must match the string passed to cancelInvoke().
    c.field("lookDirection", &LeaderAddressing::lookDirection)
        .field("Anims", &LeaderAddressing::Anims)
        .field("RandomIdleAnim", &LeaderAddressing::RandomIdleAnim)
        .field("index", &LeaderAddressing::index)
        .field("timers", &LeaderAddressing::timers)
        .op("NextAnimation", &LeaderAddressing::NextAnimation);
}

void LeaderAddressing::start() {
    // The emptiness test guards front(). The speed is set on the clip's state before the cycle
    // begins.
    if (!Anims.empty())
        if (auto* anim = animationOn(gameObject()))
            if (auto* first = anim->state(Anims.front())) first->setSpeed(0.5f);
    NextAnimation();
}

void LeaderAddressing::update() {
    if (mission::FPSInputController::firstFire) {
        cancelInvoke("NextAnimation");
        world().destroy(*this);  // takes effect after this frame: the turn below still runs
    }
    auto* audience = lookDirection.get();
    if (!audience) {
        reported_.error(world().log(), Component::describe() + ": no lookDirection to face");
        return;
    }
    platform::Transform& t = transform();
    const glm::quat current = t.rotation();
    const glm::quat look = lookRotation(audience->transform().position() - t.position(), current);
    // Covers a share of the remaining angle: 0.02 s gives 0.12, or 12 %. A frame of 0.2 s would
    // give 1.2, and the cap at 1 stops the turn from overshooting.
    const float k = std::min(1.0f, static_cast<float>(world().time().deltaTime) * 6);
    setYawOnly(t, glm::slerp(current, look, k));
}

void LeaderAddressing::NextAnimation() {
    nextInClipCycle(*this, Anims, timers, index, reported_);
}

// --- LeaderAddressSwitcher ------------------------------------------------------------------

void LeaderAddressSwitcher::describe(platform::ClassBuilder<LeaderAddressSwitcher>& c) {
    c.field("destination", &LeaderAddressSwitcher::destination);
}

void LeaderAddressSwitcher::update() {
    auto* ai = getComponent<EnemypetrolAI>();
    auto* speech = getComponent<LeaderAddressing>();
    // Handled before the distance test and left by return, so a leader standing at his spot is not
    // sent back to speaking.
    if (mission::FPSInputController::firstFire) {
        if (ai) ai->setEnabled(true);
        if (speech) {
            // Destruction takes effect only after the frame, so the speech is switched off and its
            // pending clip change cancelled at once.
            speech->setEnabled(false);
            speech->cancelInvoke("NextAnimation");
            world().destroy(*speech);
        }
        world().destroy(*this);
        return;
    }
    auto* spot = destination.get();
    if (!spot) {
        reported_.error(world().log(),
                        Component::describe() + ": no destination; the leader keeps walking");
        return;
    }
    // This is the full distance, height included, so a destination well above or below his origin
    // is never reached. Moving away again does not restore the patrol AI here.
    if (glm::distance(transform().position(), spot->transform().position()) < kSpeakingDistance) {
        if (ai) ai->setEnabled(false);
        if (speech) speech->setEnabled(true);
    }
}

}  // namespace enemies

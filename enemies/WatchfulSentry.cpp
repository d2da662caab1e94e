/*
 * Moves a soldier through waiting, walking, looking around and warning, and then raises the shared
 * alarm. `update` chooses the stage from `myTimer`, the distance to the lookout and two flags; the
 * scheduled `StopLookAround` and `ActivateMyAI` advance it. The alarm is only a flag, `firstFire`,
 * which the next `update` sees just as it would see a shot. That `update` switches the patrol on
 * and removes this component.
 */
#include "enemies/WatchfulSentry.h"

#include <algorithm>

#include "enemies/EnemypetrolAI.h"
#include "mission/FPSInputController.h"
#include "platform/anim/Animation.h"
#include "platform/core/World.h"
#include "platform/nav/NavMeshAgent.h"

namespace enemies {

using platform::GameObject;

void SpecificGameOverCondition::describe(platform::ClassBuilder<SpecificGameOverCondition>& c) {
    c.field("activationPoint", &SpecificGameOverCondition::activationPoint)
        .field("myAgent", &SpecificGameOverCondition::myAgent)
        .field("casualWalk", &SpecificGameOverCondition::casualWalk)
        .field("lookAround", &SpecificGameOverCondition::lookAround)
        .field("warning", &SpecificGameOverCondition::warning)
        .field("toPlayLookaround", &SpecificGameOverCondition::toPlayLookaround)
        .field("toPlayWarningAnim", &SpecificGameOverCondition::toPlayWarningAnim)
        .field("myTimer", &SpecificGameOverCondition::myTimer)
        .op("StopLookAround", &SpecificGameOverCondition::StopLookAround)
        .op("ActivateMyAI", &SpecificGameOverCondition::ActivateMyAI);
}

void SpecificGameOverCondition::start() {
    activationPoint = world().find(kLookout);
    myAgent = getComponent<platform::NavMeshAgent>();
    if (auto* agent = myAgent.get()) agent->speed = kWalkSpeed;
}

void SpecificGameOverCondition::update() {
    const float dt = static_cast<float>(world().time().deltaTime);
    myTimer += dt;

    if (mission::FPSInputController::firstFire) {
        // The patrol goes on before this component is removed: no later frame is left to do it,
        // nor to switch it off again.
        setPatrol(true);
        world().destroy(*this);
        return;
    }
    // Repeated every frame until the alarm, so a patrol switched on elsewhere is put off again.
    setPatrol(false);
    if (myTimer <= kPatience) return;

    world().log().info("m here");
    GameObject* lookout = activationPoint.get();
    if (!lookout) {
        reported_.error(world().log(), Component::describe() + ": no \"" + kLookout +
                                           "\" to walk to; the soldier stays where he is");
        return;
    }
    const glm::vec3 spot = lookout->transform().position();
    if (auto* agent = myAgent.get()) {
        agent->speed = kWalkSpeed;
        // Arrival means within 0.2 units. With a stopping distance of 1 he would halt short of
        // that and the look-around would never begin.
        agent->stoppingDistance = 0;
        agent->setDestination(spot);
    }
    platform::Animation* anim = animationOn(gameObject());
    // Tested before the stage flags, so if he is moved off the spot he walks back first. Calls
    // already scheduled keep running meanwhile.
    if (glm::distance(transform().position(), spot) > kArrived) {
        if (anim) anim->crossFade(casualWalk, 0.7f);
    } else if (toPlayLookaround) {
        if (anim) anim->play(lookAround);
        // One pending copy: every frame of the look-around would schedule the same call.
        if (!isInvoking("StopLookAround")) invoke("StopLookAround", kLookAroundSeconds);
    } else if (toPlayWarningAnim) {
        // Turning takes many frames, so it is repeated for as long as the warning lasts.
        turnTowardsPlayer(dt);
        if (anim) anim->play(warning);
    }
}

// Both flags change together, which moves `update` from the look-around branch to the warning
// branch. If the walk takes 10 s, the alarm comes at about 35 + 10 + 7 + 2 = 54 s.
void SpecificGameOverCondition::StopLookAround() {
    toPlayLookaround = false;
    toPlayWarningAnim = true;
    invoke("ActivateMyAI", kWarningSeconds);
}

void SpecificGameOverCondition::ActivateMyAI() {
    world().log().info("watchful soldier raises the alarm");
    // Shared by every reader of the flag, so this alerts them all, not only this soldier.
    mission::FPSInputController::firstFire = true;
}

// Called every frame, so the switch is touched only when its state differs. A soldier without a
// patrol behaviour is left alone.
void SpecificGameOverCondition::setPatrol(bool on) {
    if (auto* patrol = getComponent<EnemypetrolAI>(); patrol && patrol->enabled() != on)
        patrol->setEnabled(on);
}

void SpecificGameOverCondition::turnTowardsPlayer(float dt) {
    GameObject* player = findPlayer(world(), player_);
    if (!player) return;
    platform::Transform& t = transform();
    const glm::quat current = t.rotation();
    const glm::quat look = lookRotation(player->transform().position() - t.position(), current);
    // The factor is a share of the remaining turn: 0.05 for a frame of 1/60 s. The cap at 1 stops
    // a frame longer than a third of a second from turning him past the player.
    setYawOnly(t, glm::slerp(current, look, std::min(1.0f, dt * 3)));
}

}  // namespace enemies

/*
 * Drives one soldier by deciding afresh each frame what he does. update() hands over to think(),
 * which reads the shared first-shot flag, refreshes the player handle, turns the soldier if an
 * earlier frame set doTurn, and then takes an alerted or a patrol branch. On patrol an arrival
 * clears a selection flag and schedules the next choice of point, and that choice sets the flag
 * again. need() and agent() throw when something is missing; update() catches this and caught()
 * turns the gun off.
 */
#include "enemies/EnemypetrolAI.h"

#include <cmath>
#include <exception>
#include <string>

#include "enemies/FiringScript.h"
#include "mission/FPSInputController.h"
#include "mission/GameController.h"
#include "platform/anim/Animation.h"
#include "platform/core/World.h"
#include "platform/nav/NavMeshAgent.h"

namespace enemies {

using platform::Animation;
using platform::GameObject;
using platform::Ref;

// The op names are the strings given to invoke() and isInvoking() below, so renaming an operation
// means changing both places.
void EnemypetrolAI::describe(platform::ClassBuilder<EnemypetrolAI>& c) {
    c.field("AllDestinations", &EnemypetrolAI::AllDestinations)
        .field("navAgent", &EnemypetrolAI::navAgent)
        .field("currentDest", &EnemypetrolAI::currentDest)
        .field("getInDestSelection", &EnemypetrolAI::getInDestSelection)
        .field("getInDestSelectionSequential", &EnemypetrolAI::getInDestSelectionSequential)
        .field("StaticAnimations", &EnemypetrolAI::StaticAnimations)
        .field("runAnim", &EnemypetrolAI::runAnim)
        .field("walkAnim", &EnemypetrolAI::walkAnim)
        .field("fireAnim", &EnemypetrolAI::fireAnim)
        .field("patrolPointLeastDelay", &EnemypetrolAI::patrolPointLeastDelay)
        .field("patrolPointMostDelay", &EnemypetrolAI::patrolPointMostDelay)
        .field("patrolspeed", &EnemypetrolAI::patrolspeed)
        .field("patrolPointDist", &EnemypetrolAI::patrolPointDist)
        .field("target", &EnemypetrolAI::target)
        .field("doTurn", &EnemypetrolAI::doTurn)
        .field("firePos", &EnemypetrolAI::firePos)
        .field("isStaticEnemy", &EnemypetrolAI::isStaticEnemy)
        .field("myTimer", &EnemypetrolAI::myTimer)
        .field("isLinearPathPatrol", &EnemypetrolAI::isLinearPathPatrol)
        .field("nextPoint", &EnemypetrolAI::nextPoint)
        .field("runningSpeed", &EnemypetrolAI::runningSpeed)
        .field("isSitStandEnemy", &EnemypetrolAI::isSitStandEnemy)
        .field("mp40LookingAroundSquat", &EnemypetrolAI::mp40LookingAroundSquat)
        .field("healthDecreaserGO", &EnemypetrolAI::healthDecreaserGO)
        .field("myFireEffect", &EnemypetrolAI::myFireEffect)
        .field("ActivateForFire", &EnemypetrolAI::ActivateForFire)
        .field("myFireScript", &EnemypetrolAI::myFireScript)
        .op("SelectFirstDest", &EnemypetrolAI::SelectFirstDest)
        .op("SequentialPatrol", &EnemypetrolAI::SequentialPatrol)
        .op("ActivateHealthDecreaser", &EnemypetrolAI::ActivateHealthDecreaser)
        .op("ActivationForFire", &EnemypetrolAI::ActivationForFire);
}

// --- Lifecycle ------------------------------------------------------------------------------

void EnemypetrolAI::onEnable() {
    // Linear patrol is left out because SequentialPatrol() advances nextPoint; its first point is
    // taken in start().
    if (!isLinearPathPatrol) invoke("SelectFirstDest", 0);
    navAgent = getComponent<platform::NavMeshAgent>();
    if (navAgent) {
        navAgent->speed = patrolspeed;
        // within() measures arrival by this same distance, so the two must change together or he
        // could halt before he counts as arrived.
        navAgent->stoppingDistance = patrolPointDist;
    }
    ActivateForFire = false;
    myFireScript = getComponent<FiringScript>();
}

void EnemypetrolAI::start() {
    if (!isStaticEnemy && !isLinearPathPatrol) invoke("SelectFirstDest", 0);
    if (navAgent) navAgent->speed = patrolspeed;
    doTurn = false;
    myTimer = 0;
    // Called directly, not scheduled, so currentDest is already set when start() returns, provided
    // there are patrol points.
    if (isLinearPathPatrol) SequentialPatrol();
    // Two walking paces, so a squad does not march in step.
    if (auto* anim = animationOn(gameObject()))
        if (auto* walk = anim->state(walkAnim))
            walk->setSpeed(world().random().value() < 0.5f ? 1.1f : 0.9f);
    ActivateForFire = false;
    myFireScript = getComponent<FiringScript>();
}

void EnemypetrolAI::update() {
    // Without a controller the whole frame is skipped, so the gun and fire effect stay as they
    // were last set.
    if (!mission::GameController::Instance) return;
    try {
        think();
    } catch (const std::exception& e) {
        caught(e.what());
    }
}

void EnemypetrolAI::caught(const char* message) {
    // The frame's update is over; whatever it left half done, the soldier must not fire.
    gunOff();
    fireEffectOff();
    // The whole text is the key for logging once. Messages from need() and agent() carry the
    // object's path and the reason, so a repeated fault gives the same text.
    reported_.error(world().log(), std::string("Exception Caught: ") + message);
}

// --- The frame ------------------------------------------------------------------------------

void EnemypetrolAI::think() {
    const float dt = static_cast<float>(world().time().deltaTime);
    // Must precede the other clips_ calls: it notices a changed Animation and so invalidates the
    // states held in the slots. Null is allowed, and the branches then go on without clips.
    Animation* anim = clips_.animation(gameObject());

    // Alert: global, and for good once the player has fired.
    if (!mission::FPSInputController::firstFire) {
        fireEffectOff();
        // Rewritten every frame from firstFire, so before the first shot a value set by
        // ActivationForFire() lasts only until the next think().
        ActivateForFire = false;
    } else {
        ActivateForFire = true;
    }

    // The result needs no check here. A missing player matters only when doTurn is set, and then
    // need() throws.
    findPlayer(world(), target);
    if (doTurn) turnTowardsTarget(dt);

    if (ActivateForFire) {
        if (isStaticEnemy)
            alertedStatic(anim);
        else
            alertedMobile(anim, dt);
        // Returning here keeps the gunOff() at the end from undoing what the alerted branch has
        // just switched on.
        return;
    }
    if (isStaticEnemy) {
        gunOff();
        return;
    }
    if (isLinearPathPatrol) {
        if (navAgent && navAgent->isActiveAndEnabled()) {
            // True only on the first frame of an arrival. With the flag cleared and the soldier
            // still within range, later frames neither schedule again nor walk, so he idles until
            // SequentialPatrol() names another point.
            if (within(need(currentDest, "has no patrol point (missing or destroyed)")) &&
                getInDestSelectionSequential) {
                invoke("SequentialPatrol", patrolWait());
                getInDestSelectionSequential = false;
                agent().stop();
                // Stand at the point rather than walk on the spot.
                if (anim && !StaticAnimations.empty() && !hitReactionPlaying(anim))
                    anim->crossFade(StaticAnimations[static_cast<size_t>(world().random().range(
                                        0, static_cast<int>(StaticAnimations.size())))],
                                    0.2f);
                fireEffectOff();
                gunOff();
                return;
            }
            if (!within(*currentDest)) walkTowards(anim, *currentDest);  // checked just above
        }
    } else {
        randomPatrol(anim);
    }
    gunOff();
}

// Never calls agent(), so a static soldier needs no NavMeshAgent.
void EnemypetrolAI::alertedStatic(Animation* anim) {
    doTurn = true;
    if (hitReactionPlaying(anim))
        fireEffectOff();
    else if (anim)
        clips_.play(*anim, fireSlot_, fireAnim.name);
    // One pending activation at a time: the schedule stays small however long he fires.
    if (healthDecreaserGO && !isInvoking("ActivateHealthDecreaser"))
        invoke("ActivateHealthDecreaser", 5);
    world().log().info("enable fire for static");
    gunOn();  // the gun itself holds fire during the hit reaction
}

void EnemypetrolAI::alertedMobile(Animation* anim, float dt) {
    platform::NavMeshAgent& a = agent();
    // Undoes the stop() made at a patrol point or at the firing position on the previous frame.
    a.resume();
    a.speed = runningSpeed;
    // Asked once a frame: nothing from here to fireRule() starts or stops the hit reaction.
    bool hit = false;
    if (anim) {
        auto* run = clips_.state(*anim, runSlot_, runAnim.name);
        if (run) run->setSpeed(0.85f);
        hit = hitReactionPlaying(anim);
        // Asked for even when he has arrived. The firing or crouching clip is requested later in
        // the same frame and so has the last word; keep that order.
        if (!hit && run) anim->player().crossFade(*run, 0.2f);
        if (!hit && !run) clips_.crossFade(*anim, runSlot_, runAnim.name, 0.2f);  // logs the name
    }
    const glm::vec3 spot =
        need(firePos, "has no firing position (missing or destroyed)").transform().position();
    a.setDestination(spot);
    if (within(spot)) {
        a.stop();
        doTurn = true;
        // Counts only frames spent at the firing position and keeps its value if he leaves it.
        // Apart from start(), only sitStandCycle() sets it back to zero.
        myTimer += dt;
        if (sitStand())
            sitStandCycle(anim);
        else
            fireRule(anim, hit);
    } else {
        doTurn = false;
        fireEffectOff();
        gunOff();
    }
}

// No point yet but a choice pending is normal and waits quietly. No point and nothing pending, or
// a lapsed handle, goes on to need() and is reported.
void EnemypetrolAI::randomPatrol(Animation* anim) {
    // The first choice is scheduled when he wakes and runs after this frame's update.
    if (!currentDest && !currentDest.lapsed() && isInvoking("SelectFirstDest")) return;
    GameObject& point = need(currentDest, "has no patrol point (missing or destroyed)");
    if (within(point)) {
        if (!getInDestSelection) return;
        invoke("SelectFirstDest", patrolWait());
        // Without this every frame of the wait would schedule another choice.
        getInDestSelection = false;
        agent().stop();
        if (anim && !StaticAnimations.empty())
            anim->crossFade(StaticAnimations[static_cast<size_t>(world().random().range(
                                0, static_cast<int>(StaticAnimations.size())))],
                            0.2f);
        fireEffectOff();
        return;
    }
    walkTowards(anim, point);
}

void EnemypetrolAI::walkTowards(Animation* anim, GameObject& point) {
    platform::NavMeshAgent& a = agent();
    a.resume();
    a.speed = patrolspeed;
    // Set again each frame, so a patrol point that moves is followed.
    a.setDestination(point.transform().position());
    if (anim && !hitReactionPlaying(anim)) clips_.crossFade(*anim, walkSlot_, walkAnim.name, 0.2f);
    doTurn = false;
    fireEffectOff();
}

void EnemypetrolAI::sitStandCycle(Animation* anim) {
    if (myTimer > 0 && myTimer < 4.4f) {
        if (anim) {
            if (auto* squat = clips_.state(*anim, squatSlot_, mp40LookingAroundSquat.name))
                squat->setSpeed(0.75f);
            clips_.crossFade(*anim, squatSlot_, mp40LookingAroundSquat.name, 0.2f);
        }
        // A crouched firing clip fires from the crouch; the look-around clip does not.
        if (mp40LookingAroundSquat.name != "mp40LookingAroundSquat" && !hitReactionPlaying(anim)) {
            gunOn();
        } else {
            fireEffectOff();
            gunOff();
        }
    } else if (myTimer > 4.4f && myTimer < 6.0f) {
        fireRule(anim, hitReactionPlaying(anim));
        if (healthDecreaserGO) invoke("ActivateHealthDecreaser", 0);
    } else {
        // Closes the cycle. A timer at 6.01 becomes 0 with the gun off for this frame; at 0.02 s a
        // frame the next call sees 0.02 and the crouch begins again.
        myTimer = 0;
        gunOff();
    }
}

void EnemypetrolAI::fireRule(Animation* anim, bool hitPlaying) {
    if (hitPlaying) {
        fireEffectOff();
        gunOff();
        // Leaving before play() keeps the firing clip from being started over the hit reaction.
        return;
    }
    if (anim) clips_.play(*anim, fireSlot_, fireAnim.name);
    gunOn();
}

void EnemypetrolAI::turnTowardsTarget(float dt) {
    platform::Transform& t = transform();
    GameObject& player = need(target, "finds no \"Player\"");
    const std::uint64_t mine = t.version(), theirs = player.transform().version();
    // The player object is compared as well as the versions, because another "Player" could happen
    // to have the same version number.
    if (facing_.get() == &player && mine == facingVersion_ && theirs == facingTargetVersion_)
        return;
    const glm::vec3 to = player.transform().position() - t.position();
    const glm::quat current = t.rotation();
    // Once he faces the target, leave the transform alone: a moved transform makes the
    // navigation agent place itself and plan its path again.
    const glm::quat level = lookRotation({to.x, 0, to.z}, current);
    // The absolute value is needed because q and -q are the same rotation. The limit allows a few
    // hundredths of a degree. A player directly overhead makes the level direction zero, so
    // lookRotation() returns the current rotation and he counts as facing.
    if (std::abs(glm::dot(current, level)) > 1 - 1e-7f) {
        facing_ = &player;
        facingVersion_ = mine;
        facingTargetVersion_ = theirs;
        return;
    }
    const glm::quat look = lookRotation(to, current);
    // Each frame covers a share of the remaining angle: at 0.02 s that is 12 percent. The cap
    // stops frames longer than a sixth of a second from overshooting.
    setYawOnly(t, glm::slerp(current, look, std::min(1.0f, dt * 6)));
}

// --- Operations -----------------------------------------------------------------------------

void EnemypetrolAI::SelectFirstDest() {
    // With no points nothing is chosen, and randomPatrol() reports the missing point once this
    // call is no longer pending.
    if (AllDestinations.empty()) return;
    // The upper bound is excluded, so four points give 0 to 3. The same point may come up again;
    // he then idles there for another wait.
    currentDest = AllDestinations[static_cast<size_t>(
        world().random().range(0, static_cast<int>(AllDestinations.size())))];
    getInDestSelection = true;
}

// nextPoint is the one after currentDest. With three points start() takes 0 and leaves 1; once
// point 2 is taken it is 3, and the next call returns with the flag still false, so that last
// arrival is not handled twice.
void EnemypetrolAI::SequentialPatrol() {
    if (nextPoint >= static_cast<int>(AllDestinations.size())) return;  // stays at the last point
    currentDest = AllDestinations[static_cast<size_t>(nextPoint)];
    ++nextPoint;
    getInDestSelectionSequential = true;
}

void EnemypetrolAI::ActivateHealthDecreaser() {
    world().log().info("active health decreaser");
    // Holds until the next think() decides about the gun again.
    gunOn();
    if (healthDecreaserGO) healthDecreaserGO->setActive(true);
}

void EnemypetrolAI::ActivationForFire() {
    ActivateForFire = true;
    world().log().info("yup aa gya");
}

// --- Helpers --------------------------------------------------------------------------------

double EnemypetrolAI::patrolWait() {
    // Bounds of 2 and 5 give 2, 3 or 4 seconds.
    return world().random().range(patrolPointLeastDelay, patrolPointMostDelay);
}

bool EnemypetrolAI::hitReactionPlaying(Animation* anim) {
    // Looks the state up without creating it, so a reaction that has never been played simply
    // reads as not playing.
    return anim && clips_.isPlaying(*anim, hitSlot_, kHitReaction);
}

bool EnemypetrolAI::within(const GameObject& point) const {
    return within(point.transform().position());
}

bool EnemypetrolAI::within(const glm::vec3& point) const {
    // The distance includes height. With patrolPointDist at 3 he has arrived at 3.01 or nearer,
    // and the firing position uses the same radius.
    return glm::distance(transform().position(), point) <= patrolPointDist + kArrivalSlack;
}

bool EnemypetrolAI::sitStand() const {
    return isSitStandEnemy || gameObject().name() == "SitStandEnemy";
}

void EnemypetrolAI::gunOn() {
    if (auto* gun = myFireScript.get()) gun->setEnabled(true);
}

void EnemypetrolAI::gunOff() {
    if (auto* gun = myFireScript.get()) gun->setEnabled(false);
}

void EnemypetrolAI::fireEffectOff() {
    // Called on most paths every frame, so the check spares an effect that is already off another
    // setActive().
    if (auto* fx = myFireEffect.get(); fx && fx->activeSelf()) fx->setActive(false);
}

// `what` follows the object's path in the message, so it must read on from it, as in "has no
// patrol point".
GameObject& EnemypetrolAI::need(const Ref<GameObject>& ref, const char* what) const {
    if (auto* o = ref.get()) return *o;
    throw platform::EmptyReference(gameObject().path() + " " + what);
}

platform::NavMeshAgent& EnemypetrolAI::agent() {
    if (!navAgent) throw platform::EmptyReference(gameObject().path() + " has no NavMeshAgent");
    return *navAgent;
}

}  // namespace enemies

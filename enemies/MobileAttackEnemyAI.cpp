/*
 * Moves a soldier through a cycle of choosing a point, running there, and standing to fire. A
 * scheduled Select operation sets currentDest and raises the arrival flag of the current mode;
 * think() then runs him there each frame until he is near enough, and arrive() lowers the flag and
 * schedules the next selection. The gun follows the same cycle, enabled on arrival and disabled by
 * running or by onDisable(). The flag makes arrival a single event, although the distance test
 * holds for the whole stay.
 */
#include "enemies/MobileAttackEnemyAI.h"

#include <algorithm>

#include "enemies/FiringScript.h"
#include "mission/GameController.h"
#include "platform/anim/Animation.h"
#include "platform/audio/Audio.h"
#include "platform/audio/AudioSource.h"
#include "platform/core/World.h"
#include "platform/nav/NavMeshAgent.h"

namespace enemies {

using platform::Animation;
using platform::GameObject;

namespace {
constexpr const char* kHitReaction = "HitFromFront";
// Added to the clip's length, so it counts from the end of the sound.
constexpr double kFireSoundGap = 0.8;  // seconds of quiet after each fire sound
}  // namespace

void MobileAttackEnemyAI::describe(platform::ClassBuilder<MobileAttackEnemyAI>& c) {
    // The op names are the ones passed to invoke() as strings below; a renamed operation must
    // change in both places.
    c.field("attackPoints", &MobileAttackEnemyAI::attackPoints)
        .field("navAgent", &MobileAttackEnemyAI::navAgent)
        .field("currentDest", &MobileAttackEnemyAI::currentDest)
        .field("AttackAnimations", &MobileAttackEnemyAI::AttackAnimations)
        .field("runAnim", &MobileAttackEnemyAI::runAnim)
        .field("AttackPointLeastDelay", &MobileAttackEnemyAI::AttackPointLeastDelay)
        .field("AttackPointMostDelay", &MobileAttackEnemyAI::AttackPointMostDelay)
        .field("getInDestSelection", &MobileAttackEnemyAI::getInDestSelection)
        .field("getInDestSelectionSequential", &MobileAttackEnemyAI::getInDestSelectionSequential)
        .field("patrolspeed", &MobileAttackEnemyAI::patrolspeed)
        .field("patrolPointDist", &MobileAttackEnemyAI::patrolPointDist)
        .field("target", &MobileAttackEnemyAI::target)
        .field("doTurn", &MobileAttackEnemyAI::doTurn)
        .field("isLinearPathFollow", &MobileAttackEnemyAI::isLinearPathFollow)
        .field("nextPoint", &MobileAttackEnemyAI::nextPoint)
        .field("fireSound", &MobileAttackEnemyAI::fireSound)
        .field("startFireAudioLoop", &MobileAttackEnemyAI::startFireAudioLoop)
        .op("SelectRandomAttackPoint", &MobileAttackEnemyAI::SelectRandomAttackPoint)
        .op("SelectLinearAttackPoint", &MobileAttackEnemyAI::SelectLinearAttackPoint)
        .op("CallFireSound", &MobileAttackEnemyAI::CallFireSound)
        .op("RearmFireSound", &MobileAttackEnemyAI::RearmFireSound);
}

// --- Lifecycle ------------------------------------------------------------------------------

void MobileAttackEnemyAI::start() {
    navAgent = getComponent<platform::NavMeshAgent>();
    if (navAgent) navAgent->speed = patrolspeed;
    // The first selection is scheduled rather than called. Until it has run, currentDest may be
    // unset, and think() then skips the movement.
    invoke(isLinearPathFollow ? "SelectLinearAttackPoint" : "SelectRandomAttackPoint", 0);
    findPlayer(world(), target);
    if (attackPoints.empty())
        reported_.error(world().log(),
                        Component::describe() + ": no attackPoints, the soldier stays put");
}

void MobileAttackEnemyAI::onDisable() {
    // Handed back to the patrol behaviour (or gone): that one decides about the gun now.
    gunOff();
}

void MobileAttackEnemyAI::update() {
    if (mission::GameController::isGameOver) return;
    think(static_cast<float>(world().time().deltaTime));
}

// --- The frame ------------------------------------------------------------------------------

void MobileAttackEnemyAI::think(float dt) {
    Animation* anim = animationOn(gameObject());
    findPlayer(world(), target);
    // Runs before the arrival step, so a doTurn set by arrive() first turns him in the next frame.
    if (doTurn) turnTowardsTarget(dt);

    if (GameObject* point = currentDest.get()) {
        const float d = glm::distance(transform().position(), point->transform().position());
        // The slack accepts an agent that halts a hair outside its stopping distance: with
        // patrolPointDist 3, 3.005 still counts as arrived.
        if (d <= patrolPointDist + kArrivalSlack) {
            // With the flag down he is already serving his stay, and nothing restarts the clip or
            // the timer.
            if (arrivalFlag()) arrive(anim);
        } else {
            runTo(anim, *point);
        }
    }

    // A hit sends him on to a random point, whichever his mode.
    if (anim && anim->isPlaying(kHitReaction) && !arrivalFlag())
        invoke("SelectRandomAttackPoint", kHitRelocation);
}

void MobileAttackEnemyAI::arrive(Animation* anim) {
    if (isLinearPathFollow) world().log().info("me idhr hun");
    // Whole seconds with the upper bound excluded: delays of 2 and 5 give a stay of 2, 3 or 4.
    const double stay = world().random().range(AttackPointLeastDelay, AttackPointMostDelay);
    invoke(isLinearPathFollow ? "SelectLinearAttackPoint" : "SelectRandomAttackPoint", stay);
    arrivalFlag() = false;
    if (navAgent) navAgent->stop();
    if (!AttackAnimations.empty()) {
        // Kept in a member because the gun reads it too, through gunOn() and
        // FiringScript::start(). With no attack clips it stays as it was and the gun keeps its own
        // fireAnimation.
        firingClip_ = AttackAnimations[static_cast<size_t>(
            world().random().range(0, static_cast<int>(AttackAnimations.size())))];
        if (anim) anim->play(firingClip_);
    }
    doTurn = true;
    CallFireSound();
    // Comes after play(), because the gun's onEnable() picks its release point from the clip that
    // is playing.
    gunOn();
}

// Called on each frame he is out of range, so a moving point is followed. It also undoes what
// arrive() set: the halted agent, the turning and the gun.
void MobileAttackEnemyAI::runTo(Animation* anim, GameObject& point) {
    world().log().info("me idhr hun");
    if (navAgent) {
        navAgent->resume();
        navAgent->speed = patrolspeed;
        // The patrol behaviour leaves its own stopping distance on the agent; a longer one
        // than the arrival distance would halt him short of every point.
        navAgent->stoppingDistance = std::min(navAgent->stoppingDistance, patrolPointDist);
        navAgent->setDestination(point.transform().position());
    }
    if (anim && !runAnim.empty()) anim->crossFade(runAnim, 0.2f);
    doTurn = false;
    gunOff();
}

void MobileAttackEnemyAI::turnTowardsTarget(float dt) {
    GameObject* player = target.get();
    if (!player) return;
    platform::Transform& t = transform();
    const glm::vec3 to = player->transform().position() - t.position();
    const glm::quat current = t.rotation();
    const glm::quat look = lookRotation(to, current);
    // At 60 frames a second the factor is about 0.1, a tenth of the remaining angle each frame, so
    // the turn slows as it closes. Only the yaw is applied, which keeps him upright when the
    // player is higher or lower.
    setYawOnly(t, glm::slerp(current, look, std::min(1.0f, dt * 6)));
}

// --- Operations -----------------------------------------------------------------------------

void MobileAttackEnemyAI::SelectRandomAttackPoint() {
    // An empty list would leave no valid index to draw.
    if (attackPoints.empty()) return;
    // The same point can be drawn twice running. He is then already in range, and the raised flag
    // makes arrive() start a new stay with a newly drawn clip.
    currentDest = attackPoints[static_cast<size_t>(
        world().random().range(0, static_cast<int>(attackPoints.size())))];
    getInDestSelection = true;
}

void MobileAttackEnemyAI::SelectLinearAttackPoint() {
    // Past the last point only the index goes back: he waits once more at the last one.
    if (nextPoint < static_cast<int>(attackPoints.size())) {
        // With three points the stops run 0, 1, 2, 2, 0, 1, 2, 2: at nextPoint 3 the index returns
        // to 0 while currentDest stays at 2.
        currentDest = attackPoints[static_cast<size_t>(nextPoint)];
        ++nextPoint;
    } else {
        nextPoint = 0;
    }
    // Raised on both branches; otherwise the repeated stop at the last point would schedule no
    // further selection.
    getInDestSelectionSequential = true;
}

void MobileAttackEnemyAI::CallFireSound() {
    // The flag works as a gate: an arrival while the last sound or its gap is still running stays
    // silent.
    if (!startFireAudioLoop) return;
    world().log().info("playing audio");
    if (soundOn(world()) && !fireSound.empty())
        if (auto* source = getComponent<platform::AudioSource>()) source->playOneShot(fireSound, 2);
    // The gate closes even when sound is off or no clip is set, so the timing does not depend on
    // the setting.
    startFireAudioLoop = false;
    auto* audio = world().service<platform::Audio>();
    const double length = audio && !fireSound.empty() ? audio->clipLength(fireSound.name) : 0;
    // A clip of 1.2 s reopens the gate after 2 s; with no clip or no audio service the length is 0
    // and it reopens after 0.8 s.
    invoke("RearmFireSound", length + kFireSoundGap);
}

void MobileAttackEnemyAI::RearmFireSound() {
    // Plays nothing itself: the next sound waits for another call of CallFireSound(), which
    // arrive() makes.
    startFireAudioLoop = true;
}

// --- The gun --------------------------------------------------------------------------------

void MobileAttackEnemyAI::gunOn() {
    auto* gun = getComponent<FiringScript>();
    if (!gun) return;
    // The gun keeps time with the clip he fires with at this point.
    if (!firingClip_.empty()) gun->fireAnimation = firingClip_;
    // Enabled last, so the gun already has its clip when it starts to work.
    gun->setEnabled(true);
}

void MobileAttackEnemyAI::gunOff() {
    // Repeated calls while he runs are expected. Switching the gun off also arms it through
    // FiringScript::onDisable(), so at the next stop it need not wait out a full cycle.
    if (auto* gun = getComponent<FiringScript>()) gun->setEnabled(false);
}

}  // namespace enemies

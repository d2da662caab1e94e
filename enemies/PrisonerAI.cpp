/*
 * Chooses the prisoner's behaviour anew each frame from three facts: whether anything tagged
 * "EnemyRoot" is left, and the shared flags `firstFire` and `lockBroken`. `update` picks the place
 * to go, `moveTo` hands it to the agent, and `near` decides between a moving clip and the
 * frightened idle. The panic run is paced by `selectNextPt`, which `update` lowers and the
 * scheduled `AllowNextPoint` raises again. The door and the exit are handled after the branches,
 * so they apply in every state.
 */
#include "enemies/PrisonerAI.h"

#include "mission/FPSInputController.h"
#include "platform/anim/Animation.h"
#include "platform/core/World.h"
#include "platform/nav/NavMeshAgent.h"

namespace enemies {

using platform::Animation;
using platform::GameObject;

bool PrisonerAI::lockBroken = false;

// The name given to `op` is the string `update` passes to `invoke`, so the two must change
// together.
void PrisonerAI::describe(platform::ClassBuilder<PrisonerAI>& c) {
    c.field("patrolPointsInsidePrison", &PrisonerAI::patrolPointsInsidePrison)
        .field("selectNextPt", &PrisonerAI::selectNextPt)
        .field("myAgent", &PrisonerAI::myAgent)
        .field("runInside", &PrisonerAI::runInside)
        .field("afraidAnims", &PrisonerAI::afraidAnims)
        .field("currentDest", &PrisonerAI::currentDest)
        .field("AfterMissionCompletePoint", &PrisonerAI::AfterMissionCompletePoint)
        .field("door", &PrisonerAI::door)
        .field("lockGO", &PrisonerAI::lockGO)
        .op("AllowNextPoint", &PrisonerAI::AllowNextPoint);
}

void PrisonerAI::start() {
    myAgent = getComponent<platform::NavMeshAgent>();
    // Once open, the door keeps its open pose.
    if (GameObject* d = door.get())
        if (auto* anim = animationOn(*d))
            if (auto* opening = anim->state(kDoorOpening))
                opening->setWrapMode(platform::WrapMode::ClampForever);
    lockBroken = false;
}

void PrisonerAI::update() {
    Animation* anim = animationOn(gameObject());
    const bool enemiesLeft = world().countWithTag("EnemyRoot") > 0;

    if (!enemiesLeft) {
        // The lock goes 0.01 s after it is shot: only a lock still there is switched on.
        if (GameObject* lock = lockGO.get(); lock && !lock->destroyRequested())
            lock->setActive(true);
        // Walking out needs both conditions, no enemies and a broken lock. The speed of 1.8 is set
        // only here, so runs inside the cell keep the agent's own speed.
        if (lockBroken) {
            if (auto* agent = myAgent.get()) agent->speed = kWalkOutSpeed;
            if (anim) anim->play(kWalk);
            if (GameObject* out = AfterMissionCompletePoint.get()) moveTo(*out);
        } else {
            frightenedIdle(anim);
        }
    } else if (!mission::FPSInputController::firstFire || lockBroken) {
        // A lock broken while enemies remain also leads here: he goes back to the waiting spot and
        // leaves only when the last enemy is gone.
        if (GameObject* wait = insidePoint(0)) {
            moveTo(*wait);
            if (near(*wait))
                frightenedIdle(anim);
            else if (anim)
                anim->play(kWalk);
        }
    } else {
        // Panic: another inside point every few seconds.
        if (selectNextPt && !patrolPointsInsidePrison.empty()) {
            // Lowered before the call is scheduled, so one call is pending at a time and the
            // target holds for 5 s instead of changing every frame.
            selectNextPt = false;
            invoke("AllowNextPoint", kPanicPeriod);
            // The upper bound is excluded: four points give 0 to 3. The same point may be drawn
            // twice running.
            currentDest =
                world().random().range(0, static_cast<int>(patrolPointsInsidePrison.size()));
        }
        if (GameObject* point = insidePoint(currentDest)) {
            moveTo(*point);
            if (near(*point))
                frightenedIdle(anim);
            else if (anim && !runInside.empty())
                anim->play(runInside);
        }
    }

    // Outside the branches, so the door opens even while enemies are left.
    if (lockBroken)
        if (GameObject* d = door.get())
            if (auto* doorAnim = animationOn(*d)) doorAnim->play(kDoorOpening);

    // Must stay last: at the exit the walk clip has already been requested this frame, and the
    // idle has to follow it.
    if (GameObject* out = AfterMissionCompletePoint.get(); out && near(*out)) frightenedIdle(anim);
}

void PrisonerAI::AllowNextPoint() {
    selectNextPt = true;
}

void PrisonerAI::moveTo(const GameObject& point) {
    if (auto* agent = myAgent.get()) agent->setDestination(point.transform().position());
}

bool PrisonerAI::near(const GameObject& point) const {
    // Measured in three dimensions, so height counts: a marker 0.6 above his origin is never
    // reached.
    return glm::distance(transform().position(), point.transform().position()) <= kReach;
}

void PrisonerAI::frightenedIdle(Animation* anim) {
    if (anim && !afraidAnims.empty() && !afraidAnims[0].empty()) anim->play(afraidAnims[0]);
}

// An index out of range and an empty reference both give null, so callers have one test to make.
// With no points, the default index 0 ends here too.
GameObject* PrisonerAI::insidePoint(int index) const {
    if (index < 0 || index >= static_cast<int>(patrolPointsInsidePrison.size())) return nullptr;
    return patrolPointsInsidePrison[static_cast<size_t>(index)].get();
}

}  // namespace enemies

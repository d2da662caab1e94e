/*
 * Steers the dog in three stages: beside its handler, running to the attack path, and carried by
 * the route mover. update picks the stage each frame from firstFire, the handler and the distance
 * to the path start. startAttackPath sets onPath_, which ends that steering, and books RemoveMe.
 * Bark and RearmBark share isPlaybarkSound, so the calls made on every alarmed frame give one bark
 * at a time.
 */
#include "enemies/DogFollowAI.h"

#include "enemies/WaypointMover.h"

#include "mission/FPSInputController.h"
#include "platform/anim/Animation.h"
#include "platform/audio/Audio.h"
#include "platform/audio/AudioSource.h"
#include "platform/core/World.h"
#include "platform/nav/NavMeshAgent.h"

namespace enemies {

using platform::GameObject;

void DogFollowAI::describe(platform::ClassBuilder<DogFollowAI>& c) {
    c.field("target", &DogFollowAI::target)
        .field("myNavmesh", &DogFollowAI::myNavmesh)
        .field("stopHereDist", &DogFollowAI::stopHereDist)
        .field("walkAnim", &DogFollowAI::walkAnim)
        .field("idleAnim", &DogFollowAI::idleAnim)
        .field("attakAnim", &DogFollowAI::attakAnim)
        .field("runAnim", &DogFollowAI::runAnim)
        .field("barkAnim", &DogFollowAI::barkAnim)
        .field("attackPathStart", &DogFollowAI::attackPathStart)
        .required()
        .field("goAfterPlayer", &DogFollowAI::goAfterPlayer)
        .field("dogBark", &DogFollowAI::dogBark)
        .field("isPlaybarkSound", &DogFollowAI::isPlaybarkSound)
        .op("Bark", &DogFollowAI::Bark)
        .op("RearmBark", &DogFollowAI::RearmBark)
        .op("RemoveMe", &DogFollowAI::RemoveMe);
}

void DogFollowAI::start() {
    myNavmesh = getComponent<platform::NavMeshAgent>();
    if (auto* agent = myNavmesh.get()) {
        // Kept because the alarm later sets the agent's own value to 0; update compares against
        // this copy to choose between idling and walking.
        stopHereDist = agent->stoppingDistance;
        if (GameObject* handler = target.get())
            agent->setDestination(handler->transform().position());
    }
    if (auto* anim = animationOn(gameObject())) {
        if (auto* bark = anim->state(barkAnim)) bark->setSpeed(0.6f);
        // Half the dogs bite a little slower.
        if (world().random().value() < 0.5f)
            if (auto* bite = anim->state(attakAnim)) bite->setSpeed(0.75f);
    }
}

void DogFollowAI::update() {
    if (onPath_) return;  // the route mover has it now
    platform::Animation* anim = animationOn(gameObject());
    platform::NavMeshAgent* agent = myNavmesh.get();
    GameObject* handler = target.get();
    GameObject* pathStart = attackPathStart.get();

    // Such a dog gets no destination after the one start gave it, and it never comes to the path
    // test at the end.
    if (!goAfterPlayer) {
        if (mission::FPSInputController::firstFire) {
            if (anim) anim->crossFade(barkAnim, 0.3f);
            Bark();
        }
        return;
    }

    // An empty target counts as an alarm too, so a dog given no handler heads for the path from
    // its first update.
    if (mission::FPSInputController::firstFire || !handler) {
        if (!pathStart) {
            reported_.error(world().log(), Component::describe() +
                                               ": no attackPathStart, the dog stays where it is");
        } else {
            if (!alarmed_) world().log().info("dog runs to its attack path");
            // Guards the log line alone; the clip, the agent's settings and the destination are
            // set again on each alarmed frame.
            alarmed_ = true;
            if (anim) anim->play(runAnim);
            if (agent) {
                agent->resume();
                agent->stoppingDistance = 0;
                agent->speed = kRunSpeed;
                agent->setDestination(pathStart->transform().position());
            }
            Bark();
        }
    } else {
        if (agent) agent->setDestination(handler->transform().position());
        const float d = glm::distance(transform().position(), handler->transform().position());
        // The straight-line distance picks the clip: with stopHereDist 2, a dog 1.5 away idles and
        // one 2.5 away walks.
        if (anim) anim->play(d <= stopHereDist ? idleAnim : walkAnim);
    }

    // Tested after both branches, so coming within kPathReach while still following the handler
    // starts the route as well.
    if (pathStart &&
        glm::distance(transform().position(), pathStart->transform().position()) <= kPathReach)
        startAttackPath();
}

void DogFollowAI::startAttackPath() {
    // From here update returns at once, so the hand-over runs a single time although the component
    // lives on for another second.
    onPath_ = true;
    world().log().info("dog on its attack path");
    if (auto* mover = getComponent<WaypointMover>())
        mover->setEnabled(true);
    else
        reported_.error(
            world().log(),
            Component::describe() + ": no WaypointMover to carry the dog along its attack path");
    // The mover carries it now; an agent left on would pull it back to the path start.
    if (auto* agent = myNavmesh.get()) {
        agent->stop();
        agent->setEnabled(false);
    }
    if (soundOn(world()))
        if (auto* source = getComponent<platform::AudioSource>()) source->setEnabled(true);
    invoke("RemoveMe", 1.0);
}

// Plays one bark at half volume, then shuts the gate for the length of the clip: with a 2 s clip,
// calls in the next 2 s do nothing. With sound off it returns before touching the gate.
void DogFollowAI::Bark() {
    if (!soundOn(world()) || !isPlaybarkSound || dogBark.empty()) return;
    if (auto* source = getComponent<platform::AudioSource>()) source->playOneShot(dogBark, 0.5f);
    isPlaybarkSound = false;
    auto* audio = world().service<platform::Audio>();
    // Without an audio service the delay is 0, so the gate still opens again.
    invoke("RearmBark", audio ? audio->clipLength(dogBark.name) : 0);
}

void DogFollowAI::RearmBark() {
    isPlaybarkSound = true;
}

// Removes this component alone; the dog and its route mover stay.
void DogFollowAI::RemoveMe() {
    world().destroy(*this);
}

}  // namespace enemies

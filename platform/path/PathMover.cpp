/*
 * Runs a route as a small state machine: a leg under way, a wait at a waypoint, or a pause laid
 * over either. StartMove copies the waypoint positions and begins a leg or arrives at the first
 * point. From then on update advances the clock, arrive chooses between waiting, going on and
 * finishing, and beginLeg sets up the next tween. Time left over at each change passes through
 * carry_, so frame length doesn't stretch the route.
 */
#include "platform/path/PathMover.h"

#include <cmath>
#include <limits>

#include "platform/anim/Animation.h"
#include "platform/core/World.h"
#include "platform/path/PathContainer.h"

namespace platform {

void PathMover::describe(ClassBuilder<PathMover>& c) {
    c.field("pathContainer", &PathMover::pathContainer)
        .field("onStart", &PathMover::onStart)
        .field("moveToPath", &PathMover::moveToPath)
        .field("orientToPath", &PathMover::orientToPath)
        .field("yawOnly", &PathMover::yawOnly)
        .field("turnRate", &PathMover::turnRate)
        .field("speed", &PathMover::speed)
        .field("timeValue", &PathMover::timeValue)
        .field("loopType", &PathMover::loopType)
        .field("delays", &PathMover::delays)
        .field("anim", &PathMover::anim)
        .field("walkAnim", &PathMover::walkAnim)
        .field("idleAnim", &PathMover::idleAnim)
        .field("crossfade", &PathMover::crossfade)
        .field("waypoints", &PathMover::waypoints)
        .field("currentPoint", &PathMover::currentPoint)
        .op("StartMove", &PathMover::StartMove)
        .op("Stop", &PathMover::Stop)
        .op("Pause", &PathMover::Pause)
        .op("Resume", &PathMover::Resume);
}

void PathMover::start() {
    if (!anim) anim = gameObject().getComponentInChildren<Animation>();
    if (onStart) StartMove();
}

// Without a container the waypoints already set are used. Removed ones are dropped, so indices
// into points_, and with them delays and currentPoint, count only those that remain.
void PathMover::takeRoute() {
    if (auto* path = pathContainer.get()) waypoints = path->points();
    points_.clear();
    for (const auto& w : waypoints)
        if (auto* o = w.get()) points_.push_back(o->transform().position());
}

void PathMover::StartMove() {
    routeStarting();
    takeRoute();
    running_ = waiting_ = paused_ = false;
    carry_ = 0;
    currentPoint = 0;
    to_ = -1;
    dir_ = 1;
    if (points_.empty()) {
        playIdle();
        return;
    }
    running_ = true;
    if (moveToPath) {
        beginLeg(0);
    } else {
        // Arriving at point 0, instead of starting a leg to it, lets delays[0] apply before the
        // route sets out.
        transform().setPosition(points_[0]);
        arrive(0);
    }
}

void PathMover::SetPath(PathContainer* path) {
    pathContainer = path;
    if (!path) {
        waypoints.clear();
        Stop();
        return;
    }
    StartMove();
}

void PathMover::Stop() {
    stopAllRoutines();
    running_ = waiting_ = paused_ = false;
    to_ = -1;
    timeScale_ = 1;
    // A list filled by hand is gone after this, while a container fills it again at the next
    // StartMove.
    waypoints.clear();
    points_.clear();
    playIdle();
}

void PathMover::Pause(float seconds) {
    if (!running_) return;
    paused_ = true;
    pauseLeft_ = seconds > 0 ? seconds : 0;
    playIdle();
}

void PathMover::Resume() {
    if (!paused()) return;
    paused_ = false;
    pauseLeft_ = 0;
    // A pause taken during a wait goes back to waiting, so the idle clip is left playing.
    if (!waiting_) playWalk();
}

void PathMover::playIdle() {
    auto* a = anim.get();
    if (!a || idleAnim.empty()) return;
    if (crossfade)
        a->crossFade(idleAnim, kFadeSeconds);
    else
        a->play(idleAnim);
}

void PathMover::playWalk() {
    auto* a = anim.get();
    if (!a || walkAnim.empty()) return;
    if (crossfade)
        a->crossFade(walkAnim, kFadeSeconds);
    else
        a->play(walkAnim);
}

// Call this once per departure, because ping-pong may flip dir_. With three points and dir_ at +1,
// index 2 would lead to 3, so dir_ becomes -1 and the result is 1. Fewer than two points end the
// route in every mode.
int PathMover::following(int index) {
    const int n = static_cast<int>(points_.size());
    if (n < 2) return -1;
    switch (loopType) {
        case PathLoop::once:
            return index + 1 < n ? index + 1 : -1;
        case PathLoop::loop:
            return (index + 1) % n;
        case PathLoop::pingPong:
            if (index + dir_ < 0 || index + dir_ >= n) dir_ = -dir_;
            return index + dir_;
    }
    return -1;
}

void PathMover::arrive(int index) {
    currentPoint = index;
    to_ = -1;
    const double wait =
        index < static_cast<int>(delays.size()) ? static_cast<double>(delays[index]) : 0.0;
    if (wait > 0) {
        waiting_ = true;
        // Arriving 0.02 s late for a 1 s wait leaves 0.98 s. A result below zero is fine, as the
        // next update hands the excess on to the leg.
        waitLeft_ = wait - carry_;
        carry_ = 0;
        playIdle();
        return;
    }
    const int next = following(index);
    if (next < 0) {
        running_ = false;
        playIdle();
        return;
    }
    beginLeg(next);
}

void PathMover::beginLeg(int index) {
    waiting_ = false;
    to_ = index;
    // The leg starts from where the object stands, not from the stored waypoint, so the distance
    // and duration fit its real position.
    from_ = transform().position();
    toPos_ = points_[index];
    elapsed_ = carry_;
    carry_ = 0;
    timeScale_ = 1;
    const double inf = std::numeric_limits<double>::infinity();
    // Written as a negation so that NaN counts as no speed too.
    if (!(speed > 0))
        duration_ = inf;  // no speed: the leg holds
    else if (timeValue == TimeValue::speed)
        duration_ = glm::distance(from_, toPos_) / speed;
    else
        duration_ = speed;
    playWalk();
}

void PathMover::face(const glm::vec3& direction, float dt) {
    glm::vec3 d = direction;
    if (yawOnly) d.y = 0;
    const float len = glm::length(d);
    // A leg between coinciding points has no direction, and dividing by its length would give NaN.
    if (!(len > 1e-5f)) return;
    d /= len;
    // Straight up or down has no heading to keep.
    if (std::abs(d.y) > 0.9999f) return;
    const glm::quat want = glm::quatLookAt(d, glm::vec3(0, 1, 0));
    Transform& t = transform();
    if (turnRate > 0) {
        // This is the share of the remaining turn made in this frame: turnRate 5 at 0.1 s turns
        // halfway. The cap at 1 keeps a long frame from swinging past the target.
        const float k = std::min(1.0f, turnRate * dt);
        t.setRotation(glm::slerp(t.rotation(), want, k));
    } else {
        t.setRotation(want);
    }
}

void PathMover::update() {
    if (!running_) return;
    const double dt = world().time().deltaTime;
    if (paused_) {
        // A pause begun with zero seconds never counts down and holds until Resume is called.
        if (pauseLeft_ > 0 && (pauseLeft_ -= dt) <= 0) Resume();
        return;
    }
    if (waiting_) {
        if ((waitLeft_ -= dt) > 0) return;
        carry_ = -waitLeft_;
        const int next = following(currentPoint);
        if (next < 0) {
            running_ = waiting_ = false;
            return;  // idle already plays
        }
        beginLeg(next);
        return;
    }
    elapsed_ += dt * timeScale_;
    // A zero-length leg finishes at once without a division by zero, and an infinite duration
    // keeps t at 0.
    const double t = duration_ > 0 ? std::min(1.0, elapsed_ / duration_) : 1.0;
    Transform& tr = transform();
    tr.setPosition(glm::mix(from_, toPos_, static_cast<float>(t)));
    // A held leg leaves the heading to whoever holds it (a halted figure may turn).
    if (orientToPath && dt * timeScale_ > 0) face(toPos_ - from_, static_cast<float>(dt));
    if (t >= 1.0) {
        // The time past the waypoint goes to what comes next, so legs keep their length.
        carry_ = timeScale_ > 0 ? (elapsed_ - duration_) / timeScale_ : 0;
        arrive(to_);
    }
}

}  // namespace platform

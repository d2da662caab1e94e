#pragma once
// Moves its object along the waypoints of a route (a PathContainer) with a tween per leg:
// from the waypoint it left to the next one, in a straight line, at `speed` units a second
// (TimeValue::speed) or in `speed` seconds a leg (TimeValue::time). It can wait at each
// waypoint, run once, loop or ping-pong, play a walk clip while it moves and an idle clip
// when it stops, and be paused, resumed and stopped.
//
//   mover.pathContainer = route;  mover.speed = 8;  mover.loopType = PathLoop::pingPong;
//   ...
//   mover.setTweenTimeScale(0.5f);   // the running leg at half pace
//
// Contract:
//  - The route's waypoint positions are read when the route starts (StartMove, SetPath);
//    a waypoint moved or removed afterwards changes nothing for this route.
//  - `currentPoint` is the index of the last waypoint reached (0 before the first).
//  - Each leg is a fresh tween at time scale 1; its duration comes from `speed` when the
//    leg begins. A speed of 0 or less holds a new leg where it is, in either mode.
//  - The mover advances in its per-frame call, by game time: a disabled mover, a paused
//    world (time scale 0) or a tween time scale of 0 holds it. At most one waypoint is
//    reached a frame.
//  - playIdle() is the idle hook: it runs whenever the mover stops at a waypoint to wait,
//    finishes its route, is paused or is stopped. Subclasses add to it.
// Main thread only.
#include <glm/glm.hpp>
#include <glm/gtc/quaternion.hpp>

#include <string>
#include <vector>

#include "platform/core/Component.h"
#include "platform/core/GameObject.h"

namespace platform {

class Animation;
class PathContainer;

enum class TimeValue { time = 0, speed = 1 };
enum class PathLoop { once, loop, pingPong };

template <>
struct EnumNames<TimeValue> {
    static std::vector<std::string> get() { return {"time", "speed"}; }
};
template <>
struct EnumNames<PathLoop> {
    static std::vector<std::string> get() { return {"once", "loop", "pingPong"}; }
};

class PathMover : public Component {
    KV_COMPONENT(PathMover)
  public:
    Ref<PathContainer> pathContainer;  // the route; empty: `waypoints` as set
    bool onStart = true;               // start the route on the first frame
    bool moveToPath = false;           // travel to the first waypoint; false: start on it
    bool orientToPath = true;          // face along each leg
    bool yawOnly = true;               // ... turning about the vertical axis only
    float turnRate = 0;                // how fast it turns to a new leg (1/s); 0: at once
    float speed = 5;                   // units a second, or seconds a leg (timeValue)
    TimeValue timeValue = TimeValue::speed;
    PathLoop loopType = PathLoop::once;
    std::vector<float> delays;  // seconds waited at each waypoint, by index; missing: 0
    Ref<Animation> anim;        // the clip player; empty: none
    ClipRef walkAnim, idleAnim;
    bool crossfade = false;  // fade between walk and idle (0.2 s) instead of cutting

    // Runtime.
    std::vector<Ref<GameObject>> waypoints;  // the route's waypoints (from pathContainer)
    int currentPoint = 0;                    // the last waypoint reached

    static constexpr float kFadeSeconds = 0.2f;

    static void describe(ClassBuilder<PathMover>& c);

    void start() override;
    void update() override;

    // Operations (also by name).
    void StartMove();           // from the first waypoint of the route
    void Stop();                // ends the route: no tween, no path; plays idle
    void Pause(float seconds);  // holds where it is; seconds > 0: resumes by itself then
    void Resume();
    // A new route, started at once (the mover's current place is where it sets out from
    // when moveToPath holds). Null: the route is cleared and the mover stops.
    void SetPath(PathContainer* path);

    // The idle hook; see the contract. Plays `idleAnim` (a cross-fade when `crossfade`).
    virtual void playIdle();
    void playWalk();

    bool moving() const { return running_ && !waiting_ && !paused_; }
    bool running() const { return running_; }  // on a route (moving, waiting or paused)
    bool waiting() const { return running_ && waiting_; }
    bool paused() const { return running_ && paused_; }
    // The running tween: a leg under way (also while paused). Its time scale multiplies
    // game time for this leg only.
    bool tweenRunning() const { return running_ && !waiting_; }
    float tweenTimeScale() const { return timeScale_; }
    void setTweenTimeScale(float s) {
        if (tweenRunning()) timeScale_ = s;
    }
    const std::vector<glm::vec3>& points() const { return points_; }
    int nextPoint() const { return to_; }  // the waypoint the leg goes to; -1: none

  protected:
    // Called first thing when a route starts, before anything moves.
    virtual void routeStarting() {}

  private:
    void takeRoute();
    void arrive(int index);
    void beginLeg(int index);
    int following(int index);  // the waypoint after `index`, -1 at the end of a once route
    void face(const glm::vec3& direction, float dt);

    std::vector<glm::vec3> points_;
    glm::vec3 from_{0}, toPos_{0};
    int to_ = -1;
    int dir_ = 1;  // +1 forwards, -1 backwards (ping-pong)
    double elapsed_ = 0, duration_ = 0, waitLeft_ = 0, pauseLeft_ = 0;
    double carry_ = 0;  // seconds past the last waypoint, for the next leg or wait
    float timeScale_ = 1;
    bool running_ = false, waiting_ = false, paused_ = false;
};

}  // namespace platform

/*
 * Adds game behaviour to the engine's path mover, picked by two route flags and by object name.
 * Each frame the base class moves the object first; the steps after it read the resulting
 * `currentPoint` and position to halt, turn, animate or spin parts. Two kinds of halt are used:
 * `Stop` at the third point, and `ChangeSpeed(0)` for the attack, which holds the tween in place.
 * `ChangeSpeed` depends on `originSpeed`, recorded by `routeStarting` when the route begins.
 */
#include "enemies/WaypointMover.h"

#include "enemies/EnemyKit.h"
#include "enemies/FiringScript.h"
#include "enemies/Tank.h"
#include "mission/GameController.h"
#include "platform/anim/Animation.h"
#include "platform/core/World.h"

namespace enemies {

using platform::GameObject;

void WaypointMover::describe(platform::ClassBuilder<WaypointMover>& c) {
    c.field("isStopAtThirdPoint", &WaypointMover::isStopAtThirdPoint)
        .field("isStopAtFifthPoint", &WaypointMover::isStopAtFifthPoint)
        .base<platform::PathMover>()
        .field("BloodScreenDog", &WaypointMover::BloodScreenDog)
        .field("enemyFlash", &WaypointMover::enemyFlash)
        .field("myFireScript", &WaypointMover::myFireScript)
        .field("FR", &WaypointMover::FR)
        .field("FL", &WaypointMover::FL)
        .field("RR", &WaypointMover::RR)
        .field("RL", &WaypointMover::RL)
        .field("target", &WaypointMover::target)
        .field("originSpeed", &WaypointMover::originSpeed)
        .op("ChangeSpeed", &WaypointMover::ChangeSpeed)
        .op("PlayIdle", &WaypointMover::PlayIdle);
}

void WaypointMover::start() {
    PathMover::start();  // takes the clip player, starts the route (recording originSpeed)
    myFireScript = getComponent<FiringScript>();
}

void WaypointMover::ChangeSpeed(float value) {
    speed = value;
    // With no tween running the value is only stored; the next route start records it as
    // `originSpeed`.
    if (!tweenRunning()) return;
    // Handled apart from the ratios below, because time mode divides by `value`.
    if (value == 0) {
        setTweenTimeScale(0);
        return;
    }
    if (timeValue == platform::TimeValue::speed) {
        // In speed mode a larger value is faster: from 10 to 5 gives a scale of 0.5, half the
        // pace.
        if (originSpeed != 0) setTweenTimeScale(value / originSpeed);
    } else {
        // In time mode a larger value is slower, so the ratio is turned over: from 10 to 5 gives
        // 2, twice the pace.
        setTweenTimeScale(originSpeed / value);
    }
}

// Overrides the base version, so `PlayIdle` and any call made through the base class both light
// the flash.
void WaypointMover::playIdle() {
    PathMover::playIdle();
    if (auto* flash = enemyFlash.get()) flash->setActive(true);
}

void WaypointMover::turnToPlayer(GameObject& player, float factor) {
    platform::Transform& t = transform();
    glm::quat look;
    // With no usable direction the present rotation is kept.
    if (!lookRotation(player.transform().position() - t.position(), look)) return;
    setYawOnly(t, glm::slerp(t.rotation(), look, factor));
}

// Runs every frame while the tank stands at its point, so the turret is often on already. A tank
// without one is passed over.
void WaypointMover::enableTurret() {
    // The turret sits on the tank or one of its parts.
    if (auto* turret = gameObject().getComponentInChildren<TankTurretRotator>(true))
        turret->setEnabled(true);
}

void WaypointMover::update() {
    // Must come first: the index and distance tests below rely on this frame's move.
    PathMover::update();  // the tween
    const float dt = static_cast<float>(world().time().deltaTime);
    const std::string& name = gameObject().name();

    // 1. The player, every frame.
    GameObject* player = findPlayer(world(), player_);
    // Publishes the result even when it is null, so `target` does not keep a player who is no
    // longer found.
    target = player;

    // 2. Third-point routes.
    if (isStopAtThirdPoint) {
        if (currentPoint == kThirdPoint) {
            Stop();  // again every frame while the index stays there
            if (name == "ClimbingSlodier") {
                if (player) turnToPlayer(*player, dt * 3);
            } else if (name == "MovingTank") {
                enableTurret();
            }
        }
        // Covers indices 0 to 2, so the parts stop turning once the index reaches 3.
        if (currentPoint <= 2) {
            if (name == "military_jeep_yellow") {
                for (auto* w : {&FR, &FL, &RR, &RL})
                    if (auto* o = w->get()) o->transform().rotate({kWheelTurn, 0, 0});
            } else if (name == "Commanche") {
                if (auto* rotor = FR.get()) rotor->transform().rotate({0, kRotorTurn, 0});
            }
        }
        // Exactly 2, not up to 2: the clip is requested on each frame of that stretch only.
        if (currentPoint == 2 && name == "SoldierBaseReleaseA1")
            if (auto* a = anim.get()) a->play("mp40WalkWithGun");
    }

    // 3. Fifth-point routes: halt past waypoint 4 and attack.
    // The route's own copy of the waypoints: a mark removed since the start still counts.
    if (isStopAtFifthPoint && currentPoint == kFifthPoint &&
        kFifthPoint < static_cast<int>(points().size())) {
        // A straight line from the waypoint, not the length of path covered: at 7 units the mover
        // goes on, at 8 it halts.
        if (glm::distance(points()[kFifthPoint], transform().position()) > kHaltPast) {
            // Holds the tween without ending it, so index and position stay put and this block
            // runs again next frame.
            ChangeSpeed(0);
            if (mission::GameController::isGameOver) {
                // Does not leave the method: the turn and the overlay below still happen in this
                // last frame.
                setEnabled(false);
            } else if (auto* a = anim.get()) {
                a->play("Attack");
            }
            // Tested before the flag is raised, so the attack is logged once although the block
            // repeats.
            if (!attacking_) world().log().info(gameObject().name() + " attacks");
            attacking_ = true;
            // Twice the rate of the climbing soldier's turn: a tenth of the remaining angle in a
            // frame of 1/60 s, against a twentieth.
            if (player) turnToPlayer(*player, dt * 6);
            if (auto* overlay = BloodScreenDog.get()) overlay->setActive(true);
        }
    }

    // 4. Any mover with four wheels spins them, also while it stands.
    if (FR && FL && RR && RL)
        for (auto* w : {&FR, &FL, &RR, &RL}) w->get()->transform().rotate({kWheelTurn, 0, 0});
}

}  // namespace enemies

// The game's route mover: ChangeSpeed in both modes (with 0 and with no start speed), the
// third-point and fifth-point routes, wheel and rotor turns, the idle flash, and a dying
// crew member stopping its vehicle.
#include <gtest/gtest.h>

#include <cmath>

#include "combat/ChildEnemyDeathCode.h"
#include "enemies/Tank.h"
#include "enemies/WaypointMover.h"
#include "mission/GameController.h"
#include "platform/anim/Animation.h"
#include "platform/anim/AnimationSystem.h"
#include "platform/anim/ClipLibrary.h"
#include "platform/core/World.h"
#include "platform/path/PathContainer.h"

namespace enemies::test {
namespace {

using platform::GameObject;
using platform::PathLoop;
using platform::TimeValue;

// The step each world.frame() call advances by. Positions in these tests follow from time alone:
// at the fixture's usual speed of 10 a mover covers one 10-unit leg a second, so after 2.9 s it is
// near z = -29 with currentPoint still 2, and it reaches waypoint 3 at 3 s. A change of the frame
// rate must also be made in seconds(), which counts 60 frames to a second.
constexpr double kFrame = 1.0 / 60;

// Builds a one-second looping clip. Its track path "Body" has to match the child object that
// mover() creates, or the track has nothing to move.
platform::AnimationClip loopClip(const char* name) {
    platform::AnimationClip c;
    c.name = name;
    c.length = 1;
    c.wrapMode = platform::WrapMode::Loop;
    platform::TransformTrack t;
    t.path = "Body";
    t.position = {{0, {0, 0, 0}}, {1, {0, 0.1f, 0}}};
    c.tracks.push_back(t);
    return c;
}

// Fixture that holds a world with its animation system, a clip library and a player. log and world
// come before the members built from them, since C++ constructs members in declaration order.
struct MoverWorld : ::testing::Test {
    platform::Log log;
    std::shared_ptr<platform::CaptureSink> sink = std::make_shared<platform::CaptureSink>();
    platform::World world{log};
    platform::ClipLibrary clips;
    platform::AnimationSystem animation{world};
    GameObject& player = world.createObject("Player");

    MoverWorld() {
        log.addSink(sink);
        // The mission flags are reached through the class, not through this world, so they outlive
        // a test. They are reset here and again in the destructor, so that a test which calls
        // setGameOver() cannot affect the next one.
        mission::GameController::resetMissionFlags();
        world.setService(&clips);
        // mover() lists only idle and walk on its Animation. Attack and mp40WalkWithGun are known
        // from this library alone, so a test that expects them to play needs them here.
        for (const char* n : {"idle", "walk", "Attack", "mp40WalkWithGun"}) clips.add(loopClip(n));
        player.transform().setPosition({40, 0, 0});
    }
    ~MoverWorld() override { mission::GameController::resetMissionFlags(); }

    // A route of waypoints 10 units apart along -z, and a mover named `name` on it.
    WaypointMover& mover(const std::string& name, int points = 6, float speed = 10) {
        auto& route = world.createObject(name + "Route");
        // Point i lies at z = -10 * i, so the default six points end at z = -50.
        for (int i = 0; i < points; ++i)
            world.createObject("P" + std::to_string(i), &route)
                .transform()
                .setPosition({0, 0, -10.0f * i});
        auto& o = world.createObject(name);
        world.createObject("Body", &o);
        auto& anim = o.addComponent<platform::Animation>();
        anim.clips = {{"idle"}, {"walk"}};
        // With automatic play off, a clip that a test finds playing was started by the mover.
        anim.playAutomatically = false;
        auto& m = o.addComponent<WaypointMover>();
        m.pathContainer = &route.addComponent<platform::PathContainer>();
        m.speed = speed;
        m.walkAnim = {"walk"};
        m.idleAnim = {"idle"};
        return m;
    }
    void frames(int n) {
        for (int i = 0; i < n; ++i) world.frame(kFrame);
    }
    // Adding 0.5 before the cut rounds to the nearest frame: 2.9 s gives 174.5, hence 174 frames.
    void seconds(double s) { frames(static_cast<int>(s * 60 + 0.5)); }
    static float xTurn(GameObject& o) {  // degrees about the local x axis, in (-180, 180]
        // For a turn about x alone, q.x is the sine and q.w the cosine of half the angle, so atan2
        // gives the half and doubling it the whole: a 50 degree turn gives 25, then 50. With a
        // turn about another axis mixed in, the result would not be this angle.
        const glm::quat q = o.transform().localRotation();
        return glm::degrees(2.0f * std::atan2(q.x, q.w));
    }
};

// --- ChangeSpeed ------------------------------------------------------------------------

struct SpeedCase {
    const char* name;
    // The mode decides which way the ratio goes. In speed mode the scale is value / startSpeed, 5
    // / 10 = 0.5. In time mode it is startSpeed / value, 2 / 4 = 0.5, because a leg that takes
    // twice as long runs at half the pace.
    TimeValue mode;
    float startSpeed, value;
    float scale;  // the running tween's time scale afterwards
};

class ChangeSpeedTable : public MoverWorld, public ::testing::WithParamInterface<SpeedCase> {};

TEST_P(ChangeSpeedTable, SetsTheRunningTweensPace) {
    const SpeedCase& c = GetParam();
    auto& m = mover("Truck", 3, c.startSpeed);
    m.timeValue = c.mode;
    // The route has to be under way before ChangeSpeed, because the case is about rescaling a
    // tween that already runs.
    frames(2);
    ASSERT_TRUE(m.tweenRunning());
    // originSpeed keeps the speed the route began with and is the base of the ratio, while speed
    // takes the new value.
    EXPECT_EQ(m.originSpeed, c.startSpeed);
    m.ChangeSpeed(c.value);
    EXPECT_EQ(m.speed, c.value);
    EXPECT_TRUE(std::isfinite(m.tweenTimeScale()));
    EXPECT_FLOAT_EQ(m.tweenTimeScale(), c.scale);
    if (c.scale == 0) {  // held: it stays where it is
        const glm::vec3 at = m.transform().position();
        frames(30);
        EXPECT_EQ(m.transform().position(), at);
    }
}

INSTANTIATE_TEST_SUITE_P(
    Mover, ChangeSpeedTable,
    ::testing::Values(SpeedCase{"speedHalf", TimeValue::speed, 10, 5, 0.5f},
                      SpeedCase{"speedZero", TimeValue::speed, 10, 0, 0},
                      SpeedCase{"timeDouble", TimeValue::time, 2, 4, 0.5f},
                      // originSpeed ÷ 0 would be an infinite pace: 0 holds it instead.
                      SpeedCase{"timeZero", TimeValue::time, 2, 0, 0},
                      // A route started at speed 0: no ratio to keep; the pace stays.
                      SpeedCase{"noStartSpeed", TimeValue::speed, 0, 3, 1},
                      SpeedCase{"noStartSpeedZero", TimeValue::speed, 0, 0, 0}),
    [](const auto& info) { return std::string(info.param.name); });

TEST_F(MoverWorld, ChangeSpeedWithNoTweenOnlySetsTheSpeed) {
    auto& m = mover("Truck", 2);
    // Delays go by waypoint index, so this one holds the mover at point 0 for 5 s, with no tween
    // yet for ChangeSpeed to rescale.
    m.delays = {5};
    frames(2);
    ASSERT_TRUE(m.waiting());
    m.ChangeSpeed(0);
    EXPECT_EQ(m.speed, 0);
    // Six seconds outlast the 5 s wait by about one, in which the old speed of 10 would have taken
    // the mover to about z = -10.
    seconds(6);  // the next leg begins at no speed: it holds
    EXPECT_EQ(m.currentPoint, 0);
    EXPECT_NEAR(m.transform().position().z, 0, 1e-4f);
}

// --- Third point ----------------------------------------------------------------------

TEST_F(MoverWorld, ATankStopsForGoodAtTheThirdPointAndSwitchesItsTurretOnEveryFrame) {
    auto& m = mover("MovingTank");
    // The stop is at index 3, z = -30, counting the starting point as 0.
    m.isStopAtThirdPoint = true;
    auto& turret = world.createObject("Turret", &m.gameObject()).addComponent<TankTurretRotator>();
    turret.setEnabled(false);
    seconds(2.9);
    EXPECT_EQ(m.currentPoint, 2);
    EXPECT_FALSE(turret.enabled());
    seconds(0.2);
    EXPECT_EQ(m.currentPoint, 3);
    EXPECT_TRUE(turret.enabled());
    EXPECT_FALSE(m.running());
    EXPECT_NEAR(m.transform().position().z, -30, 0.2f);
    // Switching the turret off by hand tells a repeated enable from a single one made on arrival.
    turret.setEnabled(false);
    frames(1);
    EXPECT_TRUE(turret.enabled()) << "again on every later frame";
    // At speed 10, three more seconds would have taken it to the route's end at z = -50.
    seconds(3);
    EXPECT_NEAR(m.transform().position().z, -30, 0.2f) << "stopped for good";
}

// Stop() runs every frame at the third point, and plays idle each time: the idle clip must
// go on playing, not restart on its first frame.
TEST_F(MoverWorld, IdleReplayedEveryFrameKeepsPlaying) {
    // Both passes share one world, so each mover gets its own name, and with it its own route
    // object.
    for (bool crossfade : {false, true}) {
        auto& m = mover(crossfade ? "ClimbingSlodierB" : "ClimbingSlodierA");
        m.isStopAtThirdPoint = true;
        m.crossfade = crossfade;
        seconds(3.2);
        ASSERT_EQ(m.currentPoint, 3);
        auto* idle = m.anim->state("idle");
        ASSERT_NE(idle, nullptr);
        // If each replay restarted the clip, its time would stay near 0 and the difference below
        // would be near 0 instead of 0.5.
        const float t0 = idle->time();
        seconds(0.5);
        EXPECT_NEAR(idle->time() - t0, 0.5f, 0.05f) << crossfade;
        EXPECT_TRUE(m.anim->isPlaying("idle"));
        EXPECT_FALSE(m.anim->isPlaying("walk"));
    }
}

TEST_F(MoverWorld, TheClimberTurnsToFacePlayerKeepingOnlyHisYaw) {
    auto& m = mover("ClimbingSlodier");
    m.isStopAtThirdPoint = true;
    // From the halt at (0, 0, -30) the player is at an offset of (40, 20, 0). Yaw alone gives a
    // forward of (1, 0, 0); looking straight at him would give y = 20 / 44.7, about 0.45.
    player.transform().setPosition({40, 20, -30});  // high up to his right
    // He arrives after 3 s, which leaves about 3 s for the turn.
    seconds(6);
    const glm::vec3 f = m.transform().forward();
    EXPECT_NEAR(f.x, 1, 0.02f);
    EXPECT_NEAR(f.y, 0, 1e-4f);
}

struct SpinCase {
    const char* name;
    bool thirdPoint;
    float wheelsAtFirst;  // degrees a frame while the index is 2 or less
};

class WheelSpin : public MoverWorld, public ::testing::WithParamInterface<SpinCase> {};

TEST_P(WheelSpin, WheelsTurnFixedAnglesAFrame) {
    auto& m = mover(GetParam().name);
    m.isStopAtThirdPoint = GetParam().thirdPoint;
    GameObject* wheels[4];
    for (int i = 0; i < 4; ++i)
        wheels[i] = &world.createObject("W" + std::to_string(i), &m.gameObject());
    m.FR = wheels[0];
    m.FL = wheels[1];
    m.RR = wheels[2];
    m.RL = wheels[3];
    frames(1);
    // The first frame only supplies a starting angle; the check is on the difference one further
    // frame makes.
    const float a = xTurn(*wheels[2]);
    frames(1);
    // remainder() drops whole turns, so a reading that wraps still compares. With a step of 100,
    // readings of 100 and then -160 give -160 - 100 - 100 = -360, which leaves 0.
    EXPECT_NEAR(std::remainder(xTurn(*wheels[2]) - a - GetParam().wheelsAtFirst, 360.0f), 0, 0.01f);
    // Four seconds is beyond waypoint 3 but short of the open route's end at 5 s, so the last row
    // is still under way.
    seconds(4);  // past the third point (or still moving on an open route)
    const float b = xTurn(*wheels[2]);
    frames(1);
    EXPECT_NEAR(std::remainder(xTurn(*wheels[2]) - b - 50, 360.0f), 0, 0.01f) << "also standing";
}

// The rows differ from the first by one thing each, the name or the stop flag, and both lose the
// 100 degree step. So the faster turn needs the jeep's name and the third-point route together.
INSTANTIATE_TEST_SUITE_P(Mover, WheelSpin,
                         ::testing::Values(SpinCase{"military_jeep_yellow", true, 100},
                                           SpinCase{"Truck", true, 50},
                                           SpinCase{"military_jeep_yellow", false, 50}),
                         [](const auto& info) {
                             // The jeep is in two rows and gtest needs unique parameter names,
                             // hence the suffix.
                             return std::string(info.param.name) +
                                    (info.param.thirdPoint ? "_third" : "_open");
                         });

TEST_F(MoverWorld, TheHelicopterRotorTurnsUntilTheThirdPoint) {
    auto& m = mover("Commanche");
    m.isStopAtThirdPoint = true;
    auto& rotor = world.createObject("Rotor", &m.gameObject());
    m.FR = &rotor;
    frames(1);
    const glm::quat before = rotor.transform().localRotation();
    frames(1);
    // The inverse of the earlier rotation times the later one leaves just the turn made in that
    // frame, in the rotor's own axes.
    const glm::quat turn = glm::inverse(before) * rotor.transform().localRotation();
    EXPECT_NEAR(glm::degrees(glm::angle(turn)), 20, 0.01f);
    // abs() accepts a turn in either direction about the y axis.
    EXPECT_NEAR(std::abs(glm::axis(turn).y), 1, 1e-4f);
    seconds(4);
    const glm::quat stopped = rotor.transform().localRotation();
    // Unlike the wheels, which go on turning while the vehicle stands, the rotor must not move at
    // all after the stop.
    frames(1);
    EXPECT_NEAR(glm::angle(glm::inverse(stopped) * rotor.transform().localRotation()), 0, 1e-4f);
}

TEST_F(MoverWorld, TheSoldierLeavingTheBaseWalksWithHisGunFromWaypointTwo) {
    auto& m = mover("SoldierBaseReleaseA1");
    m.isStopAtThirdPoint = true;
    seconds(1.5);
    EXPECT_FALSE(m.anim->isPlaying("mp40WalkWithGun"));
    // This makes 2.1 s in total, just after waypoint 2 is reached at 2 s. The gun walk has to
    // replace the plain walk, not play beside it.
    seconds(0.6);
    EXPECT_EQ(m.currentPoint, 2);
    EXPECT_TRUE(m.anim->isPlaying("mp40WalkWithGun"));
    EXPECT_FALSE(m.anim->isPlaying("walk"));
}

// --- Fifth point --------------------------------------------------------------------------

TEST_F(MoverWorld, TheDogRunsPastWaypointFourAndAttacksBeyondSevenAndAHalf) {
    // Seven points put the end at z = -60, so neither waypoint 4 nor the halt beyond it is the end
    // of the route.
    auto& m = mover("Dog", 7);
    m.isStopAtFifthPoint = true;
    auto& overlay = world.createObject("BloodScreenDog");
    overlay.setActive(false);
    m.BloodScreenDog = &overlay;
    // The halt is at z = -40 - 7.5 = -47.5. With the player at the same z, facing him means a
    // forward of (1, 0, 0).
    player.transform().setPosition({40, 0, -47.5f});  // off to the right of where it halts
    // After 4.05 s the dog is at about z = -40.5, only half a unit beyond waypoint 4.
    seconds(4.05);
    ASSERT_EQ(m.currentPoint, 4);
    EXPECT_TRUE(m.tweenRunning());
    EXPECT_FALSE(overlay.activeSelf()) << "within 7.5 of waypoint 4 it keeps going";
    seconds(1);
    const float z = m.transform().position().z;
    EXPECT_NEAR(z, -47.5f, 0.2f);
    EXPECT_TRUE(overlay.activeSelf());
    EXPECT_TRUE(m.anim->isPlaying("Attack"));
    EXPECT_EQ(m.tweenTimeScale(), 0);
    const float t0 = m.anim->state("Attack")->time();
    seconds(1);
    EXPECT_NEAR(m.transform().position().z, z, 1e-4f);
    // The clip is one second long, so a difference of 1 also shows that the state's time runs on
    // past the clip's length and does not wrap.
    EXPECT_NEAR(m.anim->state("Attack")->time() - t0, 1, 0.05f) << "the attack plays on";
    EXPECT_NEAR(m.transform().forward().x, 1, 0.05f) << "facing the player";
}

TEST_F(MoverWorld, AHaltedDogStopsUpdatingOnceTheMissionIsLost) {
    auto& m = mover("Dog", 7);
    m.isStopAtFifthPoint = true;
    auto& overlay = world.createObject("BloodScreenDog");
    m.BloodScreenDog = &overlay;
    // The halt comes at about 4.75 s, so only some 0.35 s of turning has passed. The dog is still
    // swinging towards the player, which gives the last frame a turn to measure.
    seconds(5.1);
    ASSERT_EQ(m.currentPoint, 4);
    ASSERT_EQ(m.tweenTimeScale(), 0) << "halted";
    // The overlay is hidden again after the halt, so that finding it active later proves the final
    // update showed it.
    overlay.setActive(false);
    mission::GameController::setGameOver();
    const glm::quat before = m.transform().rotation();
    frames(1);
    EXPECT_FALSE(m.enabled());
    EXPECT_TRUE(overlay.activeSelf()) << "the overlay still shows on that last frame";
    EXPECT_GT(glm::angle(glm::inverse(before) * m.transform().rotation()), 1e-4f)
        << "and it still turned";
}

// --- Idle flash, crew deaths ------------------------------------------------------------

TEST_F(MoverWorld, IdleSwitchesTheMuzzleFlashOn) {
    auto& m = mover("Soldier", 3);
    auto& flash = world.createObject("Flash");
    flash.setActive(false);
    m.enemyFlash = &flash;
    // No wait at point 0 and one second at point 1. The mover is walking at 0.5 s and idling at
    // 1.1 s.
    m.delays = {0, 1};
    seconds(0.5);
    EXPECT_FALSE(flash.activeSelf());
    seconds(0.6);
    EXPECT_TRUE(m.waiting());
    EXPECT_TRUE(flash.activeSelf());
}

TEST_F(MoverWorld, ADyingCrewMemberStopsHisVehicleWithStopTank) {
    for (bool stopTank : {true, false}) {
        auto& m = mover(stopTank ? "TankA" : "TankB", 4);
        auto& crew = world.createObject("Gunner", &m.gameObject());
        auto& code = m.gameObject().addComponent<combat::ChildEnemyDeathCode>();
        // The component is added switched off so that the vehicle gets under way first; enabling
        // it later plays the part of the crew member's death.
        code.setEnabled(false);
        code.enemyToBeDestroyed = &crew;
        code.stopTank = stopTank;
        seconds(0.5);
        code.setEnabled(true);
        frames(1);
        // Read after the frame in which the death code ran, so movement before the stop does not
        // count.
        const float z = m.transform().position().z;
        seconds(1);
        if (stopTank) {
            EXPECT_EQ(m.speed, 0);
            EXPECT_EQ(m.tweenTimeScale(), 0);
            EXPECT_NEAR(m.transform().position().z, z, 1e-4f);
        } else {
            // Without stopTank the vehicle should cover about 10 units in that second; 5 leaves a
            // wide margin. Four points give it room up to z = -30.
            EXPECT_LT(m.transform().position().z, z - 5);
        }
    }
}

}  // namespace
}  // namespace enemies::test

// Vehicles, helicopters and tanks on the patrol ground: the patrol vehicle, the gunship's
// wake and fire window, boarding and the escape (with a killed boarder and a mission already
// won), the tank's one rocket and its hit on "Player" through the health handler, and the
// damage bodies' once-a-second rule.
#include "EnemyFixture.h"
#include "enemies/EnemyHeliAI.h"
#include "enemies/EscapeHelicopter.h"
#include "enemies/Tank.h"
#include "enemies/VehiclesAi.h"
#include "enemies/WaypointMover.h"
#include "platform/nav/NavMeshAgent.h"
#include "platform/path/PathContainer.h"
#include "platform/physics/Rigidbody.h"

namespace enemies::test {
namespace {

using mission::GameController;

// The mission flags are static and outlive each test's world. They are reset on both sides, so a
// mission won or lost in one test cannot leak into the next, nor into tests with another fixture.
struct VehiclesTest : EnemyFixture {
    VehiclesTest() { GameController::resetMissionFlags(); }
    ~VehiclesTest() override { GameController::resetMissionFlags(); }

    // Makes a path object whose children P0, P1 and so on follow the order of the given points.
    // The container component is added last, when its points are already in place.
    platform::PathContainer& route(const std::string& name, std::vector<glm::vec3> points) {
        auto& r = world.createObject(name);
        int i = 0;
        for (auto& p : points)
            world.createObject("P" + std::to_string(i++), &r).transform().setPosition(p);
        return r.addComponent<platform::PathContainer>();
    }
    size_t said(const std::string& line) const { return sink->count(line); }
};

// --- Patrol vehicle ---------------------------------------------------------------------

TEST_F(VehiclesTest, APatrolVehicleDrivesBetweenItsDestinationsAndWaitsAtEach) {
    auto a = marker("DestA", {-12, 0, -5}), b = marker("DestB", {12, 0, -5});
    auto& v = world.createObject("Truck");
    v.transform().setPosition({0, 0, -5});
    auto& agent = v.addComponent<platform::NavMeshAgent>();
    agent.speed = 1.5f;
    auto& ai = v.addComponent<VehiclesAi>();
    ai.AllDestinations = {a, b};
    ai.patrolPointLeastDelay = 1;
    ai.patrolPointMostDelay = 2;  // always a one-second wait
    // The legs are 24 m long: at 4 m/s that is about 6 s plus the one-second wait, so 40 s hold
    // the four arrivals asked for below. At the agent's own 1.5 m/s a leg would take 16 s and the
    // count would fall short, so this also shows that patrolspeed is applied.
    ai.patrolspeed = 4;
    // An arrival: the selection flag drops, the agent stops within reach of the destination.
    int arrivals = 0;
    // Holds the flag as it was one frame earlier, so an arrival is counted once, at the moment the
    // flag drops, however long it then stays down. Starting at false keeps the first frame from
    // counting.
    bool selecting = false;
    for (int i = 0; i < 40 * 60; ++i) {
        frames(1);
        if (selecting && !ai.getInDestSelection) {
            ++arrivals;
            EXPECT_TRUE(agent.isStopped());
            EXPECT_LE(distance(v, *ai.currentDest), ai.patrolPointDist);
        }
        selecting = ai.getInDestSelection;
    }
    EXPECT_GE(arrivals, 4) << "it keeps patrolling, a second at each stop";
    EXPECT_EQ(errorLines(), 0u);
}

struct StayCase {
    const char* name;
    bool isStatic;
    int destinations;  // 0: none; 1: one that is removed before the vehicle starts
};

class VehicleStays : public VehiclesTest, public ::testing::WithParamInterface<StayCase> {};

TEST_P(VehicleStays, WhereItIs) {
    const StayCase& c = GetParam();
    auto dest = marker("Dest", {10, 0, 0});
    // The truck is left at the origin, which is why the distance it has moved can be read as the
    // length of its position.
    auto& v = world.createObject("Truck");
    v.addComponent<platform::NavMeshAgent>();
    auto& ai = v.addComponent<VehiclesAi>();
    ai.isStaticEnemy = c.isStatic;
    // The static vehicle gets a destination although its case says 0: it must stay because it is
    // static, not because it has nowhere to go.
    if (c.destinations > 0 || c.isStatic) ai.AllDestinations = {dest};
    // Removed before the first frame, so the list is not empty but its one entry leads to an
    // object that is gone.
    if (c.destinations == 1) world.destroy(*dest);
    seconds(5);
    EXPECT_LT(glm::length(v.transform().position()), 0.1f);
    EXPECT_FALSE(ai.currentDest);
    EXPECT_EQ(errorLines(), 0u);
}

INSTANTIATE_TEST_SUITE_P(Vehicles, VehicleStays,
                         ::testing::Values(StayCase{"static", true, 0},
                                           StayCase{"noDestinations", false, 0},
                                           StayCase{"destinationRemoved", false, 1}),
                         [](const auto& info) { return std::string(info.param.name); });

// --- Gunship ---------------------------------------------------------------------------

struct Gunship : VehiclesTest {
    GameObject* heli = nullptr;
    WaypointMover* mover = nullptr;
    EnemyHeliAI* ai = nullptr;
    Ref<GameObject> fx[3], decreaser, gunSound;

    // A gunship that hovers 1.5 s over its first firing point, 20 m out from the player.
    void build(bool bothPaths = true) {
        // Both paths have the same points, so the times in the tests hold whichever path is taken.
        // The points are 10 m apart and the speed is 10 m/s: one second to the first firing point
        // at x = 0, 1.5 s of hovering there, then two seconds to the second one at x = 20, reached
        // about 4.5 s after the start.
        auto& a = route("PathA", {{-10, 12, 0}, {0, 12, 0}, {10, 12, 0}, {20, 12, 0}});
        auto& b = route("PathB", {{-10, 12, 0}, {0, 12, 0}, {10, 12, 0}, {20, 12, 0}});
        world.beginBatch();
        auto& h = world.createObject("Gunship");
        mover = &h.addComponent<WaypointMover>();
        // The mover starts switched off; the first shot is what has to set the gunship moving.
        mover->setEnabled(false);
        mover->speed = 10;
        mover->delays = {0, 1.5f, 0, 0};
        h.addComponent<platform::AudioSource>().playOnAwake = false;
        ai = &h.addComponent<EnemyHeliAI>();
        ai->pathcon1 = &a;
        ai->pathcon2 = bothPaths ? &b : &a;
        ai->target1 = marker("FirePoint1", {0, 12, 0});
        ai->target2 = marker("FirePoint2", {20, 12, 0});
        for (int i = 0; i < 3; ++i) {
            auto& f = world.createObject("Flash" + std::to_string(i), &h);
            f.setActive(false);
            fx[i] = &f;
        }
        ai->fireEffect1 = fx[0];
        ai->fireEffect2 = fx[1];
        ai->fireEffect3 = fx[2];
        auto& d = world.createObject("HealthDecreaser", &h);
        // Inactive at first. Its spawner does the harm to the player, so whether this object is
        // active tells if the guns hurt, and firing() reads just that.
        d.setActive(false);
        d.addComponent<PlayerHitSpawner>().hitBody = {"PlayerHitBody"};
        decreaser = &d;
        auto& s = world.createObject("GunSound", &h);
        s.addComponent<platform::AudioSource>().setEnabled(false);
        gunSound = &s;
        ai->healthDecreaser = decreaser;
        ai->fireSound = gunSound;
        world.endBatch();
        heli = &h;
    }
    bool firing() const { return decreaser->activeSelf(); }
    // The sound is judged by its audio source being enabled; the object that carries it is active
    // from the start.
    bool gunAudible() const { return gunSound->getComponent<platform::AudioSource>()->enabled(); }
};

TEST_F(Gunship, TakesOneOfItsTwoPathsAndWaitsForTheFirstShot) {
    build();
    frames(1);
    EXPECT_TRUE(mover->pathContainer == ai->pathcon1 || mover->pathContainer == ai->pathcon2);
    seconds(3);
    EXPECT_FALSE(mover->enabled());
    // No position was set in build(), so the gunship waits at the origin and not at the start of
    // its path.
    EXPECT_EQ(heli->transform().position(), glm::vec3(0));
    fireFirstShot();
    frames(2);
    EXPECT_TRUE(mover->enabled());
    EXPECT_TRUE(heli->getComponent<platform::AudioSource>()->enabled()) << "its engine, sound on";
    // Two frames are far too short to climb 12 m, so it must have been put straight onto the path.
    EXPECT_NEAR(heli->transform().position().y, 12, 1e-3f) << "on its path";
}

TEST_F(Gunship, FiresNearItsFiringPointsThroughTheOneHealthHandler) {
    build();
    fireFirstShot();
    frames(2);
    EXPECT_FALSE(firing());
    seconds(1.0);  // over the first firing point, where it hovers 1.5 s
    EXPECT_TRUE(firing());
    EXPECT_TRUE(fx[0]->activeSelf() && fx[1]->activeSelf() && fx[2]->activeSelf());
    EXPECT_TRUE(gunAudible());
    // About 3.5 s after the shot it is near x = 10, halfway between the two firing points and 10 m
    // from either, so the fire window must be closed.
    seconds(2.5);  // flying on: the guns stop hurting, the flashes stay as they are
    EXPECT_FALSE(firing());
    EXPECT_TRUE(fx[0]->activeSelf());
    // 1.7 s of fire: a hit at once and one more when the handler is idle again, each
    // through the handler and its one hit a second.
    EXPECT_NEAR(health(), 1.0f - 2 * handler->HealthSubtractFactor, 1e-4f);
    const float after = health();
    // This wait should not grow: from x = 10 the second firing point is only about a second away,
    // and a new fire window there could cost more health.
    seconds(1);
    EXPECT_FLOAT_EQ(health(), after);
    EXPECT_EQ(errorLines(), 0u);
}

TEST_F(Gunship, FallsSilentOnceTheMissionIsLost) {
    build();
    fireFirstShot();
    // 1.2 s falls inside the hover, which lasts from about 1.0 to 2.5 s, so the guns are on when
    // the mission is lost.
    seconds(1.2);
    ASSERT_TRUE(firing());
    ASSERT_TRUE(gunAudible());
    GameController::setGameOver();
    frames(1);
    EXPECT_FALSE(firing());
    EXPECT_FALSE(gunAudible());
}

TEST_F(Gunship, MissingFiringPointsAndEffectsAreSkipped) {
    build();
    // One object of each kind goes before the shot: a firing point, the middle flash and the
    // health decreaser. firing() would read the removed decreaser, so this test must not call it
    // and looks at the first flash instead.
    world.destroy(*ai->target1);
    world.destroy(*fx[1]);
    world.destroy(*decreaser);
    fireFirstShot();
    // The second firing point is reached after about 4.5 s, and the flashes stay on afterwards, so
    // 6 s are enough to see that it fired there.
    seconds(6);
    EXPECT_EQ(errorLines(), 0u);
    EXPECT_TRUE(fx[0]->activeSelf()) << "it still fired at the second point";
}

// --- Boarding and the escape -------------------------------------------------------------

struct Escape : VehiclesTest {
    GameObject *spot = nullptr, *soldierObj = nullptr, *heli = nullptr;
    StartHeli* rotor = nullptr;
    FlyHeliAtPath* fly = nullptr;
    // The underscore keeps this member from hiding the fixture's marker() function, which build()
    // calls.
    Ref<GameObject> topFan, backFan, info, marker_;

    // Sets the helicopter on its pad with the boarder 5 m and the boarding spot 2 m to its side.
    // Rotors and flight start switched off, since boarding has to turn them on; tests of the
    // flight alone switch fly on themselves. Without the marker the helicopter has nothing to see
    // on its way out.
    void build(bool withMarker = true) {
        world.beginBatch();
        auto& h = world.createObject("Escape");
        h.transform().setPosition({0, 0, -20});
        h.addComponent<platform::AudioSource>().playOnAwake = false;
        topFan = &world.createObject("Rotor", &h);
        backFan = &world.createObject("TailRotor", &h);
        rotor = &h.addComponent<StartHeli>();
        rotor->setEnabled(false);
        rotor->topFan = topFan;
        rotor->backFan = backFan;
        rotor->speedTopFan = 14;
        rotor->speedBackFan = 30;
        fly = &h.addComponent<FlyHeliAtPath>();
        fly->setEnabled(false);
        fly->heliMovmentSpeed = 20;
        // The first point is 10 m straight above the pad, the second 100 m away and a little
        // higher, so the climb and the flight out can be told apart by height and by z.
        fly->targetPoints = {marker("Climb", {0, 10, -20}), marker("Away", {0, 14, -120})};
        auto& i = world.createObject("BaseCommanderInfo");
        i.setActive(false);
        info = &i;
        fly->BaseCommanderInfo = info;
        auto& s = world.createObject("Boarder");
        s.transform().setPosition({5, 0, -20});
        soldierObj = &s;
        auto& b = world.createObject("BoardingSpot");
        b.transform().setPosition({2, 0, -20});
        auto& board = b.addComponent<SoldierReachHeli>();
        board.heliSoldier = soldierObj;
        board.Heli = &h;
        board.rotator = &h;
        spot = &b;
        heli = &h;
        world.endBatch();
        if (withMarker) {
            auto& m = block("Marker", "HelIForwardPoint", {0, 11, -50}, {8, 8, 1});
            marker_ = &m;
        }
    }
    // Moves him from 3 m to 0.3 m from the boarding spot, without a frame in between; the spot can
    // notice him only in the next one.
    void walkUp() { soldierObj->transform().setPosition({2.3f, 0, -20}); }
};

TEST_F(Escape, ABoardingSoldierStartsTheRotorsAndTwoSecondsLaterTheFlight) {
    build();
    seconds(1);
    EXPECT_FALSE(rotor->enabled());
    walkUp();
    frames(1);
    EXPECT_FALSE(soldierObj->activeSelf()) << "he is aboard";
    EXPECT_TRUE(rotor->enabled());
    EXPECT_TRUE(heli->getComponent<platform::AudioSource>()->enabled()) << "engine on, sound on";
    // 1.9 s and then 0.2 s more put the two-second delay between two checks, so a start that is
    // too early fails as well as one that is too late.
    seconds(1.9);
    EXPECT_FALSE(fly->enabled());
    seconds(0.2);
    EXPECT_TRUE(fly->enabled());
    // The rotors turn by fixed angles a frame about their own axes.
    const glm::quat top = topFan->transform().localRotation();
    frames(1);
    // The inverse of the old rotation times the new one leaves just the turn of this one frame, in
    // the rotor's own axes. Its angle must equal speedTopFan, and the sign of the axis is ignored
    // because either direction will do.
    const glm::quat turn = glm::inverse(top) * topFan->transform().localRotation();
    EXPECT_NEAR(glm::degrees(glm::angle(turn)), 14, 0.01f);
    EXPECT_NEAR(std::abs(glm::axis(turn).y), 1, 1e-4f);
}

TEST_F(Escape, AKilledBoarderNeverStartsIt) {
    for (bool destroyedBefore : {true, false}) {
        build();
        frames(1);
        walkUp();
        // Killed on the doorstep: gone already, or his destroy asked for in this very frame.
        world.destroy(*soldierObj);
        // With true a frame completes the destroy before the three seconds begin; with false the
        // request is still pending when the boarding spot gets its next update.
        if (destroyedBefore) frames(1);
        // Longer than the two-second delay before the flight, so a start already under way would
        // show.
        seconds(3);
        EXPECT_FALSE(rotor->enabled());
        EXPECT_FALSE(fly->enabled());
        EXPECT_EQ(errorLines(), 0u);
        // The second round builds objects with the same names, and find() goes by name, so the
        // first set has to be gone; the frame at the end completes the destroys.
        world.destroy(*heli);
        world.destroy(*spot);
        world.destroy(*world.find("Climb"));
        world.destroy(*world.find("Away"));
        world.destroy(*info);
        if (marker_) world.destroy(*marker_);
        frames(1);
    }
}

// Brought down on the pad before he got there: he does not vanish into the wreck, he stays
// on the map to be fought (and counted).
TEST_F(Escape, NobodyBoardsAHelicopterThatIsGone) {
    build();
    frames(1);
    world.destroy(*heli);
    frames(1);
    // He comes within boarding reach only after the helicopter is gone. The heli pointer must not
    // be used from here on.
    walkUp();
    seconds(3);
    EXPECT_TRUE(soldierObj->activeSelf());
    EXPECT_EQ(errorLines(), 0u);
}

TEST_F(Escape, ClimbsTurnsAndFliesOffOnlyOnceItSeesItsMarkerThenTheMissionIsLost) {
    // The round without the marker has to come first: the other one ends with the mission lost,
    // and the flags are not reset between rounds, so its check that the game is not over would
    // fail.
    for (bool withMarker : {false, true}) {
        build(withMarker);
        fly->setEnabled(true);
        seconds(2.5);
        EXPECT_NEAR(heli->transform().position().y, 5, 0.1f) << "climbing at 2 m/s";
        // At 2 m/s the 10 m climb takes 5 s. By now 5.5 s have passed, so the second point, index
        // 1, is the current one.
        seconds(3);
        EXPECT_EQ(fly->currentPoint, 1);
        seconds(8);
        if (!withMarker) {
            EXPECT_FALSE(fly->moveTrue);
            EXPECT_NEAR(heli->transform().position().z, -20, 0.01f) << "it only turns";
            EXPECT_FALSE(GameController::isGameOver);
            EXPECT_FALSE(info->activeSelf());
            world.destroy(*heli);
            world.destroy(*spot);
            world.destroy(*soldierObj);
            world.destroy(*world.find("Climb"));
            world.destroy(*world.find("Away"));
            world.destroy(*info);
            frames(1);
            continue;
        }
        EXPECT_TRUE(fly->moveTrue);
        EXPECT_TRUE(info->activeSelf());
        EXPECT_GE(said("HelIForwardPoint"), 1u) << "it logs what its ray meets";
        seconds(3);
        EXPECT_TRUE(GameController::isGameOver);
        EXPECT_TRUE(GameController::isMissionFailedUnKilled);
        EXPECT_EQ(fly->currentPoint, 1) << "never past the last point";
    }
}

TEST_F(Escape, ALateEscapeDoesNotTurnAWonMissionIntoALoss) {
    build();
    fly->setEnabled(true);
    seconds(1);
    // The win comes one second into the climb, long before the escape point can be reached, so the
    // arrival meets a mission that is already decided.
    GameController::setMissionComplete();
    // The smallest distance is taken over all frames of the 20 s, as the last position alone would
    // not tell whether the point was reached. Without that proof the flag checks below would pass
    // for a helicopter that never arrived.
    float closest = 1e9f;
    for (int f = 0; f < 20 * 60; ++f) {
        frames(1);
        closest = std::min(closest, glm::distance(heli->transform().position(), {0, 14, -120}));
    }
    EXPECT_LE(closest, FlyHeliAtPath::kReach) << "it did reach its escape point";
    EXPECT_TRUE(GameController::isMissionComplete);
    EXPECT_FALSE(GameController::isGameOver);
    EXPECT_FALSE(GameController::isMissionFailedUnKilled);
}

// --- Tank and rocket ---------------------------------------------------------------------

struct TankTest : VehiclesTest {
    TankTurretRotator* turret = nullptr;
    Ref<GameObject> turretObj, pointer;

    // Builds a tank 30 m to the south with a pointer, a turret and a muzzle on the turret. The
    // turret script starts switched off, so a test chooses the moment from which its three seconds
    // run.
    void build(const glm::vec3& at = {0, 0, -30}) {
        world.beginBatch();
        auto& t = world.createObject("MovingTank");
        t.transform().setPosition(at);
        pointer = &world.createObject("Pointer", &t);
        pointer->transform().setLocalPosition({0, 2, 0});
        auto& tu = world.createObject("Turret", &t);
        tu.transform().setLocalPosition({0, 1.6f, 0});
        turretObj = &tu;
        auto& muzzle = world.createObject("Muzzle", &tu);
        muzzle.transform().setLocalPosition({0, 0.4f, -4});
        turret = &tu.addComponent<TankTurretRotator>();
        turret->setEnabled(false);
        turret->myTurret = turretObj;
        turret->tempPointer = pointer;
        turret->rocketPrefab = {"TankRocket"};
        turret->rocketInsPoint = &muzzle;
        world.endBatch();
    }
    // Counts root objects only, and leaves out those whose destroy has been asked for but not yet
    // carried out, so a rocket that has just hit is no longer counted.
    size_t count(const std::string& name) const {
        size_t n = 0;
        for (auto* r : world.roots())
            if (r->name() == name && !r->destroyRequested()) ++n;
        return n;
    }
};

TEST_F(TankTest, ATurretTracksThePlayerAndFiresOneRocketThreeSecondsAfterItIsOn) {
    build();
    // Longer than the three-second delay, so a countdown that ran while the script is off would
    // have fired by now.
    seconds(5);
    EXPECT_EQ(count("TankRocket(Clone)"), 0u) << "off: no aim, no rocket";
    turret->setEnabled(true);
    seconds(2.9);
    EXPECT_EQ(count("TankRocket(Clone)"), 0u);
    // The turret has swung round to the player (who stands to the north, +z).
    const glm::vec3 f = turretObj->transform().forward();
    // A z part above 0.9 means a heading within about 26 degrees of north.
    EXPECT_GT(f.z, 0.9f);
    // This brings the time to 3.1 s, just past the delay, after the check at 2.9 s found no
    // rocket.
    seconds(0.2);
    EXPECT_EQ(count("TankRocket(Clone)"), 1u);
    EXPECT_TRUE(turret->oneRocketFire);
    // Twice the rocket's five seconds of life, so it is gone whether it hit or not.
    seconds(10);
    EXPECT_EQ(count("TankRocket(Clone)"), 0u) << "it hit or lived its five seconds";
    EXPECT_EQ(sink->count("scheduled"), 0u);
    seconds(10);
    EXPECT_EQ(count("TankRocket(Clone)"), 0u) << "never a second rocket";
    EXPECT_FALSE(world.find("TankRocket(Clone)"));
}

TEST_F(TankTest, ItsRocketHitsThePlayerThroughTheHealthHandler) {
    build();
    turret->setEnabled(true);
    seconds(3.1);
    ASSERT_EQ(count("TankRocket(Clone)"), 1u);
    seconds(3);
    EXPECT_GE(said("i have hit player"), 1u);
    EXPECT_TRUE(said("Player") >= 1u || said("Stand") >= 1u) << "it names what it met";
    EXPECT_NEAR(health(), 1.0f - handler->HealthSubtractFactor, 1e-4f) << "one hit";
    // The handler takes one hit a second, so a second hit close behind the first could go unseen;
    // after three more seconds another contact would have cost health.
    seconds(3);
    EXPECT_NEAR(health(), 1.0f - handler->HealthSubtractFactor, 1e-4f);
    EXPECT_EQ(count("TankRocket(Clone)"), 0u);
    EXPECT_EQ(errorLines(), 0u);
}

TEST_F(TankTest, WithThePlayerGoneTheTurretAndRocketCarryOnSafely) {
    build();
    turret->setEnabled(true);
    seconds(3.1);
    ASSERT_EQ(count("TankRocket(Clone)"), 1u);
    // The player is removed while the rocket is in the air, so both the turret and the rocket lose
    // their target in mid-action.
    world.destroy(*player);
    seconds(6);
    EXPECT_EQ(count("TankRocket(Clone)"), 0u) << "gone after its five seconds";
    EXPECT_EQ(errorLines(), 0u);
}

// --- Damage bodies ------------------------------------------------------------------------

TEST_F(VehiclesTest, DamageBodiesHurtOnlyOnceASecondAndOnlyWithinReach) {
    // A spawner with reach 0 has no distance limit: the first and third cases stand at the same
    // place, and with reach 4 the hits fall from 3 to 0. The second case is 3 m from the player,
    // inside its reach of 4.
    struct Case {
        glm::vec3 at;
        float reach;
        int hits;  // over 2.7 s with a body every 0.25 s
    };
    for (Case c : {Case{{0, 2, -10}, 0, 3}, Case{kPlayerAt + glm::vec3(0, 0, -3), 4, 3},
                   Case{{0, 2, -10}, 4, 0}}) {
        // Fills the health bar again, so each case's loss is measured from 1.
        game::setBarScale(healthBar, 1);
        auto& o = world.createObject("Burst");
        // Kept inactive until interval and reach are set, so no body is made with the default
        // values.
        o.setActive(false);
        o.transform().setPosition(c.at);
        auto& s = o.addComponent<PlayerHitSpawner>();
        s.hitBody = {"PlayerHitBody"};
        s.interval = 0.25f;
        s.reach = c.reach;
        o.setActive(true);
        // About ten bodies appear in this time, but at one hit a second only three count, at
        // roughly 0, 1 and 2 s.
        seconds(2.7);
        o.setActive(false);
        // Longer than the handler's one second, so the last hit is over and the next case meets an
        // idle handler.
        seconds(1.2);
        EXPECT_NEAR(health(), 1.0f - c.hits * handler->HealthSubtractFactor, 1e-4f) << c.reach;
        world.destroy(o);
        frames(1);
    }
    EXPECT_EQ(errorLines(), 0u);
}

}  // namespace
}  // namespace enemies::test

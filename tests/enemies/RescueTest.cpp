// The prisoner in his cell, the watchful soldier who raises the alarm when the player waits
// too long, and the goal a watched mover must not reach.
#include "EnemyFixture.h"

#include <set>

#include "combat/HitDispatch.h"
#include "scripting/LevelTriggers.h"

namespace enemies::test {
namespace {

using mission::GameController;

// A cell with three inside points, a door, a lock, a prisoner, a point outside and one enemy. The
// mission flags and lockBroken are static, so they are set before each test and cleared after it.
struct RescueTest : EnemyFixture {
    std::vector<Ref<GameObject>> inside;
    Ref<GameObject> prisoner, door, lock, outside, enemy;

    RescueTest() {
        GameController::resetMissionFlags();
        PrisonerAI::lockBroken = true;  // what a rescue in an earlier mission leaves
    }
    // Static state outlives the fixture, so it is cleared here or the next test in the same
    // process would start with it.
    ~RescueTest() override {
        GameController::resetMissionFlags();
        PrisonerAI::lockBroken = false;
    }

    // Call it once, before the first frame. The batch closes only after the prisoner's script has
    // all its references, and the Ref members are filled for the tests to use.
    void buildCell() {
        for (int i = 0; i < 3; ++i)
            inside.push_back(marker("Inside" + std::to_string(i), {-4.0f + 4.0f * i, 0, -16}));
        outside = marker("Rescue", {0, 0, 0});
        enemy = marker("Guard", {20, 0, 20});
        // A bare marker with no behaviour: the tag is what makes it stand for a living enemy, and
        // destroying it later stands for the last enemy's death.
        enemy->setTag("EnemyRoot");
        world.beginBatch();
        auto& d = world.createObject("CellDoor");
        d.transform().setPosition({2, 0, -12});
        d.addComponent<platform::Animation>().playAutomatically = false;
        door = Ref<GameObject>(&d);
        auto& l = world.createObject("Lock");
        l.setTag("Lock");
        // The lock starts switched off, and the prisoner's script is expected to switch it on once
        // no enemy is left.
        l.setActive(false);
        lock = Ref<GameObject>(&l);
        auto& p = world.createObject("Prisoner");
        // The same spot as the first inside point, (-4, 0, -16), so he has no way to go before the
        // fight begins.
        p.transform().setPosition({-4, 0, -16});
        auto& agent = p.addComponent<platform::NavMeshAgent>();
        agent.speed = 3;
        agent.acceleration = 20;
        agent.stoppingDistance = 0;
        agent.radius = 0.3f;
        auto& anim = p.addComponent<platform::Animation>();
        anim.clips = {{"maleWalk"}, {"runInside"}, {"afraidIdle"}};
        auto& ai = p.addComponent<PrisonerAI>();
        ai.patrolPointsInsidePrison = inside;
        ai.runInside = {"runInside"};
        ai.afraidAnims = {{"afraidIdle"}};
        ai.AfterMissionCompletePoint = outside;
        ai.door = door;
        ai.lockGO = lock;
        prisoner = Ref<GameObject>(&p);
        world.endBatch();
    }
    // Dereferences without a check, so buildCell must have run and the prisoner must still exist.
    PrisonerAI& prisonerAI() { return *prisoner->getComponent<PrisonerAI>(); }
};

TEST_F(RescueTest, WaitsThenPanicsEveryFiveSecondsThenWalksOutOfTheOpenedCell) {
    buildCell();
    frames(1);
    EXPECT_FALSE(PrisonerAI::lockBroken) << "every mission starts with the lock whole";
    seconds(4);
    EXPECT_LE(distance(*prisoner, *inside[0]), 0.5f);
    EXPECT_TRUE(anim(*prisoner).isPlaying("afraidIdle"));

    // The fight is on: a new inside point every 5 s.
    fireFirstShot();
    std::vector<double> picks;
    std::set<int> points;
    // Last frame's value of the flag. A fall from true to false marks a pick, so each choice is
    // recorded once however long the flag stays down.
    bool allowed = prisonerAI().selectNextPt;
    for (int i = 0; i < 60 * 31; ++i) {
        frames(1);
        if (!prisonerAI().selectNextPt && allowed) {
            picks.push_back(world.time().time);
            points.insert(prisonerAI().currentDest);
        }
        allowed = prisonerAI().selectNextPt;
    }
    // The 31 s hold six full intervals of 5 s, so at least six picks must show. The spacing may be
    // out by two and a half frames, about 0.04 s.
    ASSERT_GE(picks.size(), 6u);
    for (size_t i = 1; i < picks.size(); ++i) EXPECT_NEAR(picks[i] - picks[i - 1], 5, 2.5 / 60);
    EXPECT_GE(points.size(), 2u);
    EXPECT_FALSE(lock->activeSelf()) << "the lock cannot be hit while an enemy lives";

    // The last enemy goes: the lock comes on, he waits frightened.
    world.destroy(*enemy);
    // The first frame removes the enemy at its end; the second gives the script a chance to find
    // that none is left.
    frames(2);
    EXPECT_TRUE(lock->activeSelf());
    EXPECT_TRUE(anim(*prisoner).isPlaying("afraidIdle"));

    // The lock is shot: it goes 0.01 s later, the door swings open, he walks out.
    combat::reportLockBroken();
    world.destroy(*lock, 0.01);
    // Three frames are 0.05 s, longer than the 0.01 s delay, so the lock has gone and the prisoner
    // has had time to react.
    frames(3);
    EXPECT_FALSE(lock) << "the lock is gone, and nothing uses it";
    EXPECT_TRUE(anim(*prisoner).isPlaying("maleWalk"));
    // He walks out slower than the speed of 3 that buildCell gave his agent, so the script must
    // have set this one.
    EXPECT_FLOAT_EQ(prisoner->getComponent<platform::NavMeshAgent>()->speed, 1.8f);
    EXPECT_TRUE(until([&] { return distance(*prisoner, *outside) <= 0.5f; }, 30));
    frames(2);
    EXPECT_TRUE(anim(*prisoner).isPlaying("afraidIdle")) << "rescued, he stands frightened";
    seconds(5);
    EXPECT_TRUE(anim(*door).isPlaying("DoorOpening")) << "the door holds its open pose";
    const float yaw = glm::degrees(glm::eulerAngles(door->transform().rotation()).y);
    // The sign is dropped: the door may swing either way, as long as it has turned by more than 60
    // degrees.
    EXPECT_GT(std::abs(yaw), 60.0f);
    EXPECT_EQ(errorLines(), 0u) << sink->errors().front();
}

// --- The watchful soldier -------------------------------------------------------------------

struct SentryTest : RescueTest {
    Ref<GameObject> lookout, sentry, impFunctions;

    // As a mission scene builds him: inactive, switched on with the player's ImpFunctions,
    // which the intro turns on when the mission starts.
    void buildSentry(const glm::vec3& at, const glm::vec3& lookoutAt) {
        lookout = marker("SeePlayerPoint", lookoutAt);
        world.beginBatch();
        GameObject* s = platform::instantiate(world, "SoldierRifleman", at, glm::quat(1, 0, 0, 0));
        // His patrol behaviour waits switched off while the watch script runs. The tests take its
        // being enabled as the sign that he has been alerted.
        s->getComponent<EnemypetrolAI>()->setEnabled(false);
        s->getComponent<EnemypetrolAI>()->isStaticEnemy = true;
        auto& w = s->addComponent<SpecificGameOverCondition>();
        w.casualWalk = {"mp40WalkWithGun"};
        w.lookAround = {"lookAround"};
        w.warning = {"idle"};
        s->setActive(false);
        sentry = Ref<GameObject>(s);
        auto& imp = world.createObject("ImpFunctions");
        // Switching this object on is what wakes the sentry, so a test starts his mission with
        // impFunctions->setActive(true).
        imp.addComponent<scripting::OnEnableEventExecutor>().target = sentry;
        imp.setActive(false);
        impFunctions = Ref<GameObject>(&imp);
        world.endBatch();
    }
};

TEST_F(SentryTest, RaisesTheAlarmThirtyFiveSecondsWalkLookAroundAndWarningIntoTheMission) {
    const glm::vec3 at{-10, 0, 0}, spot{6, 0, 0};  // 16 m at 2 m/s: 8 s of walking
    buildSentry(at, spot);
    // Longer than his 35 s wait plus 8 s of walking. Had the clock run during the intro, he would
    // already be at the lookout, and the check that he keeps his place would fail.
    seconds(50);  // a long intro: his clock must not run during it
    EXPECT_FALSE(mission::FPSInputController::firstFire);
    impFunctions->setActive(true);  // the mission starts
    const double start = world.time().time;
    double arrived = -1, alarm = -1;
    // The alarm is due about 35 + 8 + 7 + 2 = 52 s after the start. The limit of 70 s ends the
    // loop if it does not come.
    for (int i = 0; i < 60 * 70 && alarm < 0; ++i) {
        frames(1);
        if (arrived < 0 && distance(*sentry, *lookout) <= 0.2f) arrived = world.time().time;
        if (mission::FPSInputController::firstFire) alarm = world.time().time;
        if (world.time().time - start < 35) {
            EXPECT_LT(glm::distance(sentry->transform().position(), at), 0.05f);
        }
    }
    ASSERT_GT(arrived, 0) << "he reaches the lookout";
    ASSERT_GT(alarm, 0) << "he raises the alarm";
    EXPECT_NEAR(arrived - start, 35 + 16.0 / 2, 1.0) << "35 s, then the walk at speed 2";
    // Measured from his arrival, so the looser tolerance on the walk does not carry over: three
    // frames are allowed here.
    EXPECT_NEAR(alarm - arrived, 7 + 2, 3.0 / 60) << "7 s looking round, 2 s warning";
    EXPECT_GT(sink->count("m here"), 0u);
    frames(2);
    EXPECT_TRUE(ai(*sentry).enabled()) << "his patrol behaviour takes over";
    EXPECT_EQ(sentry->getComponent<SpecificGameOverCondition>(), nullptr);
}

TEST_F(SentryTest, TheFirstShotSkipsStraightToTheAlertAndNoLookoutIsOneLine) {
    buildSentry({-10, 0, 0}, {6, 0, 0});
    world.destroy(*lookout);
    impFunctions->setActive(true);
    // Goes past the 35 s wait, so he has had about 5 s to miss his lookout. One error line shows
    // that it is not repeated each frame.
    seconds(40);
    EXPECT_EQ(errorLines(), 1u) << "no lookout: one line, and he stays";
    EXPECT_FALSE(ai(*sentry).enabled());
    fireFirstShot();
    frames(2);
    EXPECT_TRUE(ai(*sentry).enabled());
    EXPECT_EQ(sentry->getComponent<SpecificGameOverCondition>(), nullptr);
}

// --- The watched mover ----------------------------------------------------------------------

TEST_F(RescueTest, AWatchedMoverWithinThreeUnitsFailsTheMissionUnlessItIsWon) {
    struct Case {
        float distance;
        bool wonBefore;
        bool lost;
    };
    // The limit lies between 3.5 and 2.5 units, and a mover at 1 unit does no harm once the
    // mission is won. The goal stands at the origin, so the truck's x is the distance.
    for (const Case c :
         {Case{3.5f, false, false}, Case{2.5f, false, true}, Case{1.0f, true, false}}) {
        // The second case leaves isGameOver set, which would spoil the third without this reset.
        GameController::resetMissionFlags();
        GameController::isMissionComplete = c.wonBefore;
        auto truck = marker("Truck", {c.distance, 0, 0});
        world.beginBatch();
        auto& goal = world.createObject("Goal");
        goal.addComponent<WithoutFireGameOver>().mover = truck;
        world.endBatch();
        frames(2);
        EXPECT_EQ(GameController::isGameOver, c.lost) << c.distance << " won " << c.wonBefore;
        EXPECT_EQ(GameController::isMissionComplete, c.wonBefore);
        world.destroy(*truck);
        frames(2);  // a mover gone: nothing more happens
        // The goal goes as well, so the next case has a single goal with its own truck.
        world.destroy(goal);
        frames(1);
    }
    EXPECT_EQ(errorLines(), 0u) << sink->errors().front();
}

}  // namespace
}  // namespace enemies::test

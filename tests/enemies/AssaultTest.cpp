// Assault soldiers between their attack points, the switcher that turns a patrol soldier
// into one, and the attack dog that follows its handler until the alarm.
#include "EnemyFixture.h"

#include <set>

#include "platform/path/PathContainer.h"

namespace enemies::test {
namespace {

// Steps a simulated world in sixtieths of a second and checks assault soldiers, the behaviour
// switcher and the attack dog by what can be observed: flags, enabled components, playing clips,
// positions and captured log lines. A test first places markers, then builds its soldier or dog
// inside a batch, so that settings are in place before the components wake. It then runs frames
// and compares the state. The mission's first-shot flag serves as the alarm, and it is a static
// shared with the mission code, as is the game-over flag. The dog's tests build on the soldiers'
// fixture and add a route for it to take over.
struct AssaultTest : EnemyFixture {
    // A rifleman whose patrol behaviour is off and who runs `points` as an assault soldier.
    GameObject& assault(const glm::vec3& at, std::vector<Ref<GameObject>> points,
                        const std::function<void(MobileAttackEnemyAI&)>& setup = {}) {
        // Nothing wakes until endBatch, so the patrol behaviour is already off and the assault
        // fields are filled when his components first run.
        world.beginBatch();
        GameObject* s = platform::instantiate(world, "SoldierRifleman", at, glm::quat(1, 0, 0, 0));
        s->getComponent<EnemypetrolAI>()->setEnabled(false);
        // The same distance as patrolPointDist below, so the agent halts about where an arrival
        // counts.
        s->getComponent<platform::NavMeshAgent>()->stoppingDistance = 1;
        auto& a = s->addComponent<MobileAttackEnemyAI>();
        a.attackPoints = std::move(points);
        a.AttackAnimations = {{"StandingFireLoop"}};
        a.runAnim = {"Run"};
        a.patrolspeed = 4;
        a.patrolPointDist = 1;
        a.AttackPointLeastDelay = 3;
        a.AttackPointMostDelay = 4;
        a.fireSound = {"enemy_fire"};
        // Runs last, so a test can override any default above, even turn the patrol behaviour back
        // on.
        if (setup) setup(a);
        world.endBatch();
        return *s;
    }
    static MobileAttackEnemyAI& assaultAI(GameObject& s) {
        return *s.getComponent<MobileAttackEnemyAI>();
    }
    // The point he stands at (arrival handled), or empty while he runs.
    static std::string standingAt(GameObject& s) {
        // The selection flag is true while he is on his way and goes false once his arrival is
        // handled; linear and non-linear routes each keep their own flag. The distance test adds
        // 0.05 of slack, so with a patrolPointDist of 1 he counts as standing up to 1.05 from the
        // point.
        auto& a = assaultAI(s);
        const bool handled =
            a.isLinearPathFollow ? !a.getInDestSelectionSequential : !a.getInDestSelection;
        if (!a.currentDest || !handled) return {};
        return distance(s, *a.currentDest) <= a.patrolPointDist + 0.05f ? a.currentDest->name()
                                                                        : std::string();
    }
};

// Samples the soldier once per frame and builds three records: the order of his stays, the points
// he fired from, and the shots counted while standing or running.
TEST_F(AssaultTest, LinearPointsInOrderWaitingTwiceAtTheLastFiringOnlyWhileStanding) {
    std::vector<Ref<GameObject>> points{marker("A", {-12, 0, -10}), marker("B", {12, 0, -10}),
                                        marker("C", {12, 0, 10})};
    auto& s =
        assault({-12, 0, 5}, points, [](MobileAttackEnemyAI& a) { a.isLinearPathFollow = true; });
    std::vector<std::string> stays;  // one entry per stay, with its point
    size_t shotsStanding = 0, shotsRunning = 0;
    std::set<std::string> firedFrom;
    // At most 60 seconds of game time, ending early at the sixth stay.
    for (int frame = 0; frame < 60 * 60 && stays.size() < 6; ++frame) {
        // These three are read before the frame so they can be compared with the state after it. A
        // stay is recorded only when the flag was still set before the frame and he stands handled
        // after it; without that, each frame of a wait would add another entry.
        const size_t before = shots();
        const bool armed = assaultAI(s).getInDestSelectionSequential;
        const bool gunWasOn = gun(s).enabled();
        frames(1);
        const std::string at = standingAt(s);
        if (!at.empty() && armed) stays.push_back(at);  // arrival handled this frame
        if (!at.empty()) {
            EXPECT_TRUE(gun(s).enabled()) << "his gun is on at " << at;
            EXPECT_TRUE(anim(s).isPlaying("StandingFireLoop"));
            shotsStanding += shots() - before;
            if (shots() > before) firedFrom.insert(at);
        } else if (anim(s).isPlaying("Run")) {
            EXPECT_FALSE(gun(s).enabled()) << "his gun is off while he runs";
            // The frame he sets off his gun may still fire before he switches it off.
            if (!gunWasOn) shotsRunning += shots() - before;
        }
    }
    // C appears twice because he waits there a second time before the route starts over at A; six
    // stays are just enough to show both the repeat and the wrap.
    EXPECT_EQ(stays, (std::vector<std::string>{"A", "B", "C", "C", "A", "B"}));
    EXPECT_EQ(firedFrom, (std::set<std::string>{"A", "B", "C"})) << "he fires from each point";
    EXPECT_GT(shotsStanding, 6u);
    EXPECT_EQ(shotsRunning, 0u);
    EXPECT_GE(sink->count("playing audio"), 4u);
    EXPECT_GT(sink->count("me idhr hun"), 0u);
    // The message is evaluated only when the check fails, and then there is at least one error, so
    // front() is not reached on an empty list.
    EXPECT_EQ(errorLines(), 0u) << sink->errors().front();
}

TEST_F(AssaultTest, AHitAtAPointSendsHimOnHalfASecondLater) {
    std::vector<Ref<GameObject>> points{marker("A", {-10, 0, -10}), marker("B", {10, 0, -10})};
    auto& s = assault({-10, 0, -8}, points, [](MobileAttackEnemyAI& a) {
        a.AttackPointLeastDelay = 30;  // he would stay half a minute
        a.AttackPointMostDelay = 31;
    });
    // Wait for a handled arrival first, since the hit has to come during a stay.
    ASSERT_TRUE(until([&] { return !standingAt(s).empty(); }, 20));
    seconds(2);
    // Two seconds into a stay of at least 30 he must still be there, otherwise the move measured
    // below could be an ordinary departure.
    ASSERT_FALSE(assaultAI(s).getInDestSelection);
    // Playing the hit clip is all the test does to stand for a hit; no bullet or damage call is
    // involved.
    ASSERT_TRUE(anim(s).play("HitFromFront"));
    const double hitAt = world.time().time;
    ASSERT_TRUE(until([&] { return assaultAI(s).getInDestSelection; }, 5));
    // Two frames of tolerance, about 0.033 s, because the flag is only looked at between frames.
    EXPECT_NEAR(world.time().time - hitAt, 0.5, 2.0 / 60);
}

TEST_F(AssaultTest, NoPointsOrALostMissionLeaveHimWhereHeIs) {
    auto& idle = assault({-10, 0, 0}, {});
    auto& s = assault({10, 0, 0}, {marker("Near", {10, 0, -4})});
    // Too short to arrive: Near is 4 m off, and at speed 4 two frames cover about 0.13 m. The
    // mission is therefore lost while he is still on his way.
    frames(2);
    mission::GameController::isGameOver = true;
    const glm::vec3 a = idle.transform().position();
    // Long enough to cover the remaining distance at his speed, so a flag that is still set is not
    // just a matter of too little time.
    seconds(5);
    EXPECT_TRUE(assaultAI(s).getInDestSelection)
        << "no arrival is handled once the mission is lost";
    EXPECT_FALSE(gun(s).enabled());
    // The flag is static and outlives this world, so it is put back here.
    mission::GameController::isGameOver = false;
    EXPECT_LT(glm::distance(a, idle.transform().position()), 0.01f);
    EXPECT_FALSE(gun(idle).enabled());
    EXPECT_EQ(sink->errors().size(), 1u) << "one line for the soldier without points";
}

// --- The switcher -----------------------------------------------------------------------------

TEST_F(AssaultTest, OneTimeSwitchWaitsForTheFirstShotThenRunsTheAssaultForGood) {
    auto points = std::vector<Ref<GameObject>>{marker("A", {-5, 0, -10})};
    // The setup reverses what assault() did: patrol on with one destination, assault off, so that
    // the switcher has a change to make.
    auto& s = assault({-5, 0, 0}, points, [&](MobileAttackEnemyAI& a) {
        a.setEnabled(false);
        auto* patrol = a.gameObject().getComponent<EnemypetrolAI>();
        patrol->setEnabled(true);
        patrol->AllDestinations = {marker("P", {-5, 0, 5})};
        a.gameObject().addComponent<EnemyAISwitcher>().OnlyOneTimeSwitchAI = true;
    });
    seconds(3);
    EXPECT_TRUE(ai(s).enabled());
    EXPECT_FALSE(assaultAI(s).enabled());
    fireFirstShot();
    frames(2);
    EXPECT_FALSE(ai(s).enabled());
    EXPECT_TRUE(assaultAI(s).enabled());
    ASSERT_TRUE(until([&] { return standingAt(s) == "A"; }, 15));
    EXPECT_TRUE(gun(s).enabled()) << "the assault soldier fires from his point";
    // Far longer than his stay of 3 to 4 seconds, so a switch back to patrol would have time to
    // show.
    seconds(20);
    EXPECT_TRUE(assaultAI(s).enabled());
    EXPECT_GT(shots(), 3u);
}

TEST_F(AssaultTest, AlternatingSwitchFlipsAtRandomIntervalsWithinItsRange) {
    auto& s = assault({0, 0, 0}, {marker("A", {0, 0, -5})}, [&](MobileAttackEnemyAI& a) {
        auto& sw = a.gameObject().addComponent<EnemyAISwitcher>();
        sw.BothAIAlternateSwitch = true;
        sw.AIswitchMinTime = 2;
        sw.AIswitchMaxTime = 4;
        // His patrol behaviour gets no destinations in this test; it is marked static instead.
        a.gameObject().getComponent<EnemypetrolAI>()->isStaticEnemy = true;
    });
    fireFirstShot();
    auto& sw = *s.getComponent<EnemyAISwitcher>();
    std::vector<double> flips;
    bool was = sw.OnlyOneTimeSwitchAI;
    // 40 seconds with at most 4 between flips gives room for about ten, so asking for eight below
    // leaves a margin whatever the random intervals are.
    for (int i = 0; i < 60 * 40; ++i) {
        frames(1);
        if (sw.OnlyOneTimeSwitchAI != was) {
            flips.push_back(world.time().time);  // the switch follows on the next frame
        } else {
            // One behaviour at a time, the one the flag names.
            EXPECT_NE(ai(s).enabled(), assaultAI(s).enabled());
            EXPECT_EQ(assaultAI(s).enabled(), sw.OnlyOneTimeSwitchAI);
        }
        was = sw.OnlyOneTimeSwitchAI;
    }
    ASSERT_GE(flips.size(), 8u);
    // Starts at 1 because only gaps between two flips are measured; the time to the first one is
    // not checked. Each bound is widened by 1.5 frames, or 0.025 s, since flips are seen at frame
    // steps.
    for (size_t i = 1; i < flips.size(); ++i) {
        EXPECT_GE(flips[i] - flips[i - 1], 2 - 1.5 / 60);
        EXPECT_LE(flips[i] - flips[i - 1], 4 + 1.5 / 60);
    }
}

// Neither object has a patrol or an assault behaviour, and they differ in the flag, so the missing
// component is met for both of its values.
TEST_F(AssaultTest, ASwitcherMissingABehaviourSkipsIt) {
    world.beginBatch();
    auto& lone = world.createObject("Lone");
    lone.addComponent<EnemyAISwitcher>().OnlyOneTimeSwitchAI = false;
    auto& other = world.createObject("Other");
    other.addComponent<EnemyAISwitcher>().OnlyOneTimeSwitchAI = true;
    world.endBatch();
    fireFirstShot();
    seconds(1);
    EXPECT_EQ(errorLines(), 0u) << sink->errors().front();
}

// --- The dog ----------------------------------------------------------------------------------

struct DogTest : AssaultTest {
    // This handler is the person the dog follows; within the dog's tests it hides the fixture's
    // member of the same name, which refers to the player's health component.
    Ref<GameObject> handler, pathStart;
    GameObject* dog = nullptr;

    GameObject& makeDog(float stopHere, const std::function<void(DogFollowAI&)>& setup = {}) {
        handler = marker("Handler", {-10, 0, -10});
        handler->setTag("EnemyRoot");
        pathStart = marker("AttackPathStart", {12, 0, 8});
        world.beginBatch();
        auto& d = world.createObject("Dog");
        d.setTag("EnemyRoot");
        d.transform().setPosition({-14, 0, -14});
        auto& agent = d.addComponent<platform::NavMeshAgent>();
        agent.speed = 3;
        agent.acceleration = 20;
        agent.radius = 0.3f;
        agent.height = 0.8f;
        agent.stoppingDistance = stopHere;
        auto& anim = d.addComponent<platform::Animation>();
        // Clips of parts the stand-in has not: they must not move the dog itself.
        anim.clips = {{"walk"}, {"run"}, {"idle"}, {"talk"}, {"fire"}, {"Attack"}};
        d.addComponent<platform::AudioSource>().playOnAwake = false;
        // Its attack path: from the start, round to waypoint 4, then on towards the player;
        // it halts 7.5 past waypoint 4 and attacks.
        auto& path = world.createObject("AttackPath");
        auto& route = path.addComponent<platform::PathContainer>();
        for (const glm::vec3 p : {glm::vec3{12, 0, 8}, glm::vec3{12, 0, 4}, glm::vec3{8, 0, 4},
                                  glm::vec3{4, 0, 4}, glm::vec3{0, 0, 4}, glm::vec3{0, 0, 20}})
            route.waypoints.push_back(marker("W", p));
        auto& mover = d.addComponent<WaypointMover>();
        mover.pathContainer = &route;
        // Waypoint 4 counts from zero, so it is the fifth point, {0, 0, 4}. The last leg runs
        // along z to 20, and the halt at 4 + 7.5 = 11.5 falls inside it.
        mover.isStopAtFifthPoint = true;
        mover.speed = 7;
        mover.walkAnim = {"run"};
        // Off until the dog arrives: the follow behaviour switches it on, and moverOn() reads that
        // as the hand-over.
        mover.setEnabled(false);
        auto& f = d.addComponent<DogFollowAI>();
        f.target = handler;
        f.attackPathStart = pathStart;
        f.walkAnim = {"walk"};
        f.idleAnim = {"idle"};
        f.runAnim = {"run"};
        f.barkAnim = {"talk"};
        f.attakAnim = {"fire"};
        f.dogBark = {"armour_hit"};
        if (setup) setup(f);
        world.endBatch();
        dog = &d;
        return d;
    }
    // Looked up afresh on each call, and null once the behaviour has been removed after the
    // hand-over.
    DogFollowAI* follow() const { return dog->getComponent<DogFollowAI>(); }
    bool moverOn() const { return dog->getComponent<WaypointMover>()->enabled(); }
};

TEST_F(DogTest, FollowsItsHandlerThenRunsToItsPathAtTheAlarmAndHandsOver) {
    makeDog(2.5f);  // a stopping distance well past the 0.3 the hand-over needs
    auto& a = *dog->getComponent<platform::NavMeshAgent>();
    EXPECT_TRUE(until([&] { return distance(*dog, *handler) < 3; }, 10));
    seconds(1);
    EXPECT_TRUE(anim(*dog).isPlaying("idle")) << "idles beside the handler";
    handler->transform().setPosition({-10, 0, 10});
    seconds(1);
    EXPECT_TRUE(anim(*dog).isPlaying("walk")) << "walks after him";
    // makeDog sets this distance on the agent only, so the behaviour has taken it from there.
    EXPECT_FLOAT_EQ(follow()->stopHereDist, 2.5f);

    fireFirstShot();
    frames(2);
    EXPECT_TRUE(anim(*dog).isPlaying("run"));
    EXPECT_FLOAT_EQ(a.speed, DogFollowAI::kRunSpeed);
    EXPECT_FLOAT_EQ(a.stoppingDistance, 0) << "it must not halt short of its path";
    EXPECT_FALSE(moverOn());
    ASSERT_TRUE(until([&] { return moverOn(); }, 15)) << "it reaches its path and starts it";
    EXPECT_LE(distance(*dog, *pathStart), DogFollowAI::kPathReach + 0.01f);
    EXPECT_FALSE(a.enabled()) << "the route mover carries it from here";
    EXPECT_TRUE(dog->getComponent<platform::AudioSource>()->enabled());
    seconds(1.1);
    EXPECT_EQ(follow(), nullptr) << "its follow behaviour is gone";
    EXPECT_TRUE(moverOn());
    // The route carries it round and at the player: it halts 7.5 past waypoint 4 and bites.
    ASSERT_TRUE(until([&] { return anim(*dog).isPlaying("Attack"); }, 10));
    EXPECT_NEAR(dog->transform().position().z, 4 + 7.5f, 0.3f);
    EXPECT_EQ(sink->count("Dog attacks"), 1u);
    EXPECT_GE(audioRecord->playsOf("armour_hit").size(), 1u) << "it barked";
    EXPECT_EQ(sink->count("dog on its attack path"), 1u);
    EXPECT_EQ(errorLines(), 0u) << sink->errors().front();
}

TEST_F(DogTest, AHandlerKilledBeforeAnyShotSendsTheDogAtOnce) {
    makeDog(1);
    seconds(1);
    // The first-shot flag stays false here, so the loss of the handler alone has to set the dog
    // running.
    world.destroy(*handler);
    frames(2);
    EXPECT_TRUE(anim(*dog).isPlaying("run"));
    EXPECT_TRUE(until([&] { return moverOn(); }, 15));
}

TEST_F(DogTest, ADogThatDoesNotGoOnlyBarks) {
    makeDog(1, [](DogFollowAI& f) { f.goAfterPlayer = false; });
    seconds(1);
    fireFirstShot();
    seconds(1);
    EXPECT_TRUE(anim(*dog).isPlaying("talk"));
    seconds(10);
    EXPECT_FALSE(moverOn());
    EXPECT_GE(audioRecord->playsOf("armour_hit").size(), 1u);
}

TEST_F(DogTest, NoAttackPathStartLeavesItWhereItIsWithOneLine) {
    makeDog(1, [](DogFollowAI& f) { f.attackPathStart = nullptr; });
    seconds(1);
    fireFirstShot();
    // 180 frames after the alarm there must still be exactly one error line, so the complaint is
    // not repeated every frame.
    seconds(3);
    EXPECT_FALSE(moverOn());
    EXPECT_EQ(errorLines(), 1u);
}

}  // namespace
}  // namespace enemies::test

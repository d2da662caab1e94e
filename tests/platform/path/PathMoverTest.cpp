// The route mover: legs in order with their waits, once / loop / ping-pong, the two time
// modes, the tween's time scale, pause, resume, stop, and a route that outlives its marks.
#include <gtest/gtest.h>

#include <vector>

#include "platform/core/World.h"
#include "platform/path/PathComponents.h"

using namespace platform;

namespace {

constexpr double kFrame = 0.05;  // 20 frames a second keeps the timings round

// Counts the idle hook and notes each waypoint as it is reached.
class RecordingMover : public PathMover {
  public:
    int idles = 0;
    void playIdle() override {
        ++idles;
        PathMover::playIdle();
    }
};

struct PathWorld : ::testing::Test {
    Log log;
    World world{log};
    GameObject& route = world.createObject("Route");
    GameObject& walker = world.createObject("Walker");
    RecordingMover* mover = nullptr;

    // Waypoints along x at the given positions, children of "Route" in order.
    void points(std::initializer_list<float> xs) {
        int i = 0;
        for (float x : xs) {
            auto& p = world.createObject("P" + std::to_string(i++), &route);
            p.transform().setPosition({x, 0, 0});
        }
    }
    RecordingMover& make(float speed, PathLoop loop = PathLoop::once) {
        auto& path = route.addComponent<PathContainer>();
        mover = &walker.addComponent<RecordingMover>();
        mover->pathContainer = &path;
        mover->speed = speed;
        mover->loopType = loop;
        return *mover;
    }
    // Steps frames and returns the waypoints reached, in order (a change of currentPoint).
    std::vector<int> run(int frames) {
        std::vector<int> seen;
        int last = -1;
        for (int i = 0; i < frames; ++i) {
            world.frame(kFrame);
            if (mover->currentPoint != last) seen.push_back(mover->currentPoint);
            last = mover->currentPoint;
        }
        return seen;
    }
    float x() const { return walker.transform().position().x; }
};

TEST_F(PathWorld, FollowsTheWaypointsInOrderAndWaitsWhereAsked) {
    points({0, 10, 20});
    auto& m = make(10);  // 1 s a leg
    m.delays = {0, 1.0f};
    world.frame(kFrame);  // first frame: on waypoint 0, the first leg begins
    EXPECT_EQ(m.currentPoint, 0);
    EXPECT_TRUE(m.moving());
    for (int i = 0; i < 10; ++i) world.frame(kFrame);
    EXPECT_NEAR(x(), 5.5f, 0.01f);  // 11 frames of 0.5 units, the first one spent starting
    for (int i = 0; i < 10; ++i) world.frame(kFrame);
    EXPECT_EQ(m.currentPoint, 1);
    EXPECT_TRUE(m.waiting());
    EXPECT_EQ(m.idles, 1);
    for (int i = 0; i < 10; ++i) world.frame(kFrame);
    EXPECT_FLOAT_EQ(x(), 10);  // half-way through the wait
    for (int i = 0; i < 32; ++i) world.frame(kFrame);
    EXPECT_EQ(m.currentPoint, 2);
    EXPECT_FLOAT_EQ(x(), 20);
    EXPECT_FALSE(m.running());  // a once route ends on its last waypoint, idle
    EXPECT_EQ(m.idles, 2);
}

struct LoopCase {
    const char* name;
    PathLoop loop;
    std::vector<int> reached;
};

class PathLoops : public PathWorld, public ::testing::WithParamInterface<LoopCase> {};

TEST_P(PathLoops, VisitTheWaypointsInTheirOrder) {
    points({0, 4, 8});
    make(8, GetParam().loop);  // legs of 0.5 s (1 s back from 8 to 0 when looping)
    EXPECT_EQ(run(125), GetParam().reached);
}

INSTANTIATE_TEST_SUITE_P(
    Route, PathLoops,
    ::testing::Values(LoopCase{"once", PathLoop::once, {0, 1, 2}},
                      // 0.5 + 0.5 + 1 s a round: three rounds and the fourth's start.
                      LoopCase{"loop", PathLoop::loop, {0, 1, 2, 0, 1, 2, 0, 1, 2, 0}},
                      LoopCase{
                          "pingPong", PathLoop::pingPong, {0, 1, 2, 1, 0, 1, 2, 1, 0, 1, 2, 1, 0}}),
    [](const auto& info) { return std::string(info.param.name); });

TEST_F(PathWorld, TimeModeTakesTheSameTimeForEveryLeg) {
    points({0, 1, 11});
    auto& m = make(0.5f);  // half a second a leg, short or long
    m.timeValue = TimeValue::time;
    world.frame(kFrame);
    for (int i = 0; i < 10; ++i) world.frame(kFrame);
    EXPECT_EQ(m.currentPoint, 1);
    for (int i = 0; i < 10; ++i) world.frame(kFrame);
    EXPECT_EQ(m.currentPoint, 2);
}

TEST_F(PathWorld, TheTweenTimeScaleSetsThePaceOfTheLegUnderWay) {
    points({0, 10, 20});
    auto& m = make(10);
    world.frame(kFrame);
    m.setTweenTimeScale(0);
    for (int i = 0; i < 40; ++i) world.frame(kFrame);
    EXPECT_FLOAT_EQ(x(), 0.5f);  // held
    m.setTweenTimeScale(0.5f);
    for (int i = 0; i < 20; ++i) world.frame(kFrame);
    EXPECT_NEAR(x(), 5.5f, 0.01f);
    EXPECT_FLOAT_EQ(m.tweenTimeScale(), 0.5f);
    for (int i = 0; i < 19; ++i) world.frame(kFrame);
    EXPECT_EQ(m.currentPoint, 1);
    EXPECT_FLOAT_EQ(m.tweenTimeScale(), 1);  // the next leg is a fresh tween
}

TEST_F(PathWorld, NoSpeedHoldsANewLegInEitherMode) {
    for (TimeValue mode : {TimeValue::speed, TimeValue::time}) {
        World w{log};
        auto& r = w.createObject("Route");
        w.createObject("A", &r).transform().setPosition({0, 0, 0});
        w.createObject("B", &r).transform().setPosition({5, 0, 0});
        auto& m = w.createObject("Walker").addComponent<PathMover>();
        m.pathContainer = &r.addComponent<PathContainer>();
        m.speed = 0;
        m.timeValue = mode;
        for (int i = 0; i < 30; ++i) w.frame(kFrame);
        EXPECT_EQ(m.currentPoint, 0);
        EXPECT_FLOAT_EQ(m.transform().position().x, 0);
        EXPECT_TRUE(m.tweenRunning());
    }
}

TEST_F(PathWorld, PauseHoldsAndResumeGoesOn) {
    points({0, 10});
    auto& m = make(10);
    for (int i = 0; i < 5; ++i) world.frame(kFrame);
    const float at = x();
    m.Pause(0);
    EXPECT_EQ(m.idles, 1);
    for (int i = 0; i < 20; ++i) world.frame(kFrame);
    EXPECT_FLOAT_EQ(x(), at);
    m.Resume();
    world.frame(kFrame);
    EXPECT_GT(x(), at);
    // A timed pause resumes by itself.
    m.Pause(0.5f);
    for (int i = 0; i < 9; ++i) world.frame(kFrame);
    const float held = x();
    EXPECT_TRUE(m.paused());
    for (int i = 0; i < 3; ++i) world.frame(kFrame);
    EXPECT_FALSE(m.paused());
    EXPECT_GT(x(), held);
}

TEST_F(PathWorld, StopEndsTheRouteAndPlaysIdle) {
    points({0, 10, 20});
    auto& m = make(10);
    for (int i = 0; i < 25; ++i) world.frame(kFrame);
    ASSERT_EQ(m.currentPoint, 1);
    m.Stop();
    EXPECT_FALSE(m.running());
    EXPECT_FALSE(m.tweenRunning());
    EXPECT_TRUE(m.waypoints.empty());
    EXPECT_EQ(m.currentPoint, 1);  // where it stopped
    EXPECT_EQ(m.idles, 1);
    const float at = x();
    for (int i = 0; i < 20; ++i) world.frame(kFrame);
    EXPECT_FLOAT_EQ(x(), at);
    m.setTweenTimeScale(3);  // no tween: nothing to scale
    EXPECT_FLOAT_EQ(m.tweenTimeScale(), 1);
}

TEST_F(PathWorld, ADisabledMoverStandsStill) {
    points({0, 10});
    auto& m = make(10);
    world.frame(kFrame);
    m.setEnabled(false);
    for (int i = 0; i < 20; ++i) world.frame(kFrame);
    EXPECT_NEAR(x(), 0.5f, 0.01f);
    m.setEnabled(true);
    for (int i = 0; i < 20; ++i) world.frame(kFrame);
    EXPECT_EQ(m.currentPoint, 1);
}

TEST_F(PathWorld, ARouteKeepsItsWaypointsWhenTheirMarksAreRemoved) {
    points({0, 10, 20});
    make(10);
    world.frame(kFrame);
    world.destroy(*world.find("Route/P1"));
    world.destroy(*world.find("Route/P2"));
    EXPECT_EQ(run(60), (std::vector<int>{0, 1, 2}));
    EXPECT_FLOAT_EQ(x(), 20);
}

TEST_F(PathWorld, AnEmptyRouteOrNoneLeavesTheMoverWhereItIs) {
    walker.transform().setPosition({3, 0, 3});
    auto& m = walker.addComponent<PathMover>();  // no path at all
    for (int i = 0; i < 5; ++i) world.frame(kFrame);
    EXPECT_FALSE(m.running());
    EXPECT_EQ(walker.transform().position(), glm::vec3(3, 0, 3));
    m.SetPath(&route.addComponent<PathContainer>());  // a path with no waypoint
    world.frame(kFrame);
    EXPECT_FALSE(m.running());
    EXPECT_EQ(walker.transform().position(), glm::vec3(3, 0, 3));
}

TEST_F(PathWorld, MoveToPathSetsOutFromWhereTheMoverStands) {
    points({10, 20});
    walker.transform().setPosition({0, 0, 0});
    auto& m = make(10);
    m.moveToPath = true;
    world.frame(kFrame);
    EXPECT_NEAR(x(), 0.5f, 0.01f);
    for (int i = 0; i < 20; ++i) world.frame(kFrame);
    EXPECT_EQ(m.currentPoint, 0);  // arrived at the first waypoint
    EXPECT_NEAR(x(), 10.0f, 0.6f);
}

TEST_F(PathWorld, FacesAlongTheLeg) {
    route.transform().setPosition({0, 0, 0});
    world.createObject("A", &route).transform().setPosition({0, 0, 0});
    world.createObject("B", &route).transform().setPosition({10, 0, 0});
    make(10);
    world.frame(kFrame);
    world.frame(kFrame);
    const glm::vec3 fwd = walker.transform().forward();
    EXPECT_NEAR(fwd.x, 1, 1e-4f);
    EXPECT_NEAR(fwd.z, 0, 1e-4f);
}

}  // namespace

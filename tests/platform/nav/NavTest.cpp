/*
 * Runs navigation agents over grounds made of box colliders and checks where they end up, what
 * state their paths report and which errors were logged. The fixture joins a world, its physics
 * and a navigation mesh, and its helpers place boxes and agents and advance time at 60 frames a
 * second. A destination only takes effect as frames run, so tests set one, step the world and then
 * look. The determinism test builds separate worlds from a seed and compares their recorded
 * transforms exactly.
 */
#include <gtest/gtest.h>

#include <memory>
#include <vector>

#include "platform/nav/NavMesh.h"
#include "platform/physics/PhysicsWorld.h"

using namespace platform;

namespace {

// Member order matters: the world takes the log, and the physics and mesh take the world, so each
// is built after what it refers to and destroyed before it.
struct NavFixture : ::testing::Test {
    Log log;
    std::shared_ptr<CaptureSink> capture = std::make_shared<CaptureSink>();
    World world{log};
    PhysicsWorld physics{world};
    NavMesh nav{world};

    NavFixture() { log.addSink(capture); }

    // The size is the full extent about the centre: a box 1 m high centred at y = -0.5 has its top
    // at 0.
    GameObject& box(const char* name, glm::vec3 pos, glm::vec3 size) {
        auto& o = world.createObject(name);
        o.transform().setPosition(pos);
        o.addComponent<BoxCollider>().setSize(size);
        return o;
    }
    // 40 x 40 m of ground (top at y = 0) with a wall 20 m long across x = 0.
    void groundAndWall() {
        box("Ground", {0, -0.5f, 0}, {40, 1, 40});
        // The wall covers z from -10 to 10 while the ground reaches 20 either way, which leaves a
        // 10 m gap at each end to walk through.
        box("Wall", {0, 1.5f, 0}, {1, 3, 20});
    }
    NavMeshAgent& agent(glm::vec3 at) {
        auto& o = world.createObject("Agent");
        o.transform().setPosition(at);
        auto& a = o.addComponent<NavMeshAgent>();
        a.speed = 4;
        a.acceleration = 20;
        a.angularSpeed = 360;
        return a;
    }
    void frames(int n) {
        for (int i = 0; i < n; ++i) world.frame(1.0 / 60);
    }
};

TEST_F(NavFixture, AgentWalksAroundAnObstacleToItsDestination) {
    groundAndWall();
    auto& a = agent({-5, 0, 0});
    a.setDestination({5, 0, 0});
    // The request is only queued here; the path is worked out once frames run.
    EXPECT_TRUE(a.pathPending());
    bool crossedWall = false, wentAround = false;
    for (int i = 0; i < 60 * 20; ++i) {
        world.frame(1.0 / 60);
        const glm::vec3 p = a.transform().position();
        // This is the wall's footprint, tested against the agent's centre. At 4 m/s the agent
        // moves about 0.07 m a frame, so it could not cross the 1 m thickness between two samples.
        if (std::abs(p.x) < 0.5f && std::abs(p.z) < 10) crossedWall = true;
        if (std::abs(p.z) > 10) wentAround = true;
    }
    ASSERT_TRUE(nav.isBuilt());
    EXPECT_FALSE(crossedWall);
    EXPECT_TRUE(wentAround);
    EXPECT_EQ(a.pathStatus(), NavPathStatus::Complete);
    EXPECT_LT(glm::distance(a.transform().position(), glm::vec3(5, 0, 0)), 0.1f);
    EXPECT_NEAR(a.remainingDistance(), 0, 0.1f);
    EXPECT_TRUE(capture->errors().empty());
}

TEST_F(NavFixture, TheMeshComesWithTheSceneAndIsRebuiltOnlyIfStartUpMovesTheGround) {
    groundAndWall();
    nav.sceneChanged(world);
    EXPECT_FALSE(nav.isBuilt()) << "no agents: nothing to build for";

    agent({-10, 0, 0});
    nav.sceneChanged(world);
    ASSERT_TRUE(nav.isBuilt()) << "built with the scene, before its first frame";
    const int withWall = nav.polygonCount();
    frames(1);
    // The polygon count serves as the sign of a rebuild: it must hold while the ground is
    // unchanged and differ once the wall is gone.
    EXPECT_EQ(nav.polygonCount(), withWall);

    nav.sceneChanged(world);
    world.destroy(*world.find("Wall"));  // as a script's start-up might
    frames(2);
    EXPECT_NE(nav.polygonCount(), withWall) << "the first update saw the ground change";
    std::vector<glm::vec3> corners;
    ASSERT_TRUE(nav.calculatePath({-10, 0, 0}, {10, 0, 0}, corners));
    float length = 0;
    glm::vec3 at{-10, 0, 0};
    // Each leg is added before the position moves on to its corner. If the list begins with the
    // start point, that leg adds 0. A way round the wall would be over 28 m, well outside the
    // tolerance.
    for (const glm::vec3& c : corners) length += glm::distance(at, c), at = c;
    EXPECT_NEAR(length, 20.0f, 0.5f) << "straight across where the wall was";
    EXPECT_TRUE(capture->errors().empty());
}

TEST_F(NavFixture, AgentStopsAtItsStoppingDistanceAndFacesItsWay) {
    box("Ground", {0, -0.5f, 0}, {40, 1, 40});
    auto& a = agent({-8, 0, 5});
    a.stoppingDistance = 2;
    a.setDestination({8, 0, 5});
    frames(60 * 8);
    EXPECT_NEAR(glm::distance(a.transform().position(), glm::vec3(8, 0, 5)), 2, 0.1f);
    EXPECT_NEAR(a.remainingDistance(), 2, 0.1f);
    // Stopping short counts as arrival but does not discard the path.
    EXPECT_TRUE(a.hasPath());
    EXPECT_NEAR(glm::length(a.velocity()), 0, 0.05f);
    EXPECT_GT(a.transform().forward().x, 0.99f);  // turned to walk +X
}

TEST_F(NavFixture, StopHoldsTheAgentAndResumeCarriesOn) {
    box("Ground", {0, -0.5f, 0}, {40, 1, 40});
    auto& a = agent({-10, 0, 0});
    a.setDestination({10, 0, 0});
    frames(60);
    a.stop();
    // One frame passes before the position is taken, so the exact comparison later covers only
    // frames in which the agent should already be at rest.
    frames(1);
    const glm::vec3 held = a.transform().position();
    // After a second at up to 4 m/s it is well past -9, which shows that it was stopped while
    // under way.
    EXPECT_GT(held.x, -9);
    frames(120);
    EXPECT_EQ(a.transform().position(), held);
    EXPECT_TRUE(a.isStopped());
    a.resume();
    frames(60 * 8);
    EXPECT_LT(glm::distance(a.transform().position(), glm::vec3(10, 0, 0)), 0.1f);
}

TEST_F(NavFixture, UnreachableDestinationsTakeTheAgentAsNearAsItCanQuietly) {
    box("Ground", {0, -0.5f, 0}, {40, 1, 40});
    // A closed pen; its inside is walkable but cannot be reached.
    box("PenN", {10, 1.5f, 14}, {9, 3, 1});
    // The walls overlap at the corners, leaving no gap: this one spans x from 5.5 to 14.5, and the
    // side walls start at z = 5.5.
    box("PenS", {10, 1.5f, 6}, {9, 3, 1});
    box("PenE", {14, 1.5f, 10}, {1, 3, 9});
    box("PenW", {6, 1.5f, 10}, {1, 3, 9});
    auto& a = agent({-10, 0, -10});
    a.setDestination({10, 0, 10});
    auto& b = agent({-10, 0, 10});
    b.setDestination({0, 0, 90});  // far past the edge of the ground
    frames(60 * 15);
    EXPECT_EQ(a.pathStatus(), NavPathStatus::Partial);
    // The pen's outer corners lie about 6.4 m from its centre and its flat sides 4.5 m, so the
    // limit accepts a stop at either.
    EXPECT_LT(glm::distance(a.transform().position(), glm::vec3(10, 0, 10)),
              6.5f);                            // at the pen's wall
    EXPECT_GT(b.transform().position().z, 18);  // walked to the far edge
    EXPECT_TRUE(capture->errors().empty());
}

TEST_F(NavFixture, AgentsMovedByScriptsOrDestroyedAreSafe) {
    box("Ground", {0, -0.5f, 0}, {40, 1, 40});
    auto& a = agent({-10, 0, 0});
    a.setDestination({10, 0, 0});
    frames(30);
    a.transform().setPosition({0, 0, -10});  // a script moves it: the agent carries on from there
    frames(60 * 8);
    EXPECT_LT(glm::distance(a.transform().position(), glm::vec3(10, 0, 0)), 0.1f);
    // The target is 3 m above the ground; the height check below shows that the warp put the agent
    // down on the mesh.
    EXPECT_TRUE(a.warp({-15, 3, 15}));
    EXPECT_NEAR(a.transform().position().y, 0, 0.3f);
    world.destroy(a.gameObject());
    frames(2);
    auto& lost = agent({200, 0, 200});  // nowhere near the mesh: one error line, not one a frame
    lost.setDestination({0, 0, 0});
    frames(30);
    // The sink has gathered errors since the test began, so a count of one also means that the
    // move, the warp and the destruction logged none.
    EXPECT_EQ(capture->errors().size(), 1u);
}

TEST_F(NavFixture, AStandingAgentFollowsTheGroundWhenItMoves) {
    auto& ground = box("Ground", {0, -0.5f, 0}, {40, 1, 40});
    auto& a = agent({-3, 0, 0});
    a.setDestination({3, 0, 0});
    frames(60 * 4);
    ASSERT_LT(glm::distance(a.transform().position(), glm::vec3(3, 0, 0)), 0.1f);
    // A turn on the spot is not a move: the agent keeps its place and its path.
    a.transform().setRotation(glm::angleAxis(1.f, glm::vec3(0, 1, 0)));
    frames(1);
    EXPECT_LT(glm::distance(a.transform().position(), glm::vec3(3, 0, 0)), 0.1f);
    EXPECT_TRUE(a.hasPath());
    // The floor rises a little (the mesh is not rebuilt): the agent stands on it, not in it.
    ground.transform().setPosition({0, -0.4f, 0});
    frames(2);
    // The ground's top is now at -0.4 + 0.5 = 0.1. The mesh still describes it at 0, so the tight
    // tolerance shows that the height comes from the ground itself.
    EXPECT_NEAR(a.transform().position().y, 0.1f, 1e-4f);
    ground.transform().setPosition({0, -0.5f, 0});
    frames(2);
    EXPECT_NEAR(a.transform().position().y, 0.f, 1e-4f);
}

// A scene with falling bodies, bouncing balls and agents crossing it, run frame by frame.
std::vector<glm::vec3> runScene(unsigned seed) {
    Log log;
    World world(log);
    // Seeding comes before the first draw, since every position, velocity and destination below is
    // taken from this one generator in turn.
    world.random().engine.seed(seed);
    PhysicsWorld physics(world);
    NavMesh nav(world);
    auto box = [&](glm::vec3 pos, glm::vec3 size) {
        auto& o = world.createObject("Box");
        o.transform().setPosition(pos);
        o.addComponent<BoxCollider>().setSize(size);
    };
    box({0, -0.5f, 0}, {40, 1, 40});
    box({0, 1.5f, 0}, {1, 3, 20});
    std::vector<Transform*> watched;
    for (int i = 0; i < 8; ++i) {
        auto& b = world.createObject("Ball");
        // Braced arguments are evaluated left to right, so x is drawn before z whatever the
        // compiler. Heights run from 3 to 10 m.
        b.transform().setPosition(
            {world.random().range(-10.f, 10.f), 3 + i, world.random().range(-10.f, 10.f)});
        b.addComponent<SphereCollider>().setRadius(0.3f);
        b.addComponent<Rigidbody>().setVelocity({world.random().range(-3.f, 3.f), 0, 0});
        watched.push_back(&b.transform());
    }
    std::vector<NavMeshAgent*> agents;
    for (int i = 0; i < 6; ++i) {
        auto& o = world.createObject("Agent");
        o.transform().setPosition(
            {world.random().range(-15.f, -2.f), 0, world.random().range(-15.f, 15.f)});
        o.addComponent<CapsuleCollider>();
        // Kinematic, so gravity and collisions do not move the body and the agent component steers
        // it.
        o.addComponent<Rigidbody>().setIsKinematic(true);
        agents.push_back(&o.addComponent<NavMeshAgent>());
        watched.push_back(&o.transform());
    }
    std::vector<glm::vec3> trace;
    for (int f = 0; f < 600; ++f) {
        // New destinations are drawn at frames 0, 120, 240, 360 and 480, so paths are also
        // replaced while agents may still be walking.
        if (f % 120 == 0)
            for (auto* a : agents)
                a->setDestination(
                    {world.random().range(-15.f, 15.f), 0, world.random().range(-15.f, 15.f)});
        world.frame(1.0 / 60);
        for (auto* t : watched) {
            trace.push_back(t->position());
            const glm::quat q = t->rotation();
            // The rotation's four parts are folded into three to fit the trace's element type.
            trace.push_back({q.x, q.y, q.z + q.w});
        }
    }
    return trace;
}

TEST(NavDeterminism, TwoRunsOfAPhysicsAndNavSceneGiveIdenticalTransforms) {
    const auto a = runScene(7);
    const auto b = runScene(7);
    ASSERT_EQ(a.size(), b.size());
    // Each frame adds 28 entries, a position and a rotation for 14 objects, so entry i belongs to
    // frame i / 28 and an odd i is a rotation.
    for (size_t i = 0; i < a.size(); ++i)
        ASSERT_EQ(a[i], b[i]) << "first difference at entry " << i;
    EXPECT_NE(a, runScene(8));  // and the seed matters
}

}  // namespace

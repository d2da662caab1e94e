#include <gtest/gtest.h>

#include <cmath>
#include <functional>
#include <random>
#include <string>
#include <vector>

#include "platform/physics/PhysicsWorld.h"

using namespace platform;

namespace {

// Records every physics call it gets, in order, into a shared journal.
class Recorder : public Component {
    KV_COMPONENT(Recorder)
  public:
    std::vector<std::string>* journal = nullptr;
    std::vector<Collision> enters;
    int exits = 0, triggerEnters = 0, triggerExits = 0;
    bool destroyOtherOnEnter = false;

    void onCollisionEnter(const Collision& c) override {
        enters.push_back(c);
        if (journal) journal->push_back("enter " + gameObject().name());
        if (destroyOtherOnEnter) world().destroy(*c.gameObject);
    }
    void onCollisionExit(const Collision&) override { ++exits; }
    void onTriggerEnter(Collider& other) override {
        ++triggerEnters;
        if (journal)
            journal->push_back("trigger " + gameObject().name() + "<-" + other.gameObject().name());
    }
    void onTriggerExit(Collider&) override { ++triggerExits; }
};

// Marks where the physics hooks of the frame ran, relative to the component calls.
class StepSpy : public System {
  public:
    std::vector<std::string>* journal;
    explicit StepSpy(std::vector<std::string>* j) : journal(j) {}
    void physicsStep(World&, float) override { journal->push_back("step"); }
    void afterPhysicsStep(World&) override { journal->push_back("after"); }
};

struct PhysicsFixture : ::testing::Test {
    Log log;
    World world{log};
    PhysicsWorld physics{world};

    void SetUp() override { world.time().fixedDeltaTime = 0.02f; }

    GameObject& box(const std::string& name, glm::vec3 pos, glm::vec3 size, int layer = 0) {
        auto& o = world.createObject(name);
        o.setLayer(layer);
        o.transform().setPosition(pos);
        o.addComponent<BoxCollider>().setSize(size);
        return o;
    }
    GameObject& ball(const std::string& name, glm::vec3 pos, float radius, int layer = 0) {
        auto& o = world.createObject(name);
        o.setLayer(layer);
        o.transform().setPosition(pos);
        o.addComponent<SphereCollider>().setRadius(radius);
        o.addComponent<Rigidbody>();
        return o;
    }
    void steps(int n) {
        for (int i = 0; i < n; ++i) world.frame(0.02);
    }
};

TEST_F(PhysicsFixture, BallFallsLikeSemiImplicitEulerAndRestsOnThePlane) {
    box("Ground", {0, -0.5f, 0}, {100, 1, 100});
    auto& b = ball("Ball", {1, 5, 2}, 0.5f);

    // Free fall for 10 steps: v += g dt, then x += v dt, so the drop is g dt² n(n+1)/2.
    steps(10);
    const double dt = 0.02, g = 9.81;
    EXPECT_NEAR(b.transform().position().y, 5 - g * dt * dt * 10 * 11 / 2, 1e-3);

    steps(200);
    const glm::vec3 p = b.transform().position();
    EXPECT_NEAR(p.y, 0.5f, 0.02f);  // resting on top of the plane at y = 0
    EXPECT_NEAR(p.x, 1, 1e-3);
    EXPECT_NEAR(p.z, 2, 1e-3);
    EXPECT_NEAR(glm::length(b.getComponent<Rigidbody>()->velocity()), 0, 0.05f);
}

TEST_F(PhysicsFixture, ContactsAreDeliveredAfterTheStepOnceWithPointAndNormal) {
    std::vector<std::string> journal;
    StepSpy spy(&journal);
    world.addSystem(&spy);  // after the physics world: its hooks bracket the delivery
    auto& ground = box("Ground", {0, -0.5f, 0}, {100, 1, 100});
    auto& gr = ground.addComponent<Recorder>();
    auto& b = ball("Ball", {0, 2, 0}, 0.5f);
    auto& br = b.addComponent<Recorder>();
    br.journal = &journal;

    steps(150);
    world.removeSystem(&spy);

    ASSERT_EQ(br.enters.size(), 1u);
    ASSERT_EQ(gr.enters.size(), 1u);
    EXPECT_EQ(br.exits, 0);
    // The call came after every system's step and before the after-step hooks of later systems.
    auto it = std::find(journal.begin(), journal.end(), "enter Ball");
    ASSERT_NE(it, journal.end());
    EXPECT_EQ(*(it - 1), "step");
    EXPECT_EQ(*(it + 1), "after");

    const Collision& c = br.enters[0];
    EXPECT_EQ(c.gameObject, &ground);
    EXPECT_EQ(c.rigidbody, nullptr);
    ASSERT_FALSE(c.contacts.empty());
    EXPECT_NEAR(c.contacts[0].point.y, 0, 0.05f);
    EXPECT_NEAR(c.contacts[0].normal.y, 1, 1e-3);  // away from the ground, towards the ball
    EXPECT_LT(c.relativeVelocity.y, -1);           // the ball was falling onto it
    EXPECT_NEAR(gr.enters[0].contacts[0].normal.y, -1, 1e-3);
    EXPECT_EQ(gr.enters[0].rigidbody, b.getComponent<Rigidbody>());
}

TEST_F(PhysicsFixture, TriggerEntersAndExitsOnceOnBothSides) {
    auto& zone = box("Zone", {0, 3, 0}, {4, 1, 4});
    zone.getComponent<BoxCollider>()->setIsTrigger(true);
    auto& zr = zone.addComponent<Recorder>();
    auto& b = ball("Ball", {0, 6, 0}, 0.25f);
    auto& br = b.addComponent<Recorder>();

    steps(100);  // falls through the zone and on

    EXPECT_EQ(zr.triggerEnters, 1);
    EXPECT_EQ(zr.triggerExits, 1);
    EXPECT_EQ(br.triggerEnters, 1);
    EXPECT_EQ(br.triggerExits, 1);
    EXPECT_TRUE(br.enters.empty());
    EXPECT_LT(b.transform().position().y, 0);  // a trigger never stops anything
}

struct FastCase {
    float speed;
    float step;
};

class FastBullet : public PhysicsFixture, public ::testing::WithParamInterface<FastCase> {};

TEST_P(FastBullet, HitsAThinWallAndReportsTheContactPoint) {
    const FastCase fc = GetParam();
    world.time().fixedDeltaTime = fc.step;
    auto& wall = box("Wall", {10, 0, 0}, {0.05f, 4, 4});
    auto& wr = wall.addComponent<Recorder>();
    auto& bullet = ball("Bullet", {0, 0, 0}, 0.01f);
    auto* rb = bullet.getComponent<Rigidbody>();
    rb->setUseGravity(false);
    rb->setMass(0.01f);
    rb->setVelocity({fc.speed, 0, 0});
    auto& br = bullet.addComponent<Recorder>();

    for (int i = 0; i < 60 && br.enters.empty(); ++i) world.frame(fc.step);

    ASSERT_EQ(br.enters.size(), 1u) << "the bullet went through the wall";
    EXPECT_EQ(wr.enters.size(), 1u);
    const ContactPoint& cp = br.enters[0].contacts.at(0);
    EXPECT_NEAR(cp.point.x, 10 - 0.025f, 0.02f);  // on the wall's near face
    EXPECT_NEAR(cp.point.y, 0, 0.02f);
    EXPECT_NEAR(cp.normal.x, -1, 1e-3);
    EXPECT_EQ(br.enters[0].gameObject, &wall);
    EXPECT_LT(bullet.transform().position().x, 10.f);
    // Stopped at the wall, it stays on its side in the steps after the hit.
    for (int i = 0; i < 10; ++i) world.frame(fc.step);
    EXPECT_LT(bullet.transform().position().x, 10.f);
}

INSTANTIATE_TEST_SUITE_P(Speeds, FastBullet,
                         ::testing::Values(FastCase{900, 0.02f}, FastCase{300, 0.02f},
                                           FastCase{900, 0.001f}, FastCase{2000, 1.f / 60}));

// A round fired by a push (a force, as an enemy gun gives it) from just behind a wall: the
// step that applies the push carries it metres, and must meet the wall on the way.
TEST_F(PhysicsFixture, ABodyPushedFromRestMeetsAWallRightInFrontInItsFirstStep) {
    auto& wall = box("Wall", {0.5f, 0, 0}, {0.6f, 2, 2});
    auto& bullet = ball("Bullet", {0, 0, 0}, 0.04f);
    auto* rb = bullet.getComponent<Rigidbody>();
    rb->setUseGravity(false);
    rb->setMass(1);
    auto& br = bullet.addComponent<Recorder>();
    steps(1);
    rb->addForce({8000, 0, 0});  // 160 m/s after one step of 0.02 s: 3.2 m in that step
    steps(1);
    ASSERT_EQ(br.enters.size(), 1u) << "the round went through the wall";
    EXPECT_EQ(br.enters[0].gameObject, &wall);
    EXPECT_LT(bullet.transform().position().x, 0.2f) << "stopped at the wall's near face";
}

TEST_F(PhysicsFixture, AFastBodyInFreeFlightKeepsItsLineMeetsWhatIsOnItAndObeysScripts) {
    auto& zone = box("Zone", {20, 0, 0}, {2, 2, 2});
    zone.getComponent<BoxCollider>()->setIsTrigger(true);
    auto& zr = zone.addComponent<Recorder>();
    auto& wall = box("Wall", {0, 30, 0}, {4, 0.1f, 4});
    auto& wr = wall.addComponent<Recorder>();
    auto& b = ball("Bullet", {0, 0, 0}, 0.05f);
    auto* rb = b.getComponent<Rigidbody>();
    rb->setUseGravity(false);
    rb->setVelocity({50, 0, 0});  // a metre a step
    steps(50);
    EXPECT_NEAR(b.transform().position().x, 50, 1e-3f);  // a straight line at its speed
    EXPECT_EQ(b.transform().position().y, 0);
    EXPECT_EQ(zr.triggerEnters, 1);  // through the zone on its way
    EXPECT_EQ(zr.triggerExits, 1);
    // A script turns it: it flies the new way, up into the wall, and stops there.
    b.transform().setPosition({0, 0, 0});
    rb->setVelocity({0, 50, 0});
    steps(40);
    ASSERT_EQ(wr.enters.size(), 1u);
    EXPECT_LT(b.transform().position().y, 30.f);
    // With gravity back on it is Bullet's again and falls.
    rb->setUseGravity(true);
    const float y = b.transform().position().y;
    steps(20);
    EXPECT_LT(b.transform().position().y, y - 0.5f);
}

// A body in free flight is simulated outside Bullet's world; every query still finds it where
// it is now, except the one for static ground. Static ground found by that query follows a
// script's move.
TEST_F(PhysicsFixture, QueriesFindABodyInFlightAndStaticGroundWhereItIs) {
    auto& ground = box("Ground", {0, -0.5f, 0}, {10, 1, 10});
    auto& b = ball("Bullet", {0, 5, -40}, 0.25f);
    auto* rb = b.getComponent<Rigidbody>();
    rb->setUseGravity(false);
    rb->setVelocity({0, 0, 50});  // a metre a step, along +z
    steps(20);
    const glm::vec3 at = b.transform().position();
    ASSERT_NEAR(at.z, -20, 1e-3f);
    RaycastHit h;
    ASSERT_TRUE(physics.raycast({0, 5, 0}, {0, 0, -1}, 100, kAllLayers, h));
    EXPECT_EQ(h.object, &b);
    EXPECT_NEAR(h.distance, 20 - 0.25f, 1e-3f);
    EXPECT_EQ(physics.raycastAll({0, 5, 0}, {0, 0, -1}).size(), 1u);
    ASSERT_TRUE(physics.sphereCast({0.4f, 5, 0}, 0.2f, {0, 0, -1}, 100, kAllLayers, h));
    EXPECT_EQ(h.object, &b);
    auto near = physics.overlapSphere(at + glm::vec3(0.3f, 0, 0), 0.1f);
    ASSERT_EQ(near.size(), 1u);
    EXPECT_EQ(&near[0]->gameObject(), &b);
    EXPECT_TRUE(physics.overlapSphere(at + glm::vec3(0.5f, 0, 0), 0.1f).empty());
    EXPECT_FALSE(physics.raycastStatic({0, 5, -20}, {0, -1, 0}, 3, kAllLayers, h))
        << "a body is not ground";

    ASSERT_TRUE(physics.raycastStatic({0, 5, 0}, {0, -1, 0}, 10, kAllLayers, h));
    EXPECT_NEAR(h.point.y, 0, 1e-3f);
    ground.transform().setPosition({0, 1.5f, 0});
    steps(1);
    ASSERT_TRUE(physics.raycastStatic({0, 5, 0}, {0, -1, 0}, 10, kAllLayers, h));
    EXPECT_NEAR(h.point.y, 2, 1e-3f);
}

// A volley: with many bodies in flight the fast-body pass casts through its grid of broadphase
// leaves; each bullet still meets what lies in its lane and nothing else: a thin wall, a
// kinematic body, a wall far larger than the grid's cells, and a trigger on the way.
TEST_F(PhysicsFixture, AVolleyOfFastBodiesMeetsWhatIsInEachLane) {
    constexpr int kLanes = 64;                                 // lane i flies along x at z = i
    auto& thin = box("Thin", {10, 0, 11.5f}, {0.05f, 2, 24});  // lanes 0-23
    auto& mover = box("Mover", {30, 0, 35.5f}, {1, 2, 24});    // lanes 24-47
    mover.addComponent<Rigidbody>().setIsKinematic(true);
    auto& huge = box("Huge", {60, 0, 0}, {1, 400, 400});  // the rest
    auto& zone = box("Zone", {5, 0, 32}, {1, 2, 80});
    zone.getComponent<BoxCollider>()->setIsTrigger(true);
    std::vector<Recorder*> bullets;
    for (int i = 0; i < kLanes; ++i) {
        auto& b = ball("Bullet" + std::to_string(i), {0, 0, static_cast<float>(i)}, 0.04f);
        auto* rb = b.getComponent<Rigidbody>();
        rb->setUseGravity(false);
        rb->setVelocity({900, 0, 0});  // 18 m a step
        bullets.push_back(&b.addComponent<Recorder>());
    }
    steps(10);
    for (int i = 0; i < kLanes; ++i) {
        const GameObject* expected = i < 24 ? &thin : i < 48 ? &mover : &huge;
        ASSERT_EQ(bullets[static_cast<size_t>(i)]->enters.size(), 1u) << "lane " << i;
        EXPECT_EQ(bullets[static_cast<size_t>(i)]->enters[0].gameObject, expected) << "lane " << i;
        EXPECT_LT(bullets[static_cast<size_t>(i)]->transform().position().x,
                  expected->transform().position().x)
            << "lane " << i;
        EXPECT_EQ(bullets[static_cast<size_t>(i)]->triggerEnters, 1) << "lane " << i;
    }
}

// Bodies in flight are moved from state the world keeps for them between steps; whatever a
// script does to one mid-flight must still count. A volley (so the pass uses its grid), and
// each changed lane still goes where it should and meets what is in its new way.
TEST_F(PhysicsFixture, ScriptsChangingBodiesInAVolleyMidFlightAreObeyed) {
    constexpr int kLanes = 60;  // lane i flies along +x at z = 2i, a metre a step
    auto& wall = box("Wall", {20, 0, 50}, {0.1f, 4, 160});
    auto& floor = box("Floor", {5, -3, 6}, {4, 0.1f, 2});  // under lane 3
    auto& gate = box("Gate", {12, 0, -40}, {0.1f, 2, 1});  // moved into lane 6 later
    physics.ignoreLayerCollision(0, 9);
    std::vector<GameObject*> b;
    std::vector<Recorder*> rec;
    for (int i = 0; i < kLanes; ++i) {
        auto& o = ball("Bullet" + std::to_string(i), {0, 0, 2.f * static_cast<float>(i)}, 0.05f);
        o.getComponent<Rigidbody>()->setUseGravity(false);
        o.getComponent<Rigidbody>()->setVelocity({50, 0, 0});
        b.push_back(&o);
        rec.push_back(&o.addComponent<Recorder>());
    }
    auto rb = [&](int i) { return b[static_cast<size_t>(i)]->getComponent<Rigidbody>(); };
    auto at = [&](int i) { return b[static_cast<size_t>(i)]->transform().position(); };
    steps(5);
    ASSERT_NEAR(at(0).x, 5, 1e-3f);
    rb(0)->setVelocity({0, 50, 0});                          // turned up
    b[1]->transform().setPosition({5, 0, -10});              // teleported
    rb(2)->addForce({50, 0, 0}, ForceMode::VelocityChange);  // twice as fast
    rb(3)->setVelocity({0, -50, 0});                         // turned down, onto the floor
    rb(4)->addForce({500, 0, 0});                            // 10 m/s faster after one step
    b[5]->setLayer(9);                                       // no longer meets the wall
    gate.transform().setPosition({12, 0, 12});               // into lane 6
    steps(5);
    EXPECT_NEAR(at(0).x, 5, 1e-3f);
    EXPECT_NEAR(at(0).y, 5, 1e-3f);
    EXPECT_NEAR(at(1).x, 10, 1e-3f);
    EXPECT_NEAR(at(1).z, -10, 1e-3f);
    EXPECT_NEAR(at(2).x, 15, 1e-3f);
    EXPECT_NEAR(at(4).x, 11, 0.05f);
    EXPECT_NEAR(at(7).x, 10, 1e-3f);
    steps(20);
    EXPECT_TRUE(rec[0]->enters.empty());
    EXPECT_NEAR(at(0).y, 25, 1e-3f);
    for (int i : {1, 2, 4, 7, 30, 59}) {
        ASSERT_EQ(rec[static_cast<size_t>(i)]->enters.size(), 1u) << "lane " << i;
        EXPECT_EQ(rec[static_cast<size_t>(i)]->enters[0].gameObject, &wall) << "lane " << i;
        EXPECT_LT(at(i).x, 20.f) << "lane " << i;
    }
    ASSERT_EQ(rec[3]->enters.size(), 1u);
    EXPECT_EQ(rec[3]->enters[0].gameObject, &floor);
    EXPECT_GT(at(3).y, -3.f);
    EXPECT_TRUE(rec[5]->enters.empty());
    EXPECT_NEAR(at(5).x, 30, 1e-3f);
    ASSERT_EQ(rec[6]->enters.size(), 1u);
    EXPECT_EQ(rec[6]->enters[0].gameObject, &gate);
    EXPECT_LT(at(6).x, 12.f);
}

// The grid keeps the boxes of what does not fly (ground, walls, kinematic bodies) from step to
// step. Whatever changed one between two steps must count for the next step's bullets: a thing
// in (or above) a volley's lane is changed once the grid has filed it as it was.
TEST(PhysicsVolley, MeetsWhatChangedInItsLaneSinceTheLastStep) {
    struct Case {
        const char* what;
        float y;   // where the thing starts: 0 in the lane, 10 above it
        bool hit;  // the lane's bullet stops at its face
        std::function<void(GameObject&)> setUp, change;
    };
    auto boxOf = [](GameObject& o) { return o.getComponent<BoxCollider>(); };
    auto kinematic = [](GameObject& o) { o.addComponent<Rigidbody>().setIsKinematic(true); };
    auto down = [](GameObject& o) { o.transform().translate({0, -10, 0}); };
    auto up = [](GameObject& o) { o.transform().translate({0, 10, 0}); };
    auto disable = [&](GameObject& o) { boxOf(o)->setEnabled(false); };
    const std::vector<Case> cases = {
        {"kinematic body moved into the lane", 10, true, kinematic, down},
        {"kinematic body moved out of the lane", 0, false, kinematic, up},
        {"static collider moved into the lane", 10, true, nullptr, down},
        {"static collider moved out of the lane", 0, false, nullptr, up},
        {"static collider moved a little along the lane", 0, true, nullptr,
         [](GameObject& o) {
             o.transform().translate({-0.1f, 0, 0});
         }},
        {"kinematic body turned into the lane", 0, true,
         [&](GameObject& o) {
             kinematic(o);
             boxOf(o)->setSize({0.1f, 0.1f, 1.5f});
             o.transform().translate({0, 2.1f, 0});
             o.transform().setRotation(glm::angleAxis(glm::radians(90.f), glm::vec3(1, 0, 0)));
         },
         [](GameObject& o) {
             o.transform().setRotation(glm::quat(1, 0, 0, 0));
             o.transform().translate({0, -2.1f, 0});
         }},
        {"collider grown into the lane", 0, true,
         [&](GameObject& o) {
             boxOf(o)->setCenter({0, 1.5f, 0});
         },
         [&](GameObject& o) {
             boxOf(o)->setSize({0.1f, 4, 2});
         }},
        {"collider enabled", 0, true, disable, [&](GameObject& o) { boxOf(o)->setEnabled(true); }},
        {"collider disabled", 0, false, nullptr, disable},
        {"kinematic body's collider disabled", 0, false, kinematic, disable},
        {"layer changed to one bullets ignore", 0, false, nullptr,
         [](GameObject& o) { o.setLayer(9); }},
        {"layer changed to one bullets meet", 0, true, [](GameObject& o) { o.setLayer(9); },
         [](GameObject& o) { o.setLayer(0); }},
        {"kinematic body destroyed", 0, false, kinematic,
         [](GameObject& o) { o.world().destroy(o); }},
        {"static collider made a kinematic body and moved in", 10, true, nullptr,
         [&](GameObject& o) {
             kinematic(o);
             down(o);
         }},
        {"collider below a kinematic body moved in with it", 10, true,
         [&](GameObject& o) {
             kinematic(o);
             disable(o);
             auto& child = o.world().createObject("Child");
             child.setParent(&o);
             child.transform().setLocalPosition({0, 0, 0});
             child.addComponent<BoxCollider>().setSize({0.1f, 2, 2});
         },
         down},
    };
    // Each case in a world of its own, so that no other change files the grid's boxes anew.
    for (const Case& c : cases) {
        Log log;
        World w{log};
        PhysicsWorld ph{w};
        w.time().fixedDeltaTime = 0.02f;
        ph.ignoreLayerCollision(0, 9);
        auto& thing = w.createObject("Thing");
        thing.transform().setPosition({15, c.y, 0});
        thing.addComponent<BoxCollider>().setSize({0.1f, 2, 2});
        if (c.setUp) c.setUp(thing);
        std::vector<GameObject*> bullets;  // the first in the thing's lane, the rest beside it
        for (int i = 0; i < 50; ++i) {
            auto& o = w.createObject("Bullet");
            o.transform().setPosition({0, 0, 3.f * static_cast<float>(i)});
            o.addComponent<SphereCollider>().setRadius(0.04f);
            auto& rb = o.addComponent<Rigidbody>();
            rb.setUseGravity(false);
            rb.setVelocity({50, 0, 0});  // a metre a step
            bullets.push_back(&o);
        }
        auto& r = bullets[0]->addComponent<Recorder>();
        for (int i = 0; i < 5; ++i) w.frame(0.02);
        c.change(thing);
        for (int i = 0; i < 25; ++i) w.frame(0.02);
        const float x = bullets[0]->transform().position().x;
        if (c.hit) {
            EXPECT_EQ(r.enters.size(), 1u) << c.what;
            if (!r.enters.empty()) {
                EXPECT_EQ(r.enters[0].gameObject->root(), &thing) << c.what;
            }
            // Stopped at the thing's face where it is now (the little move: 0.1 m nearer).
            EXPECT_LT(x, thing.transform().position().x - 0.05f) << c.what;
        } else {
            EXPECT_TRUE(r.enters.empty()) << c.what;
            EXPECT_NEAR(x, 30, 1e-3f) << c.what;
        }
    }
}

// The simulation follows what moves: a collider below a falling body comes along, and a
// kinematic body that stops moving stops (its velocity was its last move).
TEST_F(PhysicsFixture, CollidersBelowAMovingBodyFollowItAndAStoppedKinematicBodyStops) {
    auto& ball0 = ball("Ball", {0, 10, 0}, 0.5f);
    auto& probe = world.createObject("Probe");
    probe.setParent(&ball0);
    probe.transform().setLocalPosition({0, 0, 2});
    probe.addComponent<SphereCollider>().setRadius(0.2f);
    probe.getComponent<SphereCollider>()->setIsTrigger(true);
    steps(50);
    const glm::vec3 p = probe.transform().position();
    ASSERT_LT(p.y, 6.f);
    auto found = physics.overlapSphere(p, 0.05f, kAllLayers, QueryTriggerInteraction::Collide);
    ASSERT_EQ(found.size(), 1u);
    EXPECT_EQ(&found[0]->gameObject(), &probe);

    auto& mover = world.createObject("Mover");
    mover.addComponent<Rigidbody>().setIsKinematic(true);
    mover.addComponent<BoxCollider>();
    auto* mrb = mover.getComponent<Rigidbody>();
    for (int i = 0; i < 5; ++i) {
        mover.transform().translate({0.1f, 0, 0});
        world.frame(0.02);
    }
    EXPECT_NEAR(mrb->velocity().x, 5, 1e-3);
    world.frame(0.02);
    EXPECT_EQ(mrb->velocity().x, 0);
    mover.transform().translate({0, 0.1f, 0});
    world.frame(0.02);
    EXPECT_NEAR(mrb->velocity().y, 5, 1e-3);
    EXPECT_EQ(mrb->velocity().x, 0);
}

// The closest-hit ray skips what lies beyond its nearest hit so far: through a crowd of
// walking capsules over ground, from many angles, it finds what the every-hit query lists
// first, and nothing when that list is empty.
TEST_F(PhysicsFixture, ClosestRayThroughAMovingCrowdIsTheFirstOfAllItsHits) {
    box("Ground", {0, -0.5f, 0}, {100, 1, 100});
    std::mt19937 rng(3);
    std::uniform_real_distribution<float> spread(-20, 20);
    std::vector<GameObject*> crowd;
    for (int i = 0; i < 150; ++i) {
        auto& s = world.createObject("Walker" + std::to_string(i));
        s.transform().setPosition({spread(rng), 0, spread(rng)});
        s.addComponent<Rigidbody>().setIsKinematic(true);
        auto& c = s.addComponent<CapsuleCollider>();
        c.setRadius(0.4f);
        c.setHeight(1.8f);
        c.setCenter({0, 0.9f, 0});
        crowd.push_back(&s);
    }
    int hits = 0;
    for (int round = 0; round < 30; ++round) {
        for (auto* s : crowd)  // each walks its way, leaving its broadphase box now and then
            s->transform().translate(
                {0.15f * std::sin(float(round) + s->transform().position().z), 0, 0.1f});
        world.frame(0.02);
        for (int r = 0; r < 20; ++r) {
            const glm::vec3 from(spread(rng), 1.7f, -40);
            const glm::vec3 dir =
                glm::normalize(glm::vec3(spread(rng), -1.7f + spread(rng) / 20, 40));
            const auto all = physics.raycastAll(from, dir, 100);
            RaycastHit h;
            const bool found = physics.raycast(from, dir, 100, kAllLayers, h);
            ASSERT_EQ(found, !all.empty()) << "round " << round << " ray " << r;
            if (!found) continue;
            ++hits;
            EXPECT_EQ(h.collider, all.front().collider) << "round " << round << " ray " << r;
            EXPECT_NEAR(h.distance, all.front().distance, 1e-4f);
        }
    }
    EXPECT_GT(hits, 100);  // the rays do meet the crowd and the ground
}

// Kinematic bodies moved in one step, many in a row and with a moved trigger among them: each
// is found by a ray where it went and not where it was, and the trigger meets the ones that
// came to it.
TEST_F(PhysicsFixture, EveryBodyOfALongRunOfMovesIsWhereItWentAfterTheStep) {
    std::vector<GameObject*> bodies;
    GameObject* gate = nullptr;
    for (int i = 0; i < 41; ++i) {
        if (i == 23) {  // a trigger in the middle of the run, moved with it
            gate = &world.createObject("Gate");
            gate->transform().setPosition({1000, 0, 0});
            gate->addComponent<BoxCollider>().setSize({4, 4, 4});
            gate->getComponent<BoxCollider>()->setIsTrigger(true);
            gate->addComponent<Rigidbody>().setIsKinematic(true);
            gate->addComponent<Recorder>();
        }
        auto& s = world.createObject("Body" + std::to_string(i));
        s.transform().setPosition({3.f * float(i), 0, 0});
        s.addComponent<Rigidbody>().setIsKinematic(true);
        auto& c = s.addComponent<CapsuleCollider>();
        c.setRadius(0.4f);
        c.setHeight(1.8f);
        c.setCenter({0, 0.9f, 0});
        bodies.push_back(&s);
    }
    world.frame(0.02);
    for (auto* s : bodies) s->transform().translate({0, 0, 50});
    gate->transform().setPosition({3.f * 40, 0, 50});  // where the last body goes
    world.frame(0.02);
    world.frame(0.02);
    for (size_t i = 0; i < bodies.size(); ++i) {
        const float x = 3.f * float(i);
        RaycastHit h;
        EXPECT_FALSE(physics.raycast({x, 1, -10}, {0, 0, 1}, 30, kAllLayers, h,
                                     QueryTriggerInteraction::Ignore))
            << "body " << i << " is still found where it was";
        ASSERT_TRUE(physics.raycast({x, 1, 40}, {0, 0, 1}, 30, kAllLayers, h,
                                    QueryTriggerInteraction::Ignore))
            << "body " << i;
        EXPECT_EQ(h.object, bodies[i]);
    }
    EXPECT_EQ(gate->getComponent<Recorder>()->triggerEnters, 1);
}

struct RayCase {
    const char* what;
    std::uint32_t mask;
    float maxDistance;
    QueryTriggerInteraction triggers;
    std::vector<std::string> expected;  // raycastAll, nearest first
};

class Raycasts : public PhysicsFixture, public ::testing::WithParamInterface<RayCase> {
  protected:
    void SetUp() override {
        PhysicsFixture::SetUp();
        box("Zone", {2, 0, 0}, {1, 1, 1}, 4).getComponent<BoxCollider>()->setIsTrigger(true);
        // Created out of distance order so the sort is what puts them in order.
        box("C", {15, 0, 0}, {1, 1, 1}, 3);
        box("A", {5, 0, 0}, {1, 1, 1}, 1);
        box("B", {10, 0, 0}, {1, 1, 1}, 2);
        box("Behind", {-5, 0, 0}, {1, 1, 1}, 1);
    }
};

TEST_P(Raycasts, AllHitsAreSortedAndFilteredAndTheFirstHitMatches) {
    const RayCase& rc = GetParam();
    auto hits = physics.raycastAll({0, 0, 0}, {2, 0, 0}, rc.maxDistance, rc.mask, rc.triggers);
    std::vector<std::string> names;
    for (auto& h : hits) names.push_back(h.object->name());
    EXPECT_EQ(names, rc.expected);
    for (size_t i = 1; i < hits.size(); ++i) EXPECT_LT(hits[i - 1].distance, hits[i].distance);

    RaycastHit first;
    bool any = physics.raycast({0, 0, 0}, {2, 0, 0}, rc.maxDistance, rc.mask, first, rc.triggers);
    ASSERT_EQ(any, !rc.expected.empty());
    if (!any) return;
    EXPECT_EQ(first.object->name(), rc.expected.front());
    EXPECT_EQ(first.collider, first.object->getComponent<Collider>());
    EXPECT_EQ(first.rigidbody, nullptr);
    EXPECT_NEAR(first.distance, first.object->transform().position().x - 0.5f, 1e-3);
    EXPECT_NEAR(first.point.x, first.distance, 1e-3);
    EXPECT_NEAR(first.normal.x, -1, 1e-3);
}

INSTANTIATE_TEST_SUITE_P(
    Cases, Raycasts,
    ::testing::Values(
        RayCase{"everything",
                kAllLayers,
                kInfinity,
                QueryTriggerInteraction::UseGlobal,
                {"Zone", "A", "B", "C"}},
        RayCase{
            "no triggers", kAllLayers, kInfinity, QueryTriggerInteraction::Ignore, {"A", "B", "C"}},
        RayCase{"layers 2 and 3",
                layerBit(2) | layerBit(3),
                kInfinity,
                QueryTriggerInteraction::UseGlobal,
                {"B", "C"}},
        RayCase{"short ray", kAllLayers, 9.6f, QueryTriggerInteraction::Ignore, {"A", "B"}},
        RayCase{"too short", kAllLayers, 4.4f, QueryTriggerInteraction::Ignore, {}},
        RayCase{"empty mask", 0, kInfinity, QueryTriggerInteraction::Collide, {}}),
    [](const auto& info) {
        std::string s = info.param.what;
        for (auto& ch : s)
            if (!isalnum(static_cast<unsigned char>(ch))) ch = '_';
        return s;
    });

TEST_F(PhysicsFixture, QueriesReportBodiesAndSweepsAndOverlaps) {
    auto& target = ball("Target", {0, 0, -10}, 1.f);
    target.getComponent<Rigidbody>()->setIsKinematic(true);
    box("Far", {0, 0, -30}, {2, 2, 2});

    RaycastHit h;
    ASSERT_TRUE(physics.raycast({0, 0, 0}, {0, 0, -1}, 100, kAllLayers, h));
    EXPECT_EQ(h.rigidbody, target.getComponent<Rigidbody>());
    EXPECT_NEAR(h.distance, 9, 1e-3);
    // A sphere of radius 0.5 passing 1.2 m to the side still grazes the 1 m ball.
    ASSERT_TRUE(physics.sphereCast({1.2f, 0, 0}, 0.5f, {0, 0, -1}, 100, kAllLayers, h));
    EXPECT_EQ(h.object, &target);
    EXPECT_FALSE(physics.raycast({1.2f, 0, 0}, {0, 0, -1}, 25, kAllLayers, h));

    auto near = physics.overlapSphere({0, 0, -12}, 1.5f);
    ASSERT_EQ(near.size(), 1u);
    EXPECT_EQ(&near[0]->gameObject(), &target);
    EXPECT_TRUE(physics.overlapSphere({0, 0, -12}, 1.5f, layerBit(5)).empty());
    EXPECT_EQ(physics.overlapSphere({0, 0, -20}, 12.f).size(), 2u);
}

TEST_F(PhysicsFixture, StaticCollidersFollowTheirObjectsWhenScriptsMoveThem) {
    auto& door = box("Door", {0, 0, -5}, {2, 2, 0.2f});
    RaycastHit h;
    ASSERT_TRUE(physics.raycast({0, 0, 0}, {0, 0, -1}, 20, kAllLayers, h));
    door.transform().setPosition({0, 0, -8});
    door.transform().setLocalScale({1, 1, 10});  // 2 m thick now
    steps(1);
    ASSERT_TRUE(physics.raycast({0, 0, 0}, {0, 0, -1}, 20, kAllLayers, h));
    EXPECT_NEAR(h.distance, 7, 1e-3);
}

TEST_F(PhysicsFixture, IgnoredLayersPassThroughEachOther) {
    box("Ground", {0, -0.5f, 0}, {100, 1, 100}, 1);
    auto& b = ball("Ball", {0, 1, 0}, 0.5f, 2);
    auto& br = b.addComponent<Recorder>();
    physics.ignoreLayerCollision(1, 2);
    EXPECT_TRUE(physics.getIgnoreLayerCollision(2, 1));
    steps(50);
    EXPECT_LT(b.transform().position().y, -1);
    EXPECT_TRUE(br.enters.empty());

    physics.ignoreLayerCollision(1, 2, false);
    b.transform().setPosition({0, 1, 0});
    b.getComponent<Rigidbody>()->setVelocity({0, 0, 0});
    steps(100);
    EXPECT_NEAR(b.transform().position().y, 0.5f, 0.02f);
    EXPECT_EQ(br.enters.size(), 1u);
}

TEST_F(PhysicsFixture, AnObjectDestroyedInACallbackGetsNoFurtherCallsAndLeavesAtFrameEnd) {
    auto& ground = box("Ground", {0, -0.5f, 0}, {100, 1, 100});
    auto& gr = ground.addComponent<Recorder>();
    gr.destroyOtherOnEnter = true;  // the ground's call comes first (older collider)
    auto& b = ball("Ball", {0, 1, 0}, 0.5f);
    std::vector<std::string> journal;  // outlives the ball's recorder
    b.addComponent<Recorder>().journal = &journal;
    Ref<GameObject> ballRef(&b);
    const size_t before = physics.bodyCount();

    for (int i = 0; i < 100 && gr.enters.empty(); ++i) world.frame(1.0 / 60);
    ASSERT_EQ(gr.enters.size(), 1u);
    EXPECT_TRUE(journal.empty());
    EXPECT_FALSE(ballRef);  // destroyed at the end of that frame
    EXPECT_EQ(physics.bodyCount(), before - 1);
    steps(10);  // nothing dangles
    EXPECT_EQ(gr.enters.size(), 1u);
}

TEST_F(PhysicsFixture, DestroyRequestedMidFrameHidesTheBodyAtOnce) {
    auto& wall = box("Wall", {0, 0, -5}, {2, 2, 2});
    RaycastHit h;
    ASSERT_TRUE(physics.raycast({0, 0, 0}, {0, 0, -1}, 20, kAllLayers, h));
    world.destroy(wall);
    EXPECT_FALSE(physics.raycast({0, 0, 0}, {0, 0, -1}, 20, kAllLayers, h));
    EXPECT_TRUE(physics.overlapSphere({0, 0, -5}, 3).empty());
    world.frame(1.0 / 60);
    EXPECT_EQ(physics.bodyCount(), 0u);

    // A Rigidbody removed on its own leaves a static collider behind, still hit by rays.
    auto& b = ball("Ball", {0, 0, -5}, 1);
    b.getComponent<Rigidbody>()->setUseGravity(false);
    ASSERT_TRUE(physics.raycast({0, 0, 0}, {0, 0, -1}, 20, kAllLayers, h));
    EXPECT_NE(h.rigidbody, nullptr);
    world.destroy(*b.getComponent<Rigidbody>());
    world.frame(1.0 / 60);
    ASSERT_TRUE(physics.raycast({0, 0, 0}, {0, 0, -1}, 20, kAllLayers, h));
    EXPECT_EQ(h.rigidbody, nullptr);
}

TEST_F(PhysicsFixture, ForcesAndVelocityFollowTheirModes) {
    auto& b = ball("Ball", {0, 0, 0}, 0.5f);
    auto* rb = b.getComponent<Rigidbody>();
    rb->setUseGravity(false);
    rb->setMass(2);
    rb->setAngularDrag(0);
    rb->addForce({0, 0, 4}, ForceMode::Impulse);         // Δv = 4 / 2
    rb->addForce({1, 0, 0}, ForceMode::VelocityChange);  // Δv = 1
    EXPECT_NEAR(rb->velocity().z, 2, 1e-4);
    steps(1);
    rb->addForce({0, 10, 0});  // over one step: Δv = F/m·dt = 0.1
    steps(1);
    EXPECT_NEAR(rb->velocity().x, 1, 1e-4);
    EXPECT_NEAR(rb->velocity().y, 0.1f, 1e-4);
    EXPECT_NEAR(rb->velocity().z, 2, 1e-4);
    steps(1);  // forces last one step only
    EXPECT_NEAR(rb->velocity().y, 0.1f, 1e-4);

    rb->setDrag(1);  // v *= e^-dt per step
    const float vx = rb->velocity().x;
    steps(1);
    EXPECT_NEAR(rb->velocity().x, vx * std::exp(-0.02f), 1e-4);
}

TEST(PhysicsLifetime, ComponentsBeforeAndAfterThePhysicsWorldAreSafe) {
    Log log;
    World world(log);
    auto& o = world.createObject("Early");
    o.addComponent<BoxCollider>();
    auto& rb = o.addComponent<Rigidbody>();
    rb.setVelocity({1, 0, 0});  // no physics yet: kept
    EXPECT_EQ(rb.velocity().x, 1);
    {
        PhysicsWorld physics(world);
        EXPECT_EQ(physics.bodyCount(), 1u);
        world.frame(0.02);
        EXPECT_GT(o.transform().position().x, 0);
    }
    world.frame(0.02);  // the physics world is gone; components carry on
    world.destroy(o);
    world.frame(0.02);
    EXPECT_EQ(world.objectCount(), 0u);
}

}  // namespace

namespace {

TEST_F(PhysicsFixture, KinematicBodiesMovedByScriptsMeetTriggersAndWakeSleepingBodies) {
    auto& zone = box("Zone", {10, 1, 0}, {2, 2, 2});
    zone.getComponent<BoxCollider>()->setIsTrigger(true);
    auto& zr = zone.addComponent<Recorder>();
    box("Ground", {0, -0.5f, 0}, {100, 1, 100});
    auto& crate = ball("Crate", {20, 0.5f, 0}, 0.5f);
    steps(200);  // the crate settles and falls asleep
    ASSERT_TRUE(crate.getComponent<Rigidbody>()->isSleeping());

    auto& mover = world.createObject("Mover");
    mover.transform().setPosition({0, 1, 0});
    mover.addComponent<Rigidbody>().setIsKinematic(true);
    mover.addComponent<CapsuleCollider>().setRadius(0.5f);
    auto* mrb = mover.getComponent<Rigidbody>();
    for (int i = 0; i < 300; ++i) {  // walks +X at 5 m/s through the zone and into the crate
        mover.transform().translate({0.1f, 0, 0});
        world.frame(0.02);
        if (i == 10) {
            EXPECT_NEAR(mrb->velocity().x, 5, 1e-3);  // its move becomes its velocity
        }
    }
    EXPECT_EQ(zr.triggerEnters, 1);
    EXPECT_EQ(zr.triggerExits, 1);
    EXPECT_GT(crate.transform().position().x, 25);  // pushed along, so it woke up
}

}  // namespace

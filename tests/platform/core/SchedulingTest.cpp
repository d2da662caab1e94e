// Named operations after a delay, routines, and time scale.
#include <gtest/gtest.h>

#include "platform/core/World.h"

using namespace platform;

namespace {

class Clock : public Component {
    KV_COMPONENT(Clock)
  public:
    int ticks = 0;
    std::vector<double> gameStamps, realStamps;
    void Tick() { ++ticks; }
    // Stamps the game clock, which follows the time scale; the real-time twin below stamps the
    // unscaled one.
    Routine GameWait(double s) {
        co_await WaitSeconds{s};
        gameStamps.push_back(world().time().time);
    }
    Routine RealWait(double s) {
        co_await WaitRealSeconds{s};
        realStamps.push_back(world().time().unscaledTime);
    }
    // Has no end of its own, so the count stops rising only when the world stops the routine.
    Routine Forever() {
        for (;;) {
            ++ticks;
            co_await WaitFrame{};
        }
    }
    // Scheduling finds an operation by the name registered here, so a name missing from this list
    // is reported as an error.
    static void describe(ClassBuilder<Clock>& c) { c.op("Tick", &Clock::Tick); }
};

// The log is declared before the world because members are built in that order and the world is
// constructed from it.
struct ScheduleFixture : ::testing::Test {
    Log log;
    std::shared_ptr<CaptureSink> sink = std::make_shared<CaptureSink>();
    World world{log};
    ScheduleFixture() { log.addSink(sink); }
    // Adding 0.5 rounds to the nearest frame: 1.01 s is 60.6 frames and runs 61.
    void seconds(double s) {
        for (int i = 0, n = static_cast<int>(s * 60 + 0.5); i < n; ++i) world.frame(1.0 / 60);
    }
};

}  // namespace

TEST_F(ScheduleFixture, EverySchedulingOfANameRuns) {
    auto& c = world.createObject("C").addComponent<Clock>();
    c.invoke("Tick", 0.5);
    c.invoke("Tick", 0.5);
    c.invoke("Tick", 1.0);
    EXPECT_TRUE(c.isInvoking("Tick"));
    seconds(0.6);
    EXPECT_EQ(c.ticks, 2);
    seconds(0.6);
    EXPECT_EQ(c.ticks, 3);
    EXPECT_FALSE(c.isInvoking("Tick"));
}

TEST_F(ScheduleFixture, CancelAndUnknownOperation) {
    auto& c = world.createObject("C").addComponent<Clock>();
    c.invoke("Tick", 0.2);
    c.invoke("Tick", 0.4);
    // One cancel removes both pending entries of the name.
    c.cancelInvoke("Tick");
    seconds(1);
    EXPECT_EQ(c.ticks, 0);
    c.invoke("Nope", 0.1);
    // No frame has run since the bad name was scheduled, so the error comes from the invoke call
    // itself.
    ASSERT_EQ(sink->errors().size(), 1u);
    EXPECT_NE(sink->errors()[0].find("'Nope'"), std::string::npos);
}

TEST_F(ScheduleFixture, TimeScaleZeroFreezesScheduledOperationsAndGameWaits) {
    auto& c = world.createObject("C").addComponent<Clock>();
    c.invoke("Tick", 0.5);
    c.startRoutine(c.GameWait(0.5));
    c.startRoutine(c.RealWait(0.5));
    // Frames go on at scale 0 but game time stands still, so the full 0.5 s is still owed when the
    // scale returns to 1.
    world.time().timeScale = 0;
    seconds(2);
    EXPECT_EQ(c.ticks, 0);
    EXPECT_TRUE(c.gameStamps.empty());
    ASSERT_EQ(c.realStamps.size(), 1u) << "real-time waits go on while paused";
    world.time().timeScale = 1;
    seconds(0.6);
    EXPECT_EQ(c.ticks, 1);
    EXPECT_EQ(c.gameStamps.size(), 1u);
}

TEST_F(ScheduleFixture, SlowMotionStretchesGameWaits) {
    auto& c = world.createObject("C").addComponent<Clock>();
    world.time().timeScale = 0.5f;
    c.startRoutine(c.GameWait(1.0));
    // At half speed 1.9 real seconds are 0.95 game seconds, just short of the wait; 0.2 more
    // brings it to 1.05.
    seconds(1.9);
    EXPECT_TRUE(c.gameStamps.empty());
    seconds(0.2);
    EXPECT_EQ(c.gameStamps.size(), 1u);
}

TEST_F(ScheduleFixture, RoutinesDieWithTheirObjectOrDeactivation) {
    auto& a = world.createObject("A");
    auto& ca = a.addComponent<Clock>();
    ca.startRoutine(ca.Forever());
    seconds(0.1);
    int before = ca.ticks;
    a.setActive(false);
    seconds(0.1);
    EXPECT_EQ(ca.ticks, before);
    a.setActive(true);
    seconds(0.1);
    EXPECT_EQ(ca.ticks, before) << "a stopped routine does not come back on reactivation";

    auto& b = world.createObject("B");
    auto& cb = b.addComponent<Clock>();
    cb.startRoutine(cb.Forever());
    cb.invoke("Tick", 0.5);
    world.destroy(b);
    // Runs well past the 0.5 s call still pending on the destroyed object, which must neither fire
    // nor log an error.
    seconds(1);
    EXPECT_EQ(world.routineCount(), 0u);
    EXPECT_TRUE(sink->errors().empty());
}

TEST_F(ScheduleFixture, RepeatingAndReScheduledEveryFrame) {
    auto& c = world.createObject("C").addComponent<Clock>();
    c.invokeRepeating("Tick", 0.25, 0.25);
    seconds(1.01);
    // Due at 0.25, 0.5, 0.75 and 1.0 s; the fifth would come at 1.25.
    EXPECT_EQ(c.ticks, 4);
    c.cancelInvoke();
    // Re-scheduling every frame keeps a bounded queue: one entry per frame of delay.
    for (int i = 0; i < 240; ++i) {
        c.invoke("Tick", 2.0);
        world.frame(1.0 / 60);
    }
    // A 2 s delay is 120 frames, so of the 240 entries made about the last 120 are still waiting;
    // the bound allows one more.
    EXPECT_LE(world.scheduledCount(), 121u);
}

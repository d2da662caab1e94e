/*
 * Checks that work finished on other threads takes effect only on the main thread, when the queue
 * is drained. The first tests drain a bare MainThreadQueue by hand; the SdkJobs tests go through
 * the host, where a timed job runs on the worker, posts its effect, and a following frame drains
 * it. Counter is the target of those effects and holds them to order, count and frame. A bound
 * callback refers to its target through a Ref, so the target may be gone by the time it runs.
 */
#include <gtest/gtest.h>

#include <atomic>
#include <thread>
#include <vector>

#include "SdkFixture.h"
#include "platform/core/GameObject.h"
#include "platform/sdk/MainThreadQueue.h"

using namespace sdktest;

namespace {

// value is changed by drained effects and copied by update(), both on the main thread, so neither
// field needs a lock. A direct write from the worker would race with update().
class Counter : public Component {
    KV_COMPONENT(Counter)
  public:
    int value = 0;
    std::vector<std::uint64_t> frames;                // the frame each effect ran in
    void update() override { seenInUpdate = value; }  // read by the frame while the worker posts
    int seenInUpdate = 0;
};

// Order is promised within a thread, not between threads. Joining first proves that posting alone
// runs nothing, even once all 1000 callbacks are queued.
TEST(MainThreadQueue, RunsPostsFromManyThreadsInOrderPerThreadAndOnlyOnDrain) {
    Log log;
    MainThreadQueue q(&log);
    std::vector<std::pair<int, int>> ran;  // (thread, sequence), main thread only
    std::vector<std::thread> threads;
    for (int t = 0; t < 4; ++t)
        threads.emplace_back([&, t] {
            for (int i = 0; i < 250; ++i) q.post([&ran, t, i] { ran.emplace_back(t, i); });
        });
    for (auto& th : threads) th.join();
    EXPECT_TRUE(ran.empty());
    EXPECT_EQ(q.drain(), 1000u);
    ASSERT_EQ(ran.size(), 1000u);
    int next[4] = {0, 0, 0, 0};
    // next[t] is the sequence number due from thread t, so a lost, repeated or reordered callback
    // fails here however the threads interleave.
    for (auto [t, i] : ran) EXPECT_EQ(i, next[t]++);
}

// The first drain handles the three callbacks queued beforehand and counts the throwing one. The
// callback posted from inside waits for the second drain, so one that reposts itself cannot keep a
// drain going for ever.
TEST(MainThreadQueue, PostsMadeWhileDrainingWaitAndAThrowIsLoggedNotFatal) {
    Log log;
    auto sink = std::make_shared<CaptureSink>();
    log.addSink(sink);
    MainThreadQueue q(&log);
    int later = 0, after = 0;
    q.post([&] { q.post([&] { ++later; }); });
    q.post([] { throw std::runtime_error("bad callback"); });
    q.post([&] { ++after; });
    EXPECT_EQ(q.drain(), 3u);
    EXPECT_EQ(after, 1);
    EXPECT_EQ(later, 0);
    EXPECT_TRUE(sink->contains("SDK callback failed on the main thread: bad callback"));
    EXPECT_EQ(q.drain(), 1u);
    EXPECT_EQ(later, 1);
}

TEST(MainThreadQueue, BoundCallbackSkipsAComponentDestroyedBeforeTheDrain) {
    Log log;
    World world(log);
    MainThreadQueue q(&log);
    auto& o = world.createObject("Target");
    auto& c = o.addComponent<Counter>();
    auto cb = q.bind(Ref<Counter>(&c), [](Counter& self, int by) { self.value += by; });
    std::thread([&] { cb(2); }).join();
    q.drain();
    EXPECT_EQ(c.value, 2);

    std::thread([&] { cb(5); }).join();  // pending while the object goes
    // From the next frame on, c refers to a destroyed component and must not be read, so the test
    // checks only the drain's count.
    world.destroy(o);
    world.frame(1.0 / 60);
    EXPECT_EQ(q.drain(), 1u);  // it ran, and found nothing to call
}

struct SdkJobs : SdkFixture {};

TEST_F(SdkJobs, AJobDueAtATimeTakesEffectAtTheStartOfTheNextFrame) {
    auto& o = world.createObject("Target");
    auto& c = o.addComponent<Counter>();
    const Ref<Counter> ref(&c);
    std::atomic<bool> onWorker{false};
    const auto mainId = std::this_thread::get_id();
    frames(1);
    host().core().after(0.51, {}, [&, post = host().queue().bind(ref, [this](Counter& self) {
                            ++self.value;
                            self.frames.push_back(world.time().frameCount);
                        })] {
        onWorker = std::this_thread::get_id() != mainId;
        post();
    });
    const auto start = world.time().frameCount;
    seconds(1);
    EXPECT_TRUE(onWorker);
    ASSERT_EQ(c.frames.size(), 1u);
    // Asked for at 1/60 s, due at 0.527 s: frame 32 (0.533 s) hands it to the worker, and its
    // effect is drained at the start of frame 33.
    EXPECT_EQ(c.frames[0], start + 32);
}

// The first job's main part returns false, so its worker part is dropped. The second is cancelled
// before it is due and runs neither part. The third runs both, which gives 2 for main and 1 for
// worker.
TEST_F(SdkJobs, MainPartCanDropTheWorkerPartAndCancelStopsBoth) {
    int main = 0;
    std::atomic<int> worker{0};
    host().core().after(
        0.1,
        [&] {
            ++main;
            return false;
        },
        [&] { ++worker; });
    auto t = host().core().after(
        0.1,
        [&] {
            ++main;
            return true;
        },
        [&] { ++worker; });
    host().core().cancel(t);
    host().core().after(
        0.1,
        [&] {
            ++main;
            return true;
        },
        [&] { ++worker; });
    seconds(0.5);
    // The worker part runs on another thread, so the host is settled before its counter is read.
    host().settle();
    EXPECT_EQ(main, 2);
    EXPECT_EQ(worker.load(), 1);
}

// Callbacks land on the worker while frames run; under ThreadSanitizer this is the race the
// queue exists to prevent.
TEST_F(SdkJobs, ManyCallbacksRacingWithFramesAllArriveOnce) {
    auto& o = world.createObject("Target");
    auto& c = o.addComponent<Counter>();
    const Ref<Counter> ref(&c);
    auto post = host().queue().bind(ref, [](Counter& self) { ++self.value; });
    // Jobs fall due every 4 ms, about four to a frame, and the last at 2.396 s. The 3 s that
    // follow leave frames to drain it and for update() to see the full total.
    for (int i = 0; i < 600; ++i) host().core().after(i * 0.004, {}, [post] { post(); });
    seconds(3);
    EXPECT_EQ(c.value, 600);
    EXPECT_EQ(c.seenInUpdate, 600);
}

}  // namespace

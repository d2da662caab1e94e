#include <gtest/gtest.h>

#include "platform/tween/Tweener.h"

using namespace platform;

namespace {

constexpr double kFrame = 0.05;

// A component holding a value, standing in for an image's alpha or a rect's position.
class Fader : public Component {
    KV_COMPONENT(Fader)
  public:
    float alpha = 1;
    glm::vec2 anchored{0};
    int sets = 0;
};

struct TweenWorld : ::testing::Test {
    std::shared_ptr<CaptureSink> sink = std::make_shared<CaptureSink>();
    Log log;
    World world{log};
    Tweener tweener{world};

    TweenWorld() { log.addSink(sink); }
    Fader& fader(const char* name = "Bg") { return world.createObject(name).addComponent<Fader>(); }
    TweenHandle fade(Fader& f, float to, float seconds, Ease e = Ease::Linear,
                     TimeMode m = TimeMode::Game) {
        return tweener.to(
            &f, [&f] { return f.alpha; },
            [&f](float a) {
                f.alpha = a;
                ++f.sets;
            },
            to, seconds, e, m);
    }
    void frames(int n) {
        for (int i = 0; i < n; ++i) world.frame(kFrame);
    }
};

TEST_F(TweenWorld, MovesFromWhereTheValueStandsToExactlyTheTarget) {
    Fader& f = fader();
    f.alpha = 0.2f;
    int completed = 0;
    auto h = fade(f, 1.0f, 0.3f).onComplete([&] { ++completed; });
    frames(3);  // 0.15 s of 0.3
    EXPECT_NEAR(f.alpha, 0.6f, 1e-5f);
    EXPECT_TRUE(h.active());
    frames(3);
    EXPECT_EQ(f.alpha, 1.0f);
    EXPECT_EQ(completed, 1);
    EXPECT_FALSE(h.active());
    frames(3);
    EXPECT_EQ(completed, 1) << "completion runs once";
    EXPECT_EQ(tweener.count(), 0u);
    h.onComplete([] {}).setTimeScale(2).kill(true);  // a finished handle is inert
}

TEST_F(TweenWorld, Vec2AndColourTweensReachTheirTargets) {
    Fader& f = fader();
    Color c{1, 1, 1, 1};
    tweener.to(
        &f, [&f] { return f.anchored; }, [&f](glm::vec2 p) { f.anchored = p; }, glm::vec2(-300, 40),
        0.2f);
    tweener.to(
        &f, [&c] { return c; }, [&c](Color v) { c = v; }, Color{0, 0, 0, 0.5f}, 0.2f,
        Ease::InOutSine);
    frames(2);
    EXPECT_GT(f.anchored.x, -300.0f);
    EXPECT_LT(f.anchored.x, 0.0f);
    frames(2);
    EXPECT_EQ(f.anchored, glm::vec2(-300, 40));
    EXPECT_EQ(c, (Color{0, 0, 0, 0.5f}));
}

// Destroying the target mid-tween: the setter and the completion never run again, and
// nothing touches the freed object.
TEST_F(TweenWorld, DestroyedTargetCancelsTheTweenSafely) {
    struct Case {
        const char* what;
        bool destroyObject;  // else only the component
        int destroyAfterFrames;
    };
    const Case cases[] = {
        {"object", true, 2}, {"component", false, 2}, {"object before start", true, 0}};
    for (const Case& k : cases) {
        Fader& f = fader(k.what);
        GameObject& o = f.gameObject();
        bool completed = false;
        fade(f, 0.0f, 0.3f)
            .onComplete([&] { completed = true; })
            .setDelay(k.destroyAfterFrames == 0 ? 0.1f : 0);
        frames(k.destroyAfterFrames);
        if (k.destroyObject)
            world.destroy(o);
        else
            world.destroy(f);
        // From the request on the tween is gone; after the frame f is freed, so a setter
        // that still ran would be a use after free (the sanitizer build sees it).
        EXPECT_EQ(tweener.count(), 0u) << k.what;
        frames(10);
        EXPECT_FALSE(completed) << k.what;
        EXPECT_TRUE(sink->errors().empty()) << k.what;
        if (!k.destroyObject) world.destroy(o);
        frames(1);
    }
}

TEST_F(TweenWorld, CallbackThatDestroysItsTargetIsSafe) {
    Fader& f = fader();
    GameObject& o = f.gameObject();
    bool secondRan = false;
    fade(f, 0.f, 0.1f).onComplete([&] { world.destroy(o); });
    // Same target, ends the same frame: it must not call back into a dying object.
    fade(f, 0.f, 0.1f).onComplete([&] { secondRan = true; });
    frames(5);
    EXPECT_FALSE(secondRan);
    EXPECT_TRUE(sink->errors().empty());
}

TEST_F(TweenWorld, KillByTargetWithOrWithoutCompletion) {
    Fader& a = fader("A");
    Fader& b = fader("B");
    int doneA = 0, doneB = 0;
    fade(a, 0.0f, 1.0f).onComplete([&] { ++doneA; });
    fade(b, 0.0f, 1.0f).onComplete([&] { ++doneB; });
    frames(2);
    EXPECT_TRUE(tweener.isTweening(a));
    EXPECT_EQ(tweener.kill(a, true), 1);
    EXPECT_EQ(a.alpha, 0.0f);
    EXPECT_EQ(doneA, 1);
    float bNow = b.alpha;
    EXPECT_EQ(tweener.kill(b), 1);
    frames(5);
    EXPECT_EQ(b.alpha, bNow);
    EXPECT_EQ(doneB, 0);
    EXPECT_FALSE(tweener.isTweening(a));
    EXPECT_FALSE(tweener.isTweening(b));
}

// Game time stops at time scale 0, real time does not; a tween's own scale multiplies.
TEST_F(TweenWorld, ClocksAndTimeScales) {
    struct Case {
        TimeMode mode;
        float worldScale, tweenScale, expected;
    };
    const Case cases[] = {
        {TimeMode::Game, 1, 1, 0.5f}, {TimeMode::Game, 0, 1, 1.0f},
        {TimeMode::Real, 0, 1, 0.5f}, {TimeMode::Game, 0.5f, 1, 0.75f},
        {TimeMode::Game, 1, 0, 1.0f}, {TimeMode::Game, 1, 0.5f, 0.75f},
    };
    for (const Case& k : cases) {
        Fader& f = fader();
        fade(f, 0.0f, 1.0f, Ease::Linear, k.mode).setTimeScale(k.tweenScale);
        world.time().timeScale = k.worldScale;
        frames(10);  // 0.5 s of real time
        world.time().timeScale = 1;
        EXPECT_NEAR(f.alpha, k.expected, 1e-5f)
            << int(k.mode) << " " << k.worldScale << " " << k.tweenScale;
        world.destroy(f.gameObject());
        frames(1);
    }
}

TEST_F(TweenWorld, DelayWaitsAndReadsTheStartWhenItMoves) {
    Fader& f = fader();
    fade(f, 1.0f, 0.2f).setDelay(0.1f);
    f.alpha = 0.0f;
    frames(1);
    EXPECT_EQ(f.sets, 0);
    f.alpha = 0.5f;  // moved during the delay: the tween starts from here
    frames(2);       // the delay ends with the second frame; the third moves a quarter
    EXPECT_NEAR(f.alpha, 0.625f, 1e-5f);
}

TEST_F(TweenWorld, ChainedTweenStartsNextFrame) {
    Fader& f = fader();
    f.alpha = 0;
    fade(f, 1.0f, 0.1f).onComplete([&] { fade(f, 0.0f, 0.1f); });
    frames(2);
    EXPECT_EQ(f.alpha, 1.0f);
    EXPECT_EQ(tweener.count(), 1u);
    frames(2);
    EXPECT_EQ(f.alpha, 0.0f);
}

TEST_F(TweenWorld, ThrowingSetterEndsOnlyItsTween) {
    Fader& f = fader();
    Fader& g = fader("Other");
    g.alpha = 0;
    tweener.to(
        &f, [] { return 0.f; }, [](float) { throw EmptyReference("empty reference to Image"); },
        1.f, 0.2f);
    fade(g, 1.0f, 0.2f);
    frames(4);
    EXPECT_EQ(g.alpha, 1.0f);
    ASSERT_EQ(sink->errors().size(), 1u);
    EXPECT_EQ(sink->errors()[0], "tween failed: empty reference to Image");
}

TEST_F(TweenWorld, LoopsRestartOrYoyo) {
    Fader& a = fader("A");
    Fader& b = fader("B");
    a.alpha = b.alpha = 0;
    int doneB = 0;
    fade(a, 1.0f, 0.2f).setLoops(-1, LoopType::Restart);
    fade(b, 1.0f, 0.2f).setLoops(2, LoopType::Yoyo).onComplete([&] { ++doneB; });
    frames(5);  // 0.25 s: a is in its second cycle, b on its way back
    EXPECT_NEAR(a.alpha, 0.25f, 1e-5f);
    EXPECT_NEAR(b.alpha, 0.75f, 1e-5f);
    frames(3);
    EXPECT_EQ(b.alpha, 0.0f) << "an even yoyo ends where it began";
    EXPECT_EQ(doneB, 1);
    EXPECT_TRUE(tweener.isTweening(a));
}

TEST(Ease, CurvesMeetTheirEnds) {
    for (int i = 0; i <= static_cast<int>(Ease::OutBounce); ++i) {
        Ease e = static_cast<Ease>(i);
        EXPECT_NEAR(ease(e, 0), 0.0f, 1e-5f) << EnumNames<Ease>::get()[i];
        EXPECT_NEAR(ease(e, 1), 1.0f, 1e-5f) << EnumNames<Ease>::get()[i];
    }
    EXPECT_FLOAT_EQ(ease(Ease::InQuad, 0.5f), 0.25f);
    EXPECT_FLOAT_EQ(ease(Ease::OutQuad, 0.5f), 0.75f);
    EXPECT_FLOAT_EQ(ease(Ease::InOutCubic, 0.5f), 0.5f);
    EXPECT_GT(ease(Ease::OutBack, 0.7f), 1.0f) << "back overshoots";
    EXPECT_LT(ease(Ease::InBack, 0.2f), 0.0f);
    EXPECT_EQ(EnumNames<Ease>::get().size(), static_cast<size_t>(Ease::OutBounce) + 1);
}

}  // namespace

// The Animation and Animator components in a world: playing, fading, wrap modes, time.
#include <gtest/gtest.h>

#include <glm/gtc/quaternion.hpp>

#include <cmath>
#include <cstring>
#include <iterator>

#include "platform/anim/AnimComponents.h"
#include "platform/anim/AnimProperty.h"

using namespace platform;

namespace {

constexpr double kFrame = 0.05;  // a round frame time keeps expected values exact

float angleAboutX(const glm::quat& q) {
    return glm::degrees(2.0f * std::atan2(q.x, q.w));
}

// A clip that holds the part "Arm" at `degrees` about X (absolute), over one second.
AnimationClip holdArm(const char* name, float degrees, WrapMode wrap = WrapMode::Loop) {
    AnimationClip c;
    c.name = name;
    c.length = 1.0f;
    c.wrapMode = wrap;
    TransformTrack t;
    t.path = "Arm";
    t.rotation = {{0, eulerDegrees({degrees, 0, 0})}, {1, eulerDegrees({degrees, 0, 0})}};
    c.tracks.push_back(t);
    return c;
}

// A relative clip on the object itself: up 0.1 at 1 s, back at 2 s, looping.
AnimationClip bob() {
    AnimationClip c;
    c.name = "bob";
    c.length = 2.0f;
    c.wrapMode = WrapMode::Loop;
    TransformTrack t;
    t.relative = true;
    t.position = {{0, {0, 0, 0}}, {1, {0, 0.1f, 0}}, {2, {0, 0, 0}}};
    c.tracks.push_back(t);
    return c;
}

// A clip that moves the part "Arm" along X from 0 to `to` over its length.
AnimationClip slideArm(const char* name, float length, float to, WrapMode wrap) {
    AnimationClip c;
    c.name = name;
    c.length = length;
    c.wrapMode = wrap;
    TransformTrack t;
    t.path = "Arm";
    t.position = {{0, {0, 0, 0}}, {length, {to, 0, 0}}};
    c.tracks.push_back(t);
    return c;
}

struct AnimWorld : ::testing::Test {
    std::shared_ptr<CaptureSink> sink = std::make_shared<CaptureSink>();
    Log log;
    World world{log};
    ClipLibrary lib;
    AnimationSystem system{world};

    AnimWorld() {
        log.addSink(sink);
        world.setService<ClipLibrary>(&lib);
        lib.add(holdArm("down", 0));
        lib.add(holdArm("up", 90));
        lib.add(slideArm("slide", 1.0f, 10.0f, WrapMode::Once));
        lib.add(slideArm("slideLoop", 1.0f, 10.0f, WrapMode::Loop));
        lib.add(slideArm("slideClamp", 1.0f, 10.0f, WrapMode::ClampForever));
    }
    ~AnimWorld() override { world.setService<ClipLibrary>(nullptr); }

    GameObject& figure(const char* name = "Figure") {
        GameObject& o = world.createObject(name);
        world.createObject("Arm", &o);
        return o;
    }
    Transform& arm(GameObject& o) { return o.findChild("Arm")->transform(); }
    void frames(int n) {
        for (int i = 0; i < n; ++i) world.frame(kFrame);
    }
};

TEST_F(AnimWorld, CrossFadeMovesWeightLinearlyAndStopsTheOldState) {
    GameObject& o = figure();
    auto& anim = o.addComponent<Animation>();
    anim.play("down");
    frames(1);
    ASSERT_TRUE(anim.crossFade("up", 0.2f));
    // Weight moves by frame / fade = 0.25 a frame; the two always add up to 1.
    const float expectUp[] = {0.25f, 0.5f, 0.75f, 1.0f};
    for (float up : expectUp) {
        frames(1);
        EXPECT_FLOAT_EQ(anim.state("up")->weight(), up);
        EXPECT_FLOAT_EQ(anim.state("down")->weight() + anim.state("up")->weight(), 1.0f);
        // Rotations blend as the normalized weighted sum of the two quaternions.
        const float h = glm::radians(45.0f);
        float expected =
            glm::degrees(2 * std::atan2(up * std::sin(h), (1 - up) + up * std::cos(h)));
        EXPECT_NEAR(angleAboutX(arm(o).localRotation()), expected, 1e-3f);
    }
    EXPECT_NEAR(angleAboutX(arm(o).localRotation()), 90.0f, 1e-3f);
    EXPECT_FALSE(anim.isPlaying("down")) << "a state faded to nothing stops";
    EXPECT_TRUE(anim.isPlaying("up"));
    // Cross-fading again to the current state changes nothing.
    anim.crossFade("up", 0.2f);
    frames(1);
    EXPECT_FLOAT_EQ(anim.state("up")->weight(), 1.0f);
}

TEST_F(AnimWorld, FadingInFromRestBlendsWithTheRestPose) {
    GameObject& o = figure();
    arm(o).setLocalRotation(eulerDegrees({-30, 0, 0}));  // the rest pose
    auto& anim = o.addComponent<Animation>();
    anim.blend("up", 0.5f, 0);  // half weight, nothing else playing
    frames(1);
    EXPECT_NEAR(angleAboutX(arm(o).localRotation()), 30.0f, 0.01f);  // halfway from -30 to 90
    anim.stop();
    frames(1);
    EXPECT_NEAR(angleAboutX(arm(o).localRotation()), 30.0f, 0.01f)
        << "nothing playing: the pose holds";
}

TEST_F(AnimWorld, OnceHoldsItsLastFrameThenStopsAndReplaysFromTheStart) {
    GameObject& o = figure();
    auto& anim = o.addComponent<Animation>();
    anim.play("slide");
    frames(10);  // 0.5 s
    EXPECT_NEAR(arm(o).localPosition().x, 5.0f, 1e-4f);
    EXPECT_TRUE(anim.isPlaying("slide"));
    frames(11);  // past the end
    EXPECT_FLOAT_EQ(arm(o).localPosition().x, 10.0f) << "the last frame is shown";
    EXPECT_FALSE(anim.isPlaying("slide"));
    EXPECT_FALSE(anim.isPlaying());
    EXPECT_GE(anim.state("slide")->normalizedTime(), 1.0f)
        << "a reader that waits for the end sees it";
    anim.play("slide");
    frames(1);
    EXPECT_NEAR(arm(o).localPosition().x, 0.5f, 1e-4f);
}

TEST_F(AnimWorld, PlayKeepsARunningStateGoingAndStopsTheOthers) {
    GameObject& o = figure();
    auto& anim = o.addComponent<Animation>();
    anim.play("slideLoop");
    anim.blend("up", 1.0f, 0);
    frames(4);
    anim.play("slideLoop");
    EXPECT_FALSE(anim.isPlaying("up"));
    EXPECT_NEAR(anim.state("slideLoop")->time(), 0.2f, 1e-5f) << "no rewind";
}

// A loop's time is not wrapped: normalized time past 1 tells a cycle has gone by, and a
// reader may rewind it (the enemy gun's once-per-cycle rule).
TEST_F(AnimWorld, LoopNormalizedTimeCountsCyclesAndCanBeRewound) {
    GameObject& o = figure();
    auto& anim = o.addComponent<Animation>();
    anim.play("slideLoop");
    frames(25);  // 1.25 s
    AnimationState* s = anim.state("slideLoop");
    EXPECT_NEAR(s->normalizedTime(), 1.25f, 1e-5f);
    EXPECT_NEAR(arm(o).localPosition().x, 2.5f, 1e-3f);
    s->setNormalizedTime(0);
    frames(1);
    EXPECT_NEAR(s->normalizedTime(), 0.05f, 1e-5f);
}

TEST_F(AnimWorld, ClampForeverKeepsPlayingAtTheLastFrame) {
    GameObject& o = figure();
    auto& anim = o.addComponent<Animation>();
    anim.state("slide")->setWrapMode(WrapMode::ClampForever);  // a corpse's death clip
    anim.play("slide");
    frames(40);
    EXPECT_TRUE(anim.isPlaying("slide"));
    EXPECT_FLOAT_EQ(arm(o).localPosition().x, 10.0f);
}

// State speed and the global time scale multiply; a time scale of 0 holds every clip.
TEST_F(AnimWorld, SpeedAndTimeScaleSetThePace) {
    struct Case {
        float speed, timeScale, expectedX;
    };
    const Case cases[] = {{1, 1, 5},       {0.5f, 1, 2.5f}, {2, 1, 10},
                          {1, 0.5f, 2.5f}, {1, 0, 0},       {-1, 1, 5}};
    for (const Case& k : cases) {
        GameObject& o = figure();
        auto& anim = o.addComponent<Animation>();
        anim.state("slideClamp")->setSpeed(k.speed);
        anim.play("slideClamp");
        world.time().timeScale = k.timeScale;
        frames(10);  // 0.5 s of real time
        world.time().timeScale = 1;
        EXPECT_NEAR(arm(o).localPosition().x, k.expectedX, 1e-4f)
            << "speed " << k.speed << " scale " << k.timeScale;
        world.destroy(o);
    }
}

TEST_F(AnimWorld, UnknownClipLogsOnceAndDoesNothing) {
    GameObject& o = figure();
    auto& anim = o.addComponent<Animation>();
    for (int i = 0; i < 5; ++i) {
        EXPECT_FALSE(anim.play("nope"));
        EXPECT_FALSE(anim.crossFade("nope", 0.2f));
        frames(1);
    }
    EXPECT_FALSE(anim.isPlaying("nope"));
    EXPECT_EQ(anim.state("nope"), nullptr);
    ASSERT_EQ(sink->errors().size(), 1u);
    EXPECT_NE(sink->errors()[0].find("no animation clip named 'nope'"), std::string::npos);
}

TEST_F(AnimWorld, PlaysAutomaticallyAndStopsWhenDisabled) {
    GameObject& o = world.createObject("Fig");
    world.createObject("Arm", &o);
    o.setActive(false);
    auto& anim = o.addComponent<Animation>();
    anim.clip = {"slideClamp"};
    anim.clips = {{"up"}};
    o.setActive(true);
    EXPECT_TRUE(anim.isPlaying("slideClamp"));
    frames(4);
    float x = arm(o).localPosition().x;
    anim.setEnabled(false);
    EXPECT_FALSE(anim.isPlaying());
    frames(4);
    EXPECT_FLOAT_EQ(arm(o).localPosition().x, x)
        << "a disabled player leaves its parts where they are";
    anim.setEnabled(true);
    EXPECT_TRUE(anim.isPlaying("slideClamp"));
}

TEST_F(AnimWorld, RelativeTracksMoveAroundTheRestPose) {
    GameObject& o = world.createObject("Crate");
    o.transform().setLocalPosition({5, 2, 0});
    auto& anim = o.addComponent<Animation>();
    lib.add(bob());
    ASSERT_TRUE(anim.play("bob"));
    frames(20);
    EXPECT_NEAR(o.transform().localPosition().x, 5.0f, 1e-5f);
    EXPECT_NEAR(o.transform().localPosition().y, 2.1f, 1e-4f);
}

TEST_F(AnimWorld, MissingPartsAndDestroyedPartsAreSkipped) {
    GameObject& o = world.createObject("NoArm");
    auto& anim = o.addComponent<Animation>();
    anim.play("slideLoop");
    frames(3);
    EXPECT_TRUE(sink->errors().empty());
    EXPECT_EQ(
        sink->count("Animation on NoArm: animated part 'Arm' not found; that track is skipped"),
        1u);

    GameObject& f = figure("WithArm");
    auto& a2 = f.addComponent<Animation>();
    a2.play("slideLoop");
    frames(2);
    world.destroy(*f.findChild("Arm"));
    frames(3);
    world.destroy(f);  // the player goes with its object
    frames(2);
    EXPECT_TRUE(sink->errors().empty());
    EXPECT_EQ(system.playerCount(), 1u);
}

TEST_F(AnimWorld, PropertyTracksGoThroughTheirBinding) {
    static std::map<const GameObject*, float> alpha;
    registerAnimProperty(
        "test.alpha",
        {[](GameObject& g) { return std::strcmp(g.name().c_str(), "Img") == 0; },
         [](GameObject& g) { return alpha[&g]; }, [](GameObject& g, float v) { alpha[&g] = v; }});
    AnimationClip fade;
    fade.name = "fade";
    fade.length = 1.0f;
    fade.properties.push_back({"", "test.alpha", {{0, 0.f}, {1, 1.f}}, Interpolation::Linear});
    lib.add(fade);
    GameObject& img = world.createObject("Img");
    GameObject& other = world.createObject("Other");
    img.addComponent<Animation>().play("fade");
    other.addComponent<Animation>().play("fade");
    frames(10);
    EXPECT_NEAR(alpha[&img], 0.5f, 1e-5f);
    EXPECT_EQ(alpha.count(&other), 0u) << "an object without the property is left alone";
    alpha.clear();
}

namespace {
// The parts whose transforms changed, in the order they were told (as the physics hears of them).
struct HeardChanges : ObjectWatch {
    std::vector<std::string> parts;
    void objectChanged(GameObject& o) override { parts.push_back(o.name()); }
};

// A jointed figure of its own: a spine with a head and four two-part limbs.
const char* const kJoints[] = {"Hips",
                               "Hips/Chest",
                               "Hips/Chest/Neck",
                               "Hips/Chest/ArmL",
                               "Hips/Chest/ArmL/HandL",
                               "Hips/Chest/ArmR",
                               "Hips/Chest/ArmR/HandR",
                               "Hips/LegL",
                               "Hips/LegL/FootL",
                               "Hips/LegR",
                               "Hips/LegR/FootR"};
constexpr int kJointCount = static_cast<int>(std::size(kJoints));

// A relative clip that swings the figure's joints out and back, naming them from `first` on
// (clips name the parts in orders of their own) and leaving out every `skip`-th one (a clip
// need not move every part); the hips also dip.
AnimationClip swing(const char* name, float length, WrapMode wrap, float degrees, int first,
                    int skip) {
    AnimationClip c;
    c.name = name;
    c.length = length;
    c.wrapMode = wrap;
    for (int k = 0; k < kJointCount; ++k) {
        const int i = (first + k) % kJointCount;
        if (skip > 0 && i % skip == skip - 1) continue;
        TransformTrack t;
        t.path = kJoints[i];
        t.relative = true;
        const float a = degrees * (1 + 0.1f * static_cast<float>(i));
        t.rotation = {{0, eulerDegrees({0, 0, 0})},
                      {length / 2, eulerDegrees({a, 0.3f * a, -0.2f * a})},
                      {length, eulerDegrees({0, 0, 0})}};
        if (i == 0)
            t.position = {
                {0, {0, 0, 0}}, {length / 2, {0, -0.002f * degrees, 0.05f}}, {length, {0, 0, 0}}};
        c.tracks.push_back(t);
    }
    return c;
}

// A jointed figure in a world of its own, its clips, and its pose as raw floats.
struct JointedFigure {
    Log log;
    ClipLibrary clips;
    World world{log};
    AnimationSystem system{world};
    GameObject* figure = nullptr;
    Animation* anim = nullptr;
    HeardChanges heard;
    JointedFigure() {
        clips.add(swing("idle", 3.0f, WrapMode::Loop, 3, 4, 0));
        clips.add(swing("walk", 1.0f, WrapMode::Loop, 30, 0, 0));
        clips.add(swing("run", 0.66f, WrapMode::Loop, 45, 7, 0));
        clips.add(swing("fire", 0.6f, WrapMode::Loop, 12, 2, 3));
        clips.add(swing("hit", 0.5f, WrapMode::Once, 20, 9, 4));
        clips.add(swing("die", 1.2f, WrapMode::Once, 80, 5, 0));
        clips.add(swing("sit", 4.0f, WrapMode::Loop, 60, 1, 2));
        world.setService<ClipLibrary>(&clips);
        figure = &world.createObject("Figure");
        for (const char* path : kJoints) {
            std::string p = path;
            size_t slash = p.rfind('/');
            GameObject* parent =
                slash == std::string::npos ? figure : figure->findChild(p.substr(0, slash));
            world.createObject(slash == std::string::npos ? p : p.substr(slash + 1), parent)
                .transform()
                .setWatcher_(&heard);
        }
        anim = &figure->addComponent<Animation>();
    }
    ~JointedFigure() { world.setService<ClipLibrary>(nullptr); }
    std::vector<float> pose() {
        std::vector<float> out;
        for (const char* path : kJoints) {
            Transform& t = figure->findChild(path)->transform();
            for (int i = 0; i < 3; ++i) out.push_back(t.localPosition()[i]);
            for (int i = 0; i < 4; ++i) out.push_back(t.localRotation()[i]);
            // Reading the world pose lets the next frame's changes be heard again.
            for (int i = 0; i < 3; ++i) out.push_back(t.position()[i]);
        }
        return out;
    }
};
}  // namespace

// Two worlds given the same calls at the same frame times end with identical transforms.
TEST(AnimDeterminism, SameInputSameTransformsEveryFrame) {
    struct Run : JointedFigure {
        void step(int frame) {
            if (frame == 0) anim->play("walk");
            if (frame == 20) anim->crossFade("run", 0.2f);
            if (frame == 45) anim->state("run")->setSpeed(0.85f);
            if (frame == 60) anim->crossFade("fire", 0.3f);
            if (frame == 80) anim->play("hit");
            if (frame == 120) anim->crossFade("die", 0.1f);
            world.time().timeScale = frame >= 100 && frame < 110 ? 0.07f : 1.0f;
            world.frame(1.0 / 60);
        }
    };
    Run a, b;
    std::vector<float> first;
    for (int f = 0; f < 200; ++f) {
        a.step(f);
        b.step(f);
        std::vector<float> pa = a.pose(), pb = b.pose();
        ASSERT_EQ(std::memcmp(pa.data(), pb.data(), pa.size() * sizeof(float)), 0) << "frame " << f;
        if (f == 10) first = pa;
    }
    EXPECT_NE(first, a.pose()) << "the figure did move";
}

// Scripts repeat play() and crossFade() every frame, and most figures play one clip alone.
// Figure a is driven like that; figure b gets each call once and keeps a second state
// playing at weight 0, so its pose always goes through the full blend. They must match bit
// for bit, and their parts must change in the same order (the clips name the parts in orders
// of their own).
TEST(AnimDeterminism, RepeatedCallsAndALoneClipPoseAsTheFullBlend) {
    struct Run : JointedFigure {};
    // From that frame on: play (0) or cross-fade over that many seconds, a looping clip.
    struct Step {
        int frame;
        const char* clip;
        float fade;
    };
    const Step steps[] = {{0, "walk", 0},
                          {20, "run", 0.2f},
                          {60, "fire", 0.3f},
                          {100, "walk", 0},
                          {130, "idle", 0.25f}};
    Run a, b;
    for (int f = 0; f < 180; ++f) {
        const Step* now = nullptr;
        for (const Step& st : steps)
            if (st.frame <= f) now = &st;
        if (now->fade > 0)
            a.anim->crossFade(now->clip, now->fade);
        else
            a.anim->play(now->clip);
        if (now->frame == f) {
            if (now->fade > 0)
                b.anim->crossFade(now->clip, now->fade);
            else
                b.anim->play(now->clip);
        }
        if (f == 45) {
            a.anim->state("run")->setSpeed(0.85f);
            b.anim->state("run")->setSpeed(0.85f);
        }
        b.anim->blend("sit", 0, 0);  // enabled, weighing nothing
        a.world.frame(1.0 / 60);
        b.world.frame(1.0 / 60);
        ASSERT_TRUE(b.anim->isPlaying("sit"));
        for (const char* clip : {"walk", "run", "fire", "idle"}) {
            ASSERT_EQ(a.anim->isPlaying(clip), b.anim->isPlaying(clip))
                << clip << " at frame " << f;
            ASSERT_EQ(a.anim->state(clip)->weight(), b.anim->state(clip)->weight())
                << clip << " at frame " << f;
        }
        std::vector<float> pa = a.pose(), pb = b.pose();
        ASSERT_EQ(std::memcmp(pa.data(), pb.data(), pa.size() * sizeof(float)), 0) << "frame " << f;
        ASSERT_EQ(a.heard.parts, b.heard.parts) << "frame " << f;
        a.heard.parts.clear();
        b.heard.parts.clear();
    }
}

// A repeated call is a no-op only while it would change nothing: a one-shot clip that has
// ended starts again, and a state another call faded out comes back.
TEST_F(AnimWorld, RepeatedCallsStillRestartAnEndedClipAndUndoOtherCalls) {
    for (bool fade : {false, true}) {
        SCOPED_TRACE(fade ? "crossFade" : "play");
        GameObject& o = figure(fade ? "Fading" : "Playing");
        auto& anim = o.addComponent<Animation>();
        anim.playAutomatically = false;
        const auto call = [&] { fade ? anim.crossFade("slide", 0.1f) : anim.play("slide"); };
        float last = 0;
        bool restarted = false;
        for (int i = 0; i < 30; ++i) {  // 1.5 s of a 1 s clip
            call();
            EXPECT_TRUE(anim.isPlaying("slide")) << "frame " << i;
            frames(1);
            const float x = arm(o).localPosition().x;
            if (x < last) restarted = true;
            last = x;
        }
        EXPECT_TRUE(restarted) << "the ended clip started again from its beginning";
        EXPECT_LT(last, 6.0f);

        anim.blend("up", 1.0f, 0);
        call();
        if (fade) {
            EXPECT_TRUE(anim.isPlaying("up")) << "fading out, not stopped yet";
        }
        frames(3);
        EXPECT_FALSE(anim.isPlaying("up"))
            << "the repeated call faded out or stopped the other state";
        EXPECT_TRUE(anim.isPlaying());
        anim.stop();
        EXPECT_FALSE(anim.isPlaying());
    }
}

TEST_F(AnimWorld, AnimatorEntersItsDefaultStateAndRestoresTheRestWhenDisabled) {
    GameObject& o = figure("Button");
    arm(o).setLocalPosition({1, 0, 0});
    auto& an = o.addComponent<Animator>();
    EXPECT_TRUE(an.currentState().empty()) << "no clips: no state";
    an.setEnabled(false);
    an.clips = {{"slideLoop"}, {"slide"}};
    an.setEnabled(true);
    EXPECT_EQ(an.currentState(), "slideLoop");
    frames(5);
    EXPECT_NEAR(arm(o).localPosition().x, 2.5f, 1e-4f);
    an.setEnabled(false);  // the hint animation switched off
    EXPECT_FLOAT_EQ(arm(o).localPosition().x, 1.0f);
    frames(3);
    EXPECT_FLOAT_EQ(arm(o).localPosition().x, 1.0f);
    an.setEnabled(true);
    EXPECT_NEAR(an.normalizedTime(), 0.0f, 1e-6f) << "enabling starts the default state over";
}

TEST_F(AnimWorld, AnimatorHoldsAFinishedStateAndReplaysIt) {
    GameObject& o = figure("Panel");
    auto& an = o.addComponent<Animator>();
    an.speed = 2;
    ASSERT_TRUE(an.play("slide"));
    frames(5);  // 0.25 s at speed 2
    EXPECT_NEAR(arm(o).localPosition().x, 5.0f, 1e-4f);
    an.play("slide");  // current and running: goes on
    frames(20);
    EXPECT_TRUE(an.isInState("slide"));
    EXPECT_FLOAT_EQ(arm(o).localPosition().x, 10.0f);
    an.play("slide");  // finished: starts over
    frames(1);
    EXPECT_NEAR(arm(o).localPosition().x, 1.0f, 1e-4f);
    EXPECT_FALSE(an.play("missing"));
    EXPECT_TRUE(an.isInState("slide"));
}

TEST_F(AnimWorld, AnimatorOnRealTimeRunsWhilePaused) {
    GameObject& o = figure("Menu");
    auto& an = o.addComponent<Animator>();
    an.unscaledTime = true;
    an.play("slideLoop");
    world.time().timeScale = 0;
    frames(4);
    EXPECT_NEAR(arm(o).localPosition().x, 2.0f, 1e-4f);
}

struct NameRegistry {
    std::vector<std::string> names;
    template <class T>
    void add() {
        names.push_back(classInfoOf<T>().name);
    }
};

TEST(AnimSystemAttach, PicksUpPlayersEnabledBeforeIt) {
    Log log;
    ClipLibrary lib;
    lib.add(bob());
    World world(log);
    world.setService<ClipLibrary>(&lib);
    GameObject& o = world.createObject("Crate");
    auto& anim = o.addComponent<Animation>();
    anim.play("bob");
    AnimationSystem system(world);
    EXPECT_EQ(system.playerCount(), 1u);
    world.frame(0.5);
    EXPECT_GT(o.transform().localPosition().y, 0.0f);
}

TEST(AnimRegistration, ComponentsRegisterByTheirNames) {
    NameRegistry reg;
    registerAnimComponents(reg);
    EXPECT_EQ(reg.names, (std::vector<std::string>{"Animation", "Animator"}));
    const ClassInfo& info = classInfoOf<Animation>();
    for (const char* f : {"clip", "clips", "playAutomatically", "wrapMode"})
        EXPECT_TRUE(info.field(f)) << f;
    EXPECT_EQ(info.field("clips")->type.element->assetKind, AssetKind::Clip);
    EXPECT_TRUE(classInfoOf<Animator>().field("speed"));
}

}  // namespace

// Level of detail: with a viewpoint, a far figure is posed every few frames while its clip
// times, weights and ends run as before; a near one is exact every frame.
TEST_F(AnimWorld, FarFiguresArePosedLessOftenNearOnesEveryFrame) {
    system.fullRateDistance = 10;
    system.maxInterval = 4;
    system.setViewpoint([](AnimationSystem::Viewpoint& v) {
        v.position = glm::vec3(0);
        return true;
    });
    GameObject& near = figure("Near");
    GameObject& far = figure("Far");
    far.transform().setPosition({100, 0, 0});  // 10 × fullRateDistance: every 4th frame
    auto& nearAnim = near.addComponent<Animation>();
    auto& farAnim = far.addComponent<Animation>();
    nearAnim.play("slideLoop");
    farAnim.play("slideLoop");
    int farPoses = 0;
    float lastFar = arm(far).localPosition().x;
    for (int i = 1; i <= 12; ++i) {
        frames(1);
        const float expected = std::fmod(static_cast<float>(i * kFrame), 1.0f) * 10.0f;
        EXPECT_NEAR(arm(near).localPosition().x, expected, 1e-4f) << "frame " << i;
        EXPECT_NEAR(farAnim.state("slideLoop")->time(), i * kFrame, 1e-5f) << "its time still runs";
        const float x = arm(far).localPosition().x;
        if (x != lastFar) {
            ++farPoses;
            EXPECT_NEAR(x, expected, 1e-4f) << "a pose it writes is the exact one";
        }
        lastFar = x;
    }
    EXPECT_EQ(farPoses, 3);

    // A clip that ends on a frame whose pose is deferred still shows its last frame and stops
    // then, as it does up close.
    farAnim.play("slide");
    farAnim.rewind("slide");
    frames(21);
    EXPECT_FLOAT_EQ(arm(far).localPosition().x, 10.0f);
    EXPECT_FALSE(farAnim.isPlaying("slide"));

    // Zoomed in (a scope), the same distance counts as near.
    system.setViewpoint([](AnimationSystem::Viewpoint& v) {
        v.position = glm::vec3(0);
        v.zoom = 10;
        return true;
    });
    farAnim.play("slideLoop");
    farAnim.rewind("slideLoop");
    for (int i = 1; i <= 4; ++i) {
        frames(1);
        EXPECT_NEAR(arm(far).localPosition().x,
                    std::fmod(static_cast<float>(i * kFrame), 1.0f) * 10.0f, 1e-4f);
    }
    EXPECT_EQ(system.poseInterval(5), 1);
    EXPECT_EQ(system.poseInterval(25), 2);
    EXPECT_EQ(system.poseInterval(1000), 4);
}

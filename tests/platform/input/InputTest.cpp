// Named input: keys, buttons and axes from every source, touches, the on-screen controls
// and pointer routing between them.
#include <gtest/gtest.h>

#include "platform/core/World.h"
#include "platform/input/Binding.h"
#include "platform/input/Controls.h"
#include "platform/input/Input.h"

using namespace platform;

namespace {

// The screen is 720 high against the controls' reference height of 1080, so a control's sizes and
// insets shrink to two thirds. The screen is made a service before the input is attached to the
// world.
struct InputFixture : ::testing::Test {
    Log log;
    std::shared_ptr<CaptureSink> sink = std::make_shared<CaptureSink>();
    World world{log};
    Screen screen{1280, 720};
    Input input{log};
    InputFixture() {
        log.addSink(sink);
        world.setService<Screen>(&screen);
        input.attach(world);
    }
    // Events sent to the input show up in its state on the next frame, so tests send first, then
    // step, then check.
    void step(int frames = 1) {
        for (int i = 0; i < frames; ++i) world.frame(1.0 / 60);
    }
    // Puts the control on a root object of its own. Tests usually step once before touching it, so
    // that it is in place when the press arrives.
    template <class T>
    T& control(const char* name) {
        return world.createObject(name).addComponent<T>();
    }
};

// Turns its object by the look axes each frame, as an aiming motor does.
class LookProbe : public Component {
    KV_COMPONENT(LookProbe)
  public:
    float yaw = 0, pitch = 0;
    // The look axes already hold the movement of one frame, so they are added without multiplying
    // by the frame time. That makes the sum depend on the length of a drag and not on how many
    // frames it took.
    void update() override {
        auto* in = world().service<Input>();
        yaw += in->getAxis("Mouse X");
        pitch += in->getAxis("Mouse Y");
        transform().setLocalEulerAngles({pitch, yaw, 0});
    }
};

class Receiver : public Component {
    KV_COMPONENT(Receiver)
  public:
    int pings = 0;
    // Starts at a value the tests do not send, so a Take that never ran can be told from one that
    // received zero.
    float last = -1;
    std::string text;
    void Ping() { ++pings; }
    void Take(float v) { last = v; }
    void Say(std::string s) { text = std::move(s); }
    // Bindings find these operations by the names given here. The three cover no argument, a
    // number and a text.
    static void describe(ClassBuilder<Receiver>& c) {
        c.op("Ping", &Receiver::Ping).op("Take", &Receiver::Take).op("Say", &Receiver::Say);
    }
};

}  // namespace

TEST_F(InputFixture, KeysGoDownHoldAndComeUpOneFrameEach) {
    input.pressKey("Escape");
    step();
    EXPECT_TRUE(input.getKeyDown("escape"));
    EXPECT_TRUE(input.getKey("esc"));  // names fold case and common spellings
    EXPECT_TRUE(input.getButtonDown("Cancel"));
    // No new event arrives, so the down edge ends after its single frame while the key stays held.
    step();
    EXPECT_FALSE(input.getKeyDown("escape"));
    EXPECT_TRUE(input.getKey("escape"));
    input.releaseKey("escape");
    step();
    EXPECT_TRUE(input.getKeyUp("escape"));
    EXPECT_FALSE(input.getKey("escape"));
    EXPECT_TRUE(input.getButtonUp("Cancel"));
    step();
    EXPECT_FALSE(input.getKeyUp("escape"));

    // A press and release between two frames still shows both, in the one frame.
    input.pressKey("r");
    input.releaseKey("r");
    step();
    EXPECT_TRUE(input.getKeyDown("r"));
    EXPECT_TRUE(input.getKeyUp("r"));
    EXPECT_FALSE(input.getKey("r"));
}

TEST_F(InputFixture, KeyAxesSmoothWhileRawJumps) {
    input.pressKey("d");
    step();
    EXPECT_FLOAT_EQ(input.getAxisRaw("Horizontal"), 1.0f);
    // The smoothed value moves by 3/60 = 0.05 in a frame, so it needs 20 frames to reach 1. The 30
    // below overshoot that on purpose, to show that it stops at 1.
    EXPECT_NEAR(input.getAxis("Horizontal"), 3.0f / 60, 1e-5);  // 3 units a second
    step(30);
    EXPECT_FLOAT_EQ(input.getAxis("Horizontal"), 1.0f);
    // The d key is still held, so the raw axis is the sum of +1 and -1.
    input.pressKey("a");  // both: they cancel
    step();
    EXPECT_FLOAT_EQ(input.getAxisRaw("Horizontal"), 0.0f);
}

TEST_F(InputFixture, AnUnknownAxisReadsZeroAndSaysSoOnce) {
    EXPECT_EQ(input.getAxis("Nope"), 0.0f);
    EXPECT_EQ(input.getAxis("Nope"), 0.0f);
    // Axes are read every frame in play, so a wrong name must not fill the log.
    EXPECT_EQ(sink->count("input axis 'Nope' is not set up"), 1u);
}

TEST_F(InputFixture, MouseLooksAndTheWheelZoomsWithLookScale) {
    // Puts the pointer at a known place first, so that the next move is measured from there: 10
    // pixels right and 4 up.
    input.warpMouse({100, 100});
    step();
    input.moveMouse({110, 96});
    input.scroll(1);
    step();
    EXPECT_FLOAT_EQ(input.getAxis("Mouse X"), 1.0f);  // 10 px * 0.1
    EXPECT_FLOAT_EQ(input.getAxis("Mouse Y"), 0.4f);  // up is positive
    EXPECT_FLOAT_EQ(input.getAxis("Mouse ScrollWheel"), 0.1f);
    input.setLookScale(0.25f);
    input.moveMouse({120, 96});
    step();
    // The same 10 pixels now give 10 * 0.1 * 0.25. The wheel is back at zero because it reports
    // the turning of one frame, not a position.
    EXPECT_FLOAT_EQ(input.getAxis("Mouse X"), 0.25f);
    EXPECT_FLOAT_EQ(input.getAxis("Mouse ScrollWheel"), 0.0f);
    // With mouse look off even 80 pixels of movement leave the axis at zero.
    input.mouseLook = MouseLook::Off;
    input.moveMouse({200, 96});
    step();
    EXPECT_FLOAT_EQ(input.getAxis("Mouse X"), 0.0f);
}

TEST(InputLookScale, NarrowerFieldOfViewTurnsSlowerByTheTangentRatio) {
    EXPECT_FLOAT_EQ(Input::lookScaleForFov(60, 60), 1.0f);
    // The tangents are of half the field of view, 15 and 30 degrees in radians: 0.268 / 0.577 is
    // about 0.464, a little less than the plain ratio of one half.
    EXPECT_NEAR(Input::lookScaleForFov(30, 60), std::tan(0.2617994f) / std::tan(0.5235988f), 1e-5);
    EXPECT_FLOAT_EQ(Input::lookScaleForFov(0, 60), 1.0f);  // nonsense falls back to 1
}

TEST_F(InputFixture, ADragOnTheLookPadTurnsTheCamera) {
    auto& pad = control<TouchPad>("LookPad");
    pad.anchor = {0.5f, 0.5f};
    // Sizes are in reference pixels, so 1920 by 1080 becomes 1280 by 720 on this screen.
    pad.size = {1920, 1080};  // the whole screen
    auto& cam = world.createObject("Camera").addComponent<LookProbe>();
    step();

    // 300 px right over 0.25 s: at 720 px high a reference pixel is 2/3 px, so 45 degrees.
    input.drag({400, 360}, {700, 360}, 0.25);
    // The drag lasts 15 frames, and the rest show that nothing keeps turning after the release.
    step(30);
    // Screen pixels are turned back into reference pixels before the axis factor: 300 * 1.5 = 450,
    // times 0.1 is 45. A swipe over the same share of the screen height therefore turns as far at
    // any resolution.
    EXPECT_NEAR(cam.yaw, 300 * (1080.0f / 720) * 0.1f, 1e-3);
    EXPECT_NEAR(cam.pitch, 0, 1e-5);
    EXPECT_NEAR(cam.transform().localEulerAngles().y, 45, 0.01);
    // The pad took the press: plain mouse look did not add to it, and it did not fire.
    EXPECT_FALSE(input.getButton("Fire1"));

    // At a quarter of the look scale the same drag turns a quarter as far.
    input.setLookScale(0.25f);
    // The probe keeps adding up, so the second drag has to be measured from here.
    const float before = cam.yaw;
    // This time the drag comes from a finger, which must turn the camera by the same rule as the
    // mouse: 45 * 0.25 = 11.25.
    input.drag({400, 360}, {700, 360}, 0.25, /*finger=*/true);
    step(30);
    EXPECT_NEAR(cam.yaw - before, 45 * 0.25f, 1e-3);
}

TEST_F(InputFixture, FireButtonOverThePadHoldsFire1AndReportsItsKey) {
    control<TouchPad>("LookPad");
    auto& fire = control<VirtualButton>("Fire");
    auto& reload = control<VirtualButton>("Reload");
    reload.buttonName = "";
    reload.key = "r";
    // Moved to the middle of the right edge, away from Fire in the bottom corner, so that a press
    // can belong to just one of them.
    reload.anchor = {1, 0.5f};
    step();
    const Rect r = fire.screenRect(screen);
    // The inset of 80 reference pixels is 53.3 on this screen, which puts the button's right edge
    // at about 1226.7.
    EXPECT_NEAR(r.x + r.width, 1280 - 80 * 720.0f / 1080, 1e-3);  // bottom-right corner, inset
    EXPECT_NEAR(r.y + r.height, 720 - 80 * 720.0f / 1080, 1e-3);

    input.touch(0, TouchPhase::Began, r.center());
    step();
    EXPECT_TRUE(input.getButtonDown("Fire1"));
    step(3);
    EXPECT_TRUE(input.getButton("Fire1"));
    EXPECT_FALSE(input.getButtonDown("Fire1"));
    input.touch(0, TouchPhase::Ended, r.center());
    step();
    EXPECT_TRUE(input.getButtonUp("Fire1"));
    EXPECT_FALSE(input.getButton("Fire1"));

    // A tap is a press and a release together, yet the key's down edge still has to be seen for
    // one frame.
    input.tap(reload.screenRect(screen).center());
    step();
    EXPECT_TRUE(input.getKeyDown("r"));
    step();
    EXPECT_FALSE(input.getKeyDown("r"));
}

TEST_F(InputFixture, LeftMouseFiresOnlyWhenNoControlTookThePress) {
    auto& fire = control<VirtualButton>("Fire");
    // Renamed so that a press taken by the control can be told from the mouse's own Fire1.
    fire.buttonName = "Other";
    step();
    input.click({100, 100});  // empty screen
    step();
    EXPECT_TRUE(input.getButtonDown("Fire1"));
    step();
    // A click is released one frame after its press, so the up edge comes on the second step.
    EXPECT_TRUE(input.getButtonUp("Fire1"));
    input.click(fire.screenRect(screen).center());
    step();
    EXPECT_FALSE(input.getButton("Fire1"));
    EXPECT_TRUE(input.getButton("Other"));
    step();
    // The release is withheld as well as the press; an up edge without a down would confuse code
    // that fires on release.
    EXPECT_FALSE(input.getButtonUp("Fire1"));
}

TEST_F(InputFixture, JoystickGivesUnitAxesPastItsDeadZone) {
    auto& joy = control<VirtualJoystick>("Stick");
    step();
    const Rect r = joy.screenRect(screen);
    const float radius = r.width / 2;
    // Any finger id will do; the stick follows the finger that pressed it.
    input.touch(3, TouchPhase::Began,
                r.center() + glm::vec2(radius * 0.05f, 0));  // inside the dead zone
    step();
    EXPECT_FLOAT_EQ(input.getAxis("Horizontal"), 0.0f);
    // Screen y grows downward, so a negative offset is up. The finger is now well outside the
    // stick and still steers it, with the result held to length 1.
    input.touch(3, TouchPhase::Moved, r.center() + glm::vec2(0, -radius * 3));  // far up: clamped
    step();
    EXPECT_NEAR(input.getAxis("Vertical"), 1.0f, 1e-5);
    EXPECT_NEAR(input.getAxis("Horizontal"), 0.0f, 1e-5);
    input.touch(3, TouchPhase::Moved, r.center() + glm::vec2(radius * 0.55f, 0));
    step();
    // The range past the dead zone is stretched back to 0..1, so the axis starts from zero at the
    // dead zone's edge instead of jumping to 0.1.
    EXPECT_NEAR(input.getAxis("Horizontal"), 0.5f, 1e-4);  // (0.55 - 0.1) / 0.9
    input.touch(3, TouchPhase::Ended, r.center());
    step();
    // Letting go returns the axis to zero at once, without the smoothing that keys get.
    EXPECT_FLOAT_EQ(input.getAxis("Horizontal"), 0.0f);
}

TEST_F(InputFixture, ZoomSliderFollowsThePointerAndRunsItsBinding) {
    auto& target = world.createObject("ImpFunctions").addComponent<Receiver>();
    auto& zoom = control<ZoomSlider>("Zoom");
    zoom.minValue = 0;
    zoom.maxValue = 12;
    zoom.wholeNumbers = true;
    // No argument is written in the binding, so Take receives the slider's own value.
    zoom.onValueChanged = {"ImpFunctions:Receiver.Take"};
    step();
    const Rect r = zoom.screenRect(screen);
    // From the bottom edge, the minimum, to half the height: 12 * 0.5 = 6.
    input.drag({r.center().x, r.y + r.height}, {r.center().x, r.y + r.height * 0.5f}, 0.1);
    step(10);
    EXPECT_EQ(zoom.value, 6);
    EXPECT_EQ(target.last, 6);
    // The axis gives the value in the slider's own range, not a fraction from 0 to 1.
    EXPECT_FLOAT_EQ(input.getAxis("Zoom"), 6.0f);
}

TEST_F(InputFixture, TouchesReportPhasesInTouchCoordinates) {
    input.touch(0, TouchPhase::Began, {100, 700});
    step();
    ASSERT_EQ(input.touchCount(), 1);
    EXPECT_EQ(input.getTouch(0).phase, TouchPhase::Began);
    // Events count y from the top and touches from the bottom: 720 - 700 = 20. For the same reason
    // a later move from 700 to 690 reads as +10.
    EXPECT_EQ(input.getTouch(0).position, glm::vec2(100, 20));  // origin bottom-left
    step();
    EXPECT_EQ(input.getTouch(0).phase, TouchPhase::Stationary);
    input.touch(0, TouchPhase::Moved, {110, 690});
    step();
    EXPECT_EQ(input.getTouch(0).phase, TouchPhase::Moved);
    EXPECT_EQ(input.getTouch(0).deltaPosition, glm::vec2(10, 10));
    input.touch(1, TouchPhase::Began, {500, 500});
    input.touch(0, TouchPhase::Ended, {110, 690});
    // An ended touch stays in the list for one more frame, so that readers can see it end.
    step();
    ASSERT_EQ(input.touchCount(), 2);
    EXPECT_EQ(input.getTouch(0).phase, TouchPhase::Ended);
    EXPECT_EQ(input.getTouch(1).fingerId, 1);
    step();
    ASSERT_EQ(input.touchCount(), 1);
    // The index is a place in the list and not a finger: with finger 0 gone, finger 1 moves to
    // index 0. Code that follows a finger has to compare fingerId.
    EXPECT_EQ(input.getTouch(0).fingerId, 1);
    EXPECT_EQ(input.getTouch(5).fingerId, 0);  // out of range: a blank touch and an error line
    EXPECT_FALSE(sink->errors().empty());

    // The held left button counts as a touch, for touch screens played with a mouse.
    input.click({640, 360});
    step();
    // Finger 1 is still down, and the mouse makes the second touch.
    EXPECT_EQ(input.touchCount(), 2);
}

TEST_F(InputFixture, AControlDestroyedWhilePressedLetsGo) {
    auto& fire = control<VirtualButton>("Fire");
    step();
    input.touch(0, TouchPhase::Began, fire.screenRect(screen).center());
    step();
    ASSERT_TRUE(input.getButton("Fire1"));
    // From here on the reference to the button must not be used, as the next step removes its
    // object.
    world.destroy(fire.gameObject());
    step();
    // The finger outlives the control that took it. Its remaining events must find no target,
    // raise no error and leave Fire1 released.
    input.touch(0, TouchPhase::Moved, {10, 10});
    input.touch(0, TouchPhase::Ended, {10, 10});
    step();
    EXPECT_FALSE(input.getButton("Fire1"));
    EXPECT_TRUE(input.controls().empty());
    EXPECT_TRUE(sink->errors().empty());
}

TEST_F(InputFixture, AControlOnAnInactiveObjectTakesNothing) {
    auto& fire = control<VirtualButton>("Fire");
    step();
    // The object keeps its place on the screen, so the click lands exactly where the button was.
    fire.gameObject().setActive(false);
    input.click(fire.screenRect(screen).center());
    step();
    EXPECT_TRUE(input.getButton("Fire1"));  // the press fell through to the mouse's own binding
}

// --- Bindings --------------------------------------------------------------------------------

struct BindingCase {
    const char* text;
    bool ok;
    const char* path;
    const char* cls;
    const char* op;
};

class BindingParse : public ::testing::TestWithParam<BindingCase> {};

TEST_P(BindingParse, ReadsPathClassOperationAndArgument) {
    const auto& c = GetParam();
    std::string err;
    auto b = Binding::parse(c.text, &err);
    // This has to stop the test on a mismatch, because the result is dereferenced below.
    ASSERT_EQ(b.has_value(), c.ok) << err;
    if (!c.ok) {
        // The message must quote the whole binding text, so that a bad one can be found from the
        // log line.
        EXPECT_NE(err.find(c.text), std::string::npos);
        return;
    }
    EXPECT_EQ(b->path, c.path);
    EXPECT_EQ(b->className, c.cls);
    EXPECT_EQ(b->operation, c.op);
}

// The path and the class may be left out, with or without the colon. An unclosed bracket, nothing
// after the colon and a space in the class name are refused.
INSTANTIATE_TEST_SUITE_P(
    Texts, BindingParse,
    ::testing::Values(BindingCase{"GameController:GameController.PauseToggle", true,
                                  "GameController", "GameController", "PauseToggle"},
                      BindingCase{"Canvas/Menu/Ctl:Store.LoadALevel(Level3)", true,
                                  "Canvas/Menu/Ctl", "Store", "LoadALevel"},
                      BindingCase{":clickSound", true, "", "", "clickSound"},
                      BindingCase{"clickSound()", true, "", "", "clickSound"},
                      BindingCase{"Obj:Cls.Op(", false, "", "", ""},
                      BindingCase{"Obj:", false, "", "", ""},
                      BindingCase{"Obj:Bad Name.Op", false, "", "", ""}));

TEST_F(InputFixture, BindingArgumentsKeepTheirTypesAndReachInactiveObjects) {
    auto& root = world.createObject("Menu");
    auto& leaf = world.createObject("Ctl", &root);
    auto& r = leaf.addComponent<Receiver>();
    // Switching off the parent makes the child inactive too, and bindings must still reach it,
    // since a menu button often opens something hidden.
    root.setActive(false);
    invokeBindings(world, root,
                   {"Menu/Ctl:Receiver.Say(\"two words\")", "Menu/Ctl:Take(2.5)",
                    "Menu/Ctl:Receiver.Ping", "Menu/Ctl:Take"},
                   Value(7.0f), "test");
    EXPECT_EQ(r.text, "two words");
    EXPECT_EQ(r.pings, 1);
    // The list runs in order: Take(2.5) sets 2.5 first, then the bare Take at the end replaces it
    // with 7.
    EXPECT_FLOAT_EQ(r.last, 7.0f);  // no argument given: the element's own value

    // Cleared so that the count below covers the next call alone.
    sink->clear();
    invokeBindings(world, root,
                   {"Nowhere:Receiver.Ping", "Menu/Ctl:Receiver.Missing", "Menu/Ctl:Cls.("}, {},
                   "test");
    // One error for each bad binding, in list order, so a failure does not stop the ones after it.
    // The count is asserted first because the lines below index into the list.
    ASSERT_EQ(sink->errors().size(), 3u);
    EXPECT_NE(sink->errors()[0].find("no object 'Nowhere'"), std::string::npos);
    EXPECT_NE(sink->errors()[1].find("has no Receiver with operation 'Missing'"),
              std::string::npos);
}

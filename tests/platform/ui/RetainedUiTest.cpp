// Retained UI: layout, hit order, clicks bound to named operations, sliders and toggles.
#include "UiFixture.h"
#include "platform/input/Controls.h"

using namespace uitest;

// Exercises the retained UI through its visible results: where rectangles land on the screen,
// which element takes a press, and what a control passes to its bound operations. The layout table
// steps no frames; it builds one canvas and element per case and asks for the rectangle directly.
// The click and drag tests build their elements, step a frame, feed pointer input and step again,
// then read what a Receiver recorded or the sink logged. Elements are placed with y up from the
// bottom-left, while input points and screen rectangles count down from the top-left, so expected
// numbers flip y against 720.
struct LayoutCase {
    const char* what;
    glm::vec2 anchorMin, anchorMax, pivot, position, sizeDelta;
    glm::vec3 scale;
    Rect expected;  // pixels, top-left origin, on a 1280x720 screen with a 1280x720 canvas
};

class Layout : public ::testing::TestWithParam<LayoutCase> {};

// Canvas and screen have the same size, so the scale factor is 1 and the expected numbers are
// canvas units with only y turned over.
TEST_P(Layout, PlacesTheRectangleOnScreen) {
    Log log;
    World world{log};
    Screen screen{1280, 720};
    world.setService<Screen>(&screen);
    auto& root = world.createObject("Canvas");
    root.addComponent<Canvas>().referenceResolution = {1280, 720};
    auto& o = world.createObject("E", &root);
    auto& rt = o.addComponent<RectTransform>();
    const auto& c = GetParam();
    rt.anchorMin = c.anchorMin;
    rt.anchorMax = c.anchorMax;
    rt.pivot = c.pivot;
    rt.anchoredPosition = c.position;
    rt.sizeDelta = c.sizeDelta;
    rt.localScale = c.scale;
    const Rect r = rt.screenRect();
    EXPECT_NEAR(r.x, c.expected.x, 1e-3) << c.what;
    EXPECT_NEAR(r.y, c.expected.y, 1e-3) << c.what;
    EXPECT_NEAR(r.width, c.expected.width, 1e-3) << c.what;
    EXPECT_NEAR(r.height, c.expected.height, 1e-3) << c.what;
}

// The anchor picks a point of the parent, anchoredPosition offsets the pivot from it, and
// localScale works about that pivot. In the top-right case the pivot lands at (1260, 710) from the
// bottom-left, so the box starts at x 1260 - 200 = 1060 and its top is 720 - 710 = 10 down. With
// anchors spread over the whole parent, sizeDelta is added to the parent's size: 1280 - 40 = 1240
// wide, 720 - 20 = 700 high. The health bar keeps its left edge at 50 and shrinks to 300 * 0.4 =
// 120.
INSTANTIATE_TEST_SUITE_P(Cases, Layout,
                         ::testing::Values(LayoutCase{"centred",
                                                      {0.5f, 0.5f},
                                                      {0.5f, 0.5f},
                                                      {0.5f, 0.5f},
                                                      {0, 0},
                                                      {100, 50},
                                                      {1, 1, 1},
                                                      {590, 335, 100, 50}},
                                           LayoutCase{"top-right corner, pivot there, inset",
                                                      {1, 1},
                                                      {1, 1},
                                                      {1, 1},
                                                      {-20, -10},
                                                      {200, 40},
                                                      {1, 1, 1},
                                                      {1060, 10, 200, 40}},
                                           LayoutCase{"stretched with margins",
                                                      {0, 0},
                                                      {1, 1},
                                                      {0.5f, 0.5f},
                                                      {0, 0},
                                                      {-40, -20},
                                                      {1, 1, 1},
                                                      {20, 10, 1240, 700}},
                                           LayoutCase{"health bar at 40% from its left pivot",
                                                      {0, 1},
                                                      {0, 1},
                                                      {0, 1},
                                                      {50, -30},
                                                      {300, 20},
                                                      {0.4f, 1, 1},
                                                      {50, 30, 120, 20}},
                                           LayoutCase{"scaled about a centre pivot",
                                                      {0.5f, 0.5f},
                                                      {0.5f, 0.5f},
                                                      {0.5f, 0.5f},
                                                      {0, 0},
                                                      {100, 100},
                                                      {2, 0.5f, 1},
                                                      {540, 335, 200, 50}}));

TEST_F(UiFixture, ChildrenFollowTheirParentsScaleAndTheCanvasMatchesTheScreen) {
    auto& root = canvas();
    auto& bar = element(root, "Bar", {100, 100, 400, 40});
    bar.getComponent<RectTransform>()->localScale = {0.5f, 1, 1};
    // The bar's pivot is its bottom-left corner, so halving its x scale leaves the left edge at
    // 100. The tip's offset and width are both halved by the parent: 100 + 200 * 0.5 = 200 and 200
    // * 0.5 = 100.
    auto& tip = element(bar, "Tip", {200, 0, 200, 40});  // the right half of the bar
    EXPECT_NEAR(tip.getComponent<RectTransform>()->screenRect().x, 200, 1e-3);
    EXPECT_NEAR(tip.getComponent<RectTransform>()->screenRect().width, 100, 1e-3);

    // A 1920x1080 canvas on a 1280x720 screen: two thirds of a pixel a unit, either way it matches.
    auto* c = root.getComponent<Canvas>();
    c->referenceResolution = {1920, 1080};
    for (float match : {0.0f, 0.5f, 1.0f}) {
        c->matchWidthOrHeight = match;
        EXPECT_NEAR(c->scaleFactor(screen), 2.0f / 3, 1e-5);
    }
    // A wider screen: matching width gives more pixels a unit than matching height.
    screen = {2560, 1080};
    c->matchWidthOrHeight = 0;
    EXPECT_NEAR(c->scaleFactor(screen), 2560.0f / 1920, 1e-5);
    c->matchWidthOrHeight = 1;
    EXPECT_NEAR(c->scaleFactor(screen), 1.0f, 1e-5);
    // Halfway blends the two ratios by geometric mean, not by plain average: sqrt(1.3333 * 1) is
    // about 1.155, where an average would give 1.167.
    c->matchWidthOrHeight = 0.5f;
    EXPECT_NEAR(c->scaleFactor(screen), std::sqrt(2560.0f / 1920), 1e-5);
}

TEST_F(UiFixture, AScriptedClickOnABoundButtonRunsItsOperation) {
    auto& target = world.createObject("GameController").addComponent<Receiver>();
    auto& root = canvas();
    // Pause button: 200x80 at (100, 540) from the top-left.
    button(root, "Pause", {100, 100, 200, 80},
           {"GameController:Receiver.Click", "GameController:Receiver.Say(paused)"});
    step();

    std::string err;
    // Script points are pixels from the top-left. The button spans y 100 to 180 from the bottom,
    // which is 540 to 620 from the top, so (200, 580) is its centre.
    auto script = ScriptedInput::parse("0.1 click 200 580\n", "clicks.txt", &err);
    ASSERT_TRUE(script) << err;
    input.play(*script);
    // Ten frames are about 0.167 s, which takes the run past the click at 0.1.
    step(10);
    EXPECT_EQ(target.clicks, 1);
    EXPECT_EQ(target.said, "paused");
    EXPECT_TRUE(sink->errors().empty());
}

TEST_F(UiFixture, AClickIsAPressAndReleaseOnTheSameButton) {
    auto& r = world.createObject("R").addComponent<Receiver>();
    auto& root = canvas();
    auto& a = button(root, "A", {100, 100, 100, 100}, {"R:Click"});
    auto& b = button(root, "B", {300, 100, 100, 100}, {"R:Say(b)"});
    step();
    const glm::vec2 pa = centerOf(a.gameObject()), pb = centerOf(b.gameObject());

    // Touches given between frames are taken up by the next step, so effects are read only after
    // one.
    input.touch(0, TouchPhase::Began, pa);
    step();
    EXPECT_TRUE(a.isPressed());
    EXPECT_EQ(r.clicks, 0);  // nothing on the press
    // Move and release arrive within one frame, so the outcome rests on where the finger ended,
    // (350, 570) on B. Neither button runs: A was not released on, and B was not pressed.
    input.touch(0, TouchPhase::Moved, pb);
    input.touch(0, TouchPhase::Ended, pb);  // released over the other button
    step();
    EXPECT_EQ(r.clicks, 0);
    EXPECT_EQ(r.said, "");
    EXPECT_FALSE(a.isPressed());

    // pa is (150, 570), so the drag starts at (450, 570), to the right of B's edge at 400.
    input.drag(pa + glm::vec2(300, 0), pa, 0.1);  // pressed on nothing, released on A
    step(10);
    EXPECT_EQ(r.clicks, 0);

    // Ends at x 170, inside A's 100 to 200, so moving during the press does not cancel the click.
    input.drag(pa, pa + glm::vec2(20, 0), 0.1);  // slid a little, still on A
    step(10);
    EXPECT_EQ(r.clicks, 1);
}

TEST_F(UiFixture, TheTopMostElementTakesThePress) {
    auto& r = world.createObject("R").addComponent<Receiver>();
    auto& low = canvas("Low", 0);
    // Sort order 5 puts this canvas above the other one. It stays empty until the panel is added,
    // so it plays no part in the first click.
    auto& high = canvas("High", 5);
    button(low, "Under", {100, 100, 200, 200}, {"R:Say(under)"});
    auto& over =
        button(low, "Over", {150, 150, 200, 200}, {"R:Say(over)"});  // later sibling: on top
    step();
    input.click({200, 520});  // inside both
    // Two frames give the click its press and its release.
    step(2);
    EXPECT_EQ(r.said, "over");

    // A panel on a higher canvas blocks what lies below it, even fully transparent...
    auto& panel = element(high, "Panel", {0, 0, 1280, 720});
    // Whether the image blocks pointers depends on its raycastTarget, not on its alpha.
    auto& img = panel.addComponent<Image>();
    img.color.a = 0;
    // Without the reset the earlier "over" would still be there and say nothing about this click.
    r.said.clear();
    input.click(centerOf(over.gameObject()));
    step(2);
    EXPECT_EQ(r.said, "");
    // ...until it stops taking pointers.
    img.raycastTarget = false;
    input.click(centerOf(over.gameObject()));
    step(2);
    EXPECT_EQ(r.said, "over");

    // A label over a button does not eat its clicks, and a click on a child reaches the button.
    r.said.clear();
    // The label is a child as large as the button, so the click at the centre falls on both.
    auto& label = element(over.gameObject(), "Label", {0, 0, 200, 200});
    label.addComponent<Text>().text = "OVER";
    input.click(centerOf(over.gameObject()));
    step(2);
    EXPECT_EQ(r.said, "over");
}

TEST_F(UiFixture, NonInteractableAndInactiveButtonsDoNothing) {
    auto& r = world.createObject("R").addComponent<Receiver>();
    auto& root = canvas();
    auto& b = button(root, "B", {100, 100, 100, 100}, {"R:Click"});
    b.interactable = false;
    step();
    // Taken once, at (150, 570), and used for each click below, so the outcomes differ only by the
    // state of the button and its canvas.
    const glm::vec2 p = centerOf(b.gameObject());
    input.click(p);
    step(2);
    EXPECT_EQ(r.clicks, 0);
    EXPECT_FALSE(input.getButton("Fire1"));  // still, it was on screen and took the press

    // Made interactable again first, so being inactive is the only thing left to stop the click.
    b.interactable = true;
    b.gameObject().setActive(false);
    input.click(p);
    step(2);
    EXPECT_EQ(r.clicks, 0);

    b.gameObject().setActive(true);
    // The button itself is active here; an inactive canvas above it is enough to keep it from
    // being clicked.
    root.setActive(false);
    input.click(p);
    step(2);
    EXPECT_EQ(r.clicks, 0);
    root.setActive(true);
    // The same point now counts, which shows that the earlier clicks failed because of the state
    // and not because they missed.
    input.click(p);
    step(2);
    EXPECT_EQ(r.clicks, 1);
}

TEST_F(UiFixture, ABindingWhoseTargetIsGoneLogsAndTheGameGoesOn) {
    auto& target = world.createObject("Target");
    target.addComponent<Receiver>();
    auto& root = canvas();
    auto& b = button(root, "B", {100, 100, 100, 100}, {"Target:Receiver.Click"});
    step();
    // The target is there for the button's first frame and gone before the click, so the missing
    // object is reported when the binding runs.
    world.destroy(target);
    step();
    input.click(centerOf(b.gameObject()));
    step(2);
    // Stops the test if the count is wrong, since the next line reads the first entry.
    ASSERT_EQ(sink->errors().size(), 1u);
    EXPECT_NE(sink->errors()[0].find("no object 'Target'"), std::string::npos);

    // The button destroyed during its own press: the release finds nothing and nothing breaks.
    input.touch(0, TouchPhase::Began, centerOf(b.gameObject()));
    step();
    world.destroy(b.gameObject());
    step();
    // The button can no longer be asked for its centre, so the old one is written out: x 100 + 50,
    // y 720 - 150.
    input.touch(0, TouchPhase::Ended, {150, 570});
    step();
    // Still the one error from the missing target: the release added none.
    EXPECT_EQ(sink->errors().size(), 1u);
}

TEST_F(UiFixture, ButtonListenersRunAfterBindingsAndAThrowingOneIsContained) {
    auto& root = canvas();
    auto& b = button(root, "B", {100, 100, 100, 100}, {});
    std::vector<int> order;
    b.addListener([&] { order.push_back(1); });
    // The throwing listener sits between two others, so the 3 in the order proves that the calls
    // went on after the exception.
    b.addListener([&] { throw std::runtime_error("boom"); });
    b.addListener([&] { order.push_back(3); });
    step();
    input.click(centerOf(b.gameObject()));
    step(2);
    EXPECT_EQ(order, (std::vector<int>{1, 3}));
    ASSERT_EQ(sink->errors().size(), 1u);
    EXPECT_NE(sink->errors()[0].find("boom"), std::string::npos);
}

TEST_F(UiFixture, ASliderFollowsTheDragAndPassesItsValue) {
    auto& r = world.createObject("ImpFunctions").addComponent<Receiver>();
    auto& root = canvas();
    // The strip covers y 100 to 700 from the bottom, which is 20 to 620 in input pixels.
    auto& o = element(root, "Slider", {100, 100, 40, 600});
    auto& s = o.addComponent<Slider>();
    s.direction = SliderDirection::BottomToTop;
    s.minValue = 0;
    s.maxValue = 12;
    s.wholeNumbers = true;
    s.onValueChanged = {"ImpFunctions:Receiver.SetValue"};
    auto& fill = element(o, "Fill", {0, 0, 0, 0});
    s.fillRect = fill.getComponent<RectTransform>();
    step();
    // From the bottom of the strip to a quarter of the way up.
    input.drag({120, 620}, {120, 470}, 0.1);
    step(10);
    // The drag ends 620 - 470 = 150 pixels up a 600 pixel strip, a fraction of 0.25, and 0.25 * 12
    // = 3. The fill's anchor gets the fraction, not the value.
    EXPECT_EQ(s.value, 3);
    EXPECT_EQ(r.value, 3);
    EXPECT_NEAR(fill.getComponent<RectTransform>()->anchorMax.y, 0.25f, 1e-5);

    // Set from code: the binding runs (the scene decides by binding it); without notify it does
    // not.
    s.setValue(0);
    EXPECT_EQ(r.value, 0);
    // wholeNumbers rounds 7.6 to 8, while the receiver keeps the 0 from the call before.
    s.setValueWithoutNotify(7.6f);
    EXPECT_EQ(s.value, 8);
    EXPECT_EQ(r.value, 0);
    s.setValue(40);  // clamped
    EXPECT_EQ(s.value, 12);
}

TEST_F(UiFixture, AToggleFlipsOnClickAndShowsItsGraphicWhileOn) {
    auto& r = world.createObject("Menu").addComponent<Receiver>();
    auto& root = canvas();
    auto& o = element(root, "Sound", {100, 100, 60, 60});
    auto& t = o.addComponent<Toggle>();
    auto& check = element(o, "Check", {0, 0, 60, 60}).addComponent<Image>();
    t.graphic = &check;
    t.onValueChanged = {"Menu:Receiver.SetFlag"};
    // Starts on, so the first click turns it off and the second turns it on again.
    t.isOn = true;
    step();
    input.click(centerOf(o));
    step(2);
    EXPECT_FALSE(t.isOn);
    EXPECT_FALSE(check.enabled());
    // Cleared by hand, so a true flag below can only come from the second click.
    r.flag = false;
    input.click(centerOf(o));
    step(2);
    EXPECT_TRUE(t.isOn);
    EXPECT_TRUE(r.flag);
    EXPECT_TRUE(check.enabled());
}

// Services may arrive after the components that need them. The canvas, the button and the virtual
// button live through a whole frame with neither Input nor UiSystem, and must then work without
// being enabled again.
TEST(UiLateServices, CanvasesAndControlsEnabledBeforeTheServicesStillWork) {
    Log log;
    World world{log};
    Screen screen{1280, 720};
    world.setService<Screen>(&screen);
    auto& target = world.createObject("R").addComponent<Receiver>();
    auto& root = world.createObject("Canvas");
    root.addComponent<Canvas>().referenceResolution = {1280, 720};
    auto& b = world.createObject("B", &root);
    auto& rt = b.addComponent<RectTransform>();
    rt.sizeDelta = {200, 100};  // centred
    b.addComponent<Button>().onClick = {"R:Click"};
    auto& fire = world.createObject("Fire").addComponent<VirtualButton>();
    world.frame(1.0 / 60);  // everything is awake and enabled, with no services yet

    Input input{log};
    world.setService<Input>(&input);
    // Input is added ahead of the UI system, the same order as in UiFixture.
    world.addSystem(&input);
    UiSystem ui(world, &input);
    world.addSystem(&ui);
    // The button is 200x100 around the screen's centre, so it covers x 540 to 740 and y 310 to
    // 410.
    input.click({640, 360});
    world.frame(1.0 / 60);
    world.frame(1.0 / 60);
    EXPECT_EQ(target.clicks, 1);
    // Exactly one: the virtual button has reached the late Input and is not listed twice.
    ASSERT_EQ(input.controls().size(), 1u);
    input.touch(0, TouchPhase::Began, fire.screenRect(screen).center());
    world.frame(1.0 / 60);
    EXPECT_TRUE(input.getButton("Fire1"));
    // The world is declared before both systems and so outlives them. Removing them here, last
    // added first, keeps it from holding pointers to destroyed objects.
    world.removeSystem(&ui);
    world.removeSystem(&input);
}

// The scope slider and HUD labels: zoom steps and labels per rifle, the scope raised and
// lowered by the slider, the scope taken down at the end, and the vehicles stopped after the
// first shot.
#include "game/SceneHelpers.h"
#include "mission/GameController.h"
#include "mission/ImpFunctions.h"
#include "platform/ui/Graphics.h"
#include "platform/ui/RectTransform.h"
#include "platform/ui/Selectables.h"
#include "tests/combat/CombatFixture.h"

namespace mission::test {
namespace {

using combat::test::CombatWorld;
using platform::GameObject;
using platform::Ref;

// The type lives in this file's unnamed namespace, so the code under test can only reach it
// through what it registers: the operation name "ChangeSpeed" has to match the name that code
// calls.
class WaypointMover : public platform::Component {
    KV_COMPONENT(WaypointMover)
  public:
    // The whole list is kept, not the last speed, so a second call with the same 0 would still
    // show.
    std::vector<float> speedChanges;
    void ChangeSpeed(float s) { speedChanges.push_back(s); }
    static void describe(platform::ClassBuilder<WaypointMover>& c) {
        c.op("ChangeSpeed", &WaypointMover::ChangeSpeed);
    }
};

// The raw pointers are null until enterWithHud fills them; a test that calls enter directly must
// set the ones it uses.
struct Scope : CombatWorld {
    ImpFunctions* imp = nullptr;
    platform::Slider* slider = nullptr;
    Ref<GameObject> zoomLabel, healthLabel, armourLabel, healthBar;

    // Both flags are static and outlive the world, so one test's outcome would carry over into the
    // next test of the process.
    void TearDown() override {
        GameController::isMissionComplete = false;
        GameController::isGameOver = false;
    }
    // Builds the scene with the HUD objects and then runs extra, which can count on them being
    // there. Each call reassigns the pointers, so a test may enter again in a loop, but a pointer
    // copied from the earlier scene must not be used after that.
    void enterWithHud(const char* scene = "Level1",
                      std::function<void(platform::World&)> extra = {}) {
        enter(scene, [&, extra](platform::World& w) {
            auto& o = w.createObject("ImpFunctions");
            imp = &o.addComponent<ImpFunctions>();
            auto& s = w.createObject("Slider");
            slider = &s.addComponent<platform::Slider>();
            slider->maxValue = 12;
            slider->wholeNumbers = true;
            // The handler is bound by text, so it depends on the object and component names used
            // above; renaming either cuts the slider off from sliderMoved.
            slider->onValueChanged = {"ImpFunctions:ImpFunctions.sliderMoved"};
            zoomLabel = &w.createObject("ZoomValueText");
            zoomLabel->addComponent<platform::Text>();
            healthLabel = &w.createObject("HealthText");
            healthLabel->addComponent<platform::Text>();
            armourLabel = &w.createObject("ArmourText");
            // A text ImpFunctions would not write itself, so a label left alone can be told from
            // one that was filled in.
            armourLabel->addComponent<platform::Text>().text = "as set";
            imp->armourHealthText = armourLabel;
            healthBar = &w.createObject("HealthBar");
            healthBar->addComponent<platform::RectTransform>().localScale.x = 0.66f;
            if (extra) extra(w);
        });
    }
    std::string label() { return game::text(zoomLabel); }
};

// --- Zoom steps and labels per rifle ----------------------------------------------------------

struct SliderCase {
    int rifle;
    float before;  // the value the slider was at (its step taken)
    float value;
    // The expected step after the second value. It differs from that value where the rifle has no
    // such step.
    int index;
    const char* label;
};

struct ScopeSlider : Scope, ::testing::WithParamInterface<SliderCase> {};

// The rifle is stored before the scene is entered, so the scene starts with it. The first setValue
// only brings the scope to its earlier step; the second is the one under test.
TEST_P(ScopeSlider, StepsTheScopeAndWritesTheLabel) {
    const auto c = GetParam();
    prefs->setInt(game::ProfileKeys::GunEquipped, c.rifle);
    enterWithHud();
    slider->setValue(c.before);
    slider->setValue(c.value);
    EXPECT_EQ(rig.gun().IndexZoom, c.index);
    EXPECT_EQ(label(), c.label);
}

// The label follows the slider's value, not the step reached: value / 4 for rifles 0 to 3 (6 gives
// 1.5x) and value / 3 for rifle 4 (6 gives 2x, 4 gives 1.33, shown as 1.3x). A value past the last
// step is refused, not clamped: rifle 0 sent straight from 0 to 12 stays at step 0 while its label
// reads 3x.
INSTANTIATE_TEST_SUITE_P(
    ByRifle, ScopeSlider,
    ::testing::Values(SliderCase{2, 0, 6, 6, "1.5x"}, SliderCase{4, 0, 6, 6, "2x"},
                      SliderCase{0, 0, 1, 1, "0.2x"},  // 0.25 rounds to the even digit
                      SliderCase{1, 0, 3, 3, "0.8x"},  // 0.75 to the even digit
                      SliderCase{4, 11, 12, 12, "4x"},
                      SliderCase{3, 11, 12, 11, "3x"},  // rifles 0..3 stop at step 11
                      SliderCase{0, 0, 12, 0, "3x"}, SliderCase{4, 5, 4, 4, "1.3x"}));

TEST_F(Scope, TheSliderRaisesTheScopeOnceAndLowersItAtZero) {
    enterWithHud();
    combat::Gun& gun = rig.gun();
    slider->setValue(3);
    EXPECT_TRUE(gun.Zooming);
    slider->setValue(5);
    EXPECT_TRUE(gun.Zooming) << "further steps do not toggle it again";
    EXPECT_EQ(gun.IndexZoom, 5);
    slider->setValue(0);
    EXPECT_FALSE(gun.Zooming);
    EXPECT_EQ(gun.IndexZoom, 5) << "values below 1 keep the step";
    EXPECT_EQ(label(), "0x");
}

// The wheel and the scope button change the zoom without the slider; the slider and the
// label follow, and the slider's own raise-and-lower stays in step with the scope.
TEST_F(Scope, TheWheelAndTheScopeButtonMoveTheSliderAndItsLabel) {
    enterWithHud();
    combat::Gun& gun = rig.gun();
    input.pressButton("Fire2");
    frames(1);
    input.releaseButton("Fire2");
    frames(2);
    ASSERT_TRUE(gun.Zooming);
    // The slider reads 1 as soon as the scope is up, because 0 is its lowered position.
    EXPECT_EQ(slider->value, 1);
    EXPECT_EQ(label(), "0.2x");
    for (int i = 0; i < 3; ++i) {
        input.scroll(1);
        frames(2);
    }
    // Three notches give step 3, not 4, although the slider already read 1 before the first of
    // them.
    EXPECT_EQ(gun.IndexZoom, 3);
    EXPECT_EQ(slider->value, 3);
    EXPECT_EQ(label(), "0.8x");
    slider->setValue(5);
    EXPECT_TRUE(gun.Zooming) << "dragging on from the wheel's step does not toggle the scope";
    EXPECT_EQ(gun.IndexZoom, 5);
    frames(2);
    EXPECT_EQ(slider->value, 5);
    input.pressButton("Fire2");
    frames(1);
    input.releaseButton("Fire2");
    frames(2);
    EXPECT_FALSE(gun.Zooming);
    // The slider follows the scope down to 0 without its own handler toggling the scope up again.
    EXPECT_EQ(slider->value, 0);
    EXPECT_EQ(label(), "0x");
    slider->setValue(2);
    EXPECT_TRUE(gun.Zooming) << "the slider raises it again";
}

TEST_F(Scope, TheWKeyReleasedRunsTheSliderOperation) {
    enterWithHud();
    // Moves the slider without calling its handler, so the scope is still down and only the key
    // can raise it. The label then comes from the value already there: 8 / 4 is 2x.
    slider->setValueWithoutNotify(8);
    EXPECT_FALSE(rig.gun().Zooming);
    input.pressKey("w");
    frames(1);
    input.releaseKey("w");
    frames(1);
    EXPECT_TRUE(rig.gun().Zooming);
    EXPECT_EQ(label(), "2x");
}

TEST_F(Scope, ARifleSwitchedInIsTheOneTheSliderSteps) {
    enterWithHud();
    rig.holder->SwitchGun();
    // The gun is looked up again after the switch; a reference taken before it would name the
    // rifle put away.
    slider->setValue(7);
    EXPECT_EQ(rig.gun().IndexZoom, 7);
    EXPECT_TRUE(rig.gun().Zooming);
}

TEST_F(Scope, TheScopeComesDownWhenTheMissionEnds) {
    for (bool* flag : {&GameController::isMissionComplete, &GameController::isGameOver}) {
        enterWithHud();
        slider->setValue(6);
        frames(2);  // the GUI pass draws the scope picture
        ASSERT_TRUE(combat::Gun::gunIsZoomed);
        *flag = true;
        frames(2);
        EXPECT_FALSE(rig.gun().Zooming);
        EXPECT_FALSE(combat::Gun::gunIsZoomed);
        EXPECT_EQ(slider->value, 0);
        // The flag is still set during these frames. A take-down that toggled the scope on every
        // frame would have it up again after an odd number of them.
        frames(5);
        EXPECT_FALSE(rig.gun().Zooming) << "and stays down";
        *flag = false;
    }
}

// --- Labels -------------------------------------------------------------------------------------

TEST_F(Scope, HealthLabelRoundedAtStartThenTruncatedEachFrame) {
    enter("Level1", [&](platform::World& w) {
        // The first frame alone, before any per-frame call rewrites the label.
        auto& o = w.createObject("ImpFunctions");
        imp = &o.addComponent<ImpFunctions>();
        healthLabel = &w.createObject("HealthText");
        healthLabel->addComponent<platform::Text>();
        healthBar = &w.createObject("HealthBar");
        healthBar->addComponent<platform::RectTransform>().localScale.x = 0.66f;
        // Off while the scene comes up, so the per-frame rewrite cannot replace the start label
        // before it is read.
        imp->setEnabled(false);
    });
    imp->setEnabled(true);
    imp->start();
    // At start the scale is rounded to one digit first: 0.66 becomes 0.7, hence 70%. The later
    // frames cut the percentage instead, so 0.999 shows 99%, not 100%.
    EXPECT_EQ(game::text(healthLabel), "70%");
    frames(1);
    EXPECT_EQ(game::text(healthLabel), "66%");
    game::setBarScale(healthBar, 0.999f);
    frames(1);
    EXPECT_EQ(game::text(healthLabel), "99%");
}

TEST_F(Scope, ArmourLabelCountsTheHitsTheArmourTakes) {
    // The same counts as armourHits in HealthSteps; a change to the armour steps has to reach both
    // tables.
    const std::vector<std::pair<int, const char*>> cases{
        {0, "3"}, {1, "4"}, {2, "5"}, {3, "5"}, {4, "6"}, {game::kNoArmour, "as set"}};
    for (auto [armour, text] : cases) {
        SCOPED_TRACE(armour);
        prefs->setInt(game::ProfileKeys::ArmourEquipped, armour);
        enterWithHud();
        EXPECT_EQ(game::text(armourLabel), text);
    }
}

TEST(ScopeRound, HalvesGoToTheEvenDigit) {
    // The ties are values a float holds exactly, such as 0.25 and 2.5, so the even-digit rule
    // really decides them. 4/3 and 0.66 are ordinary rounding, and 2.0 checks that no trailing
    // zero is printed.
    const std::vector<std::tuple<float, int, const char*>> cases{
        {0.25f, 1, "0.2"}, {0.75f, 1, "0.8"},       {1.25f, 1, "1.2"},   {1.5f, 1, "1.5"},
        {2.0f, 1, "2"},    {4.0f / 3.0f, 1, "1.3"}, {-0.25f, 1, "-0.2"}, {0.66f, 1, "0.7"},
        {2.5f, 0, "2"},    {3.5f, 0, "4"}};
    for (auto [v, digits, text] : cases)
        EXPECT_EQ(ImpFunctions::shortest(ImpFunctions::Round(v, digits)), text) << v;
}

// --- Vehicles after the first shot --------------------------------------------------------------

TEST_F(Scope, VehiclesStopOnce1point5sAfterTheFirstFrameOfFire) {
    std::vector<Ref<WaypointMover>> movers;
    Ref<GameObject> driver;
    enterWithHud("Level3", [&](platform::World& w) {
        for (int i = 0; i < 2; ++i) {
            auto& v = w.createObject("Truck" + std::to_string(i));
            v.setTag(std::string(kRouteVehicleTag));
            movers.emplace_back(&v.addComponent<WaypointMover>());
        }
        driver = &w.createObject("DrivingSoldier");
    });
    // Fire stays held past the 1.5 s, so the delay must run from the first frame of fire and not
    // start again with each later one.
    input.pressButton("Fire1");
    seconds(1.4);
    for (auto& m : movers) EXPECT_TRUE(m);
    seconds(0.2);
    input.releaseButton("Fire1");
    for (auto& m : movers) EXPECT_FALSE(m) << "the mover is removed";
    EXPECT_FALSE(driver);
    // Time for a repeated stop to show itself: the vehicles and the driver are gone, and nothing
    // may log an error over it.
    seconds(3);
    EXPECT_TRUE(sink->errors().empty());
}

TEST_F(Scope, VehicleSpeedIsSetToZeroBeforeTheMoverGoes) {
    WaypointMover* mover = nullptr;
    enterWithHud("Level3", [&](platform::World& w) {
        auto& v = w.createObject("Truck");
        v.setTag(std::string(kRouteVehicleTag));
        mover = &v.addComponent<WaypointMover>();
    });
    imp->StopTheVehicles();
    // The raw pointer is still good here only because no frame has run since the stop; running one
    // before these checks would leave it dangling.
    EXPECT_EQ(mover->speedChanges, std::vector<float>{0.0f});
    imp->StopTheVehicles();  // the same frame: the mover is on its way out, not called again
    EXPECT_EQ(mover->speedChanges.size(), 1u);
}

// --- The help panel and the action-camera presets ----------------------------------------------

TEST_F(Scope, FStepsThroughThePresetsThenBackToRandom) {
    HowTo* help = nullptr;
    combat::AS_ActionCamera* cam = nullptr;
    enter("Level1", [&](platform::World& w) {
        help = &w.createObject("HowTo").addComponent<HowTo>();
        cam = &w.createObject("ActionCameraPresets").addComponent<combat::AS_ActionCamera>();
    });
    // The table below holds for exactly three presets, so another count stops the test here.
    ASSERT_EQ(cam->presetCount(), 3);
    const std::vector<std::pair<int, const char*>> steps{
        {0, "Preset 0"}, {1, "Preset 1"}, {2, "Preset 2"}, {-1, "Random Presets"}};
    for (auto [index, name] : steps) {
        input.pressKey("f");
        frames(1);
        // The key has to come up for a frame, or the next press would not count as a new one.
        input.releaseKey("f");
        frames(1);
        EXPECT_EQ(cam->PresetIndex, index);
        EXPECT_EQ(help->presetname, name);
    }
    const std::string text = help->helpText();
    // The current preset is the last line of the help text, so the check takes what follows the
    // final line break.
    EXPECT_EQ(text.substr(text.rfind('\n') + 1), "     Random Presets");
    EXPECT_NE(text.find("   - Switch Guns :Q \n"), std::string::npos);
}

TEST_F(Scope, WithoutAnActionCameraFDoesNothing) {
    HowTo* help = nullptr;
    enter("Level1", [&](platform::World& w) {
        help = &w.createObject("HowTo").addComponent<HowTo>();
        // Present only for the log line checked below; it has no part in the preset check.
        w.createObject("Guns").addComponent<GunActivator>();
    });
    EXPECT_TRUE(sink->contains("Gun Active krwa di hai"));
    help->nextPreset();
    EXPECT_EQ(help->presetname, "Random Presets");
}

}  // namespace
}  // namespace mission::test

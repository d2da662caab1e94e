// The sniper controls: named inputs reach the rifle holder and the look motor, the alarm flag
// rises with the first shot of each mission, and frozen controls do nothing.
#include "platform/input/Controls.h"
#include "tests/combat/CombatFixture.h"

namespace mission::test {
namespace {

using combat::test::CombatWorld;
using platform::GameObject;

// Stands in for the route mover of the enemies, under its class name.
class WaypointMover : public platform::Component {
    KV_COMPONENT(WaypointMover)
  public:
    // Keeps the speeds in the order in which they arrive.
    std::vector<float> speedChanges;
    void ChangeSpeed(float s) { speedChanges.push_back(s); }
    static void describe(platform::ClassBuilder<WaypointMover>& c) {
        // Registers the method under its name as a string, so that it can be reached by name as
        // well as by a direct call.
        c.op("ChangeSpeed", &WaypointMover::ChangeSpeed);
    }
};

// Counts each FirstFireDone it receives, which lets a test compare the messages sent with the
// rounds that left the reserve.
class FirstFireCounter : public platform::Component {
    KV_COMPONENT(FirstFireCounter)
  public:
    int received = 0;
    void FirstFireDone() { ++received; }
    static void describe(platform::ClassBuilder<FirstFireCounter>& c) {
        c.op("FirstFireDone", &FirstFireCounter::FirstFireDone);
    }
};

struct Controls : CombatWorld {
    // Holds the key for one whole frame and then runs another with it up, so the release has also
    // been processed before the caller checks anything or presses again.
    void press(const char* key) {
        input.pressKey(key);
        frames(1);
        input.releaseKey(key);
        frames(1);
    }
};

TEST_F(Controls, FirstFireIsRaisedByTheFirstShotOfEachMission) {
    // The flag is static and outlives a world, so it is set by hand here to prove that entering a
    // mission clears it.
    FPSInputController::firstFire = true;  // left over from a mission lost elsewhere
    enter("Level1");
    EXPECT_FALSE(FPSInputController::firstFire) << "the controls' first frame clears it";
    EXPECT_EQ(world.time().targetFrameRate, 60);
    tapFire();
    EXPECT_TRUE(FPSInputController::firstFire);

    enter("Level2");
    EXPECT_FALSE(FPSInputController::firstFire) << "a new mission starts quiet";
    // Half a second at the 60 frames per second checked above, with no shot: time passing must not
    // raise the flag.
    frames(30);
    EXPECT_FALSE(FPSInputController::firstFire);
    tapFire();
    EXPECT_TRUE(FPSInputController::firstFire);
}

TEST_F(Controls, FireHeldSendsFirstFireDoneEveryFrameWhetherOrNotTheRifleFires) {
    FirstFireCounter* counter = nullptr;
    // The callback receives the world while the level is being entered, so the counter is in place
    // before any fire input is given.
    enter("Level1", [&](platform::World& w) {
        counter = &w.createObject("ImpFunctions").addComponent<FirstFireCounter>();
    });
    input.pressButton("Fire1");
    frames(10);
    input.releaseButton("Fire1");
    // These frames come after the release and must add nothing, so the count stays at 10.
    frames(2);
    EXPECT_EQ(counter->received, 10);
    EXPECT_EQ(reserve(), 99) << "only the first of those frames fired; the rifle was cooling";
}

TEST_F(Controls, FrozenControlsPassNothingOn) {
    enter("Level1");
    rig.controls->setEnabled(false);
    // Taken after the controls are disabled and before any input, so the comparison at the end
    // shows that the mouse axis turned nothing.
    const float yaw = rig.motor->yaw();
    input.pressButton("Fire1");
    input.setAxis("Mouse X", 1.0f);
    frames(5);
    input.releaseButton("Fire1");
    input.setAxis("Mouse X", 0.0f);
    // On a live rifle this key starts a reload; here the gun has to stay Ready.
    press("r");
    EXPECT_FALSE(FPSInputController::firstFire);
    EXPECT_EQ(reserve(), 100);
    EXPECT_EQ(countNamed("Bullet(Clone)"), 0);
    EXPECT_EQ(rig.gun().gunState, combat::Gun::Ready);
    EXPECT_FLOAT_EQ(rig.motor->yaw(), yaw);
}

TEST_F(Controls, TheFirstShotStartsTheClimbingSoldierAndTheTank) {
    // Plain pointers to components that live in the world, so they are valid only while this level
    // is loaded.
    std::vector<WaypointMover*> movers;
    enter("Level5", [&](platform::World& w) {
        for (const char* name : {"ClimbingSlodier", "MovingTank"}) {
            auto& m = w.createObject(name).addComponent<WaypointMover>();
            // Both start disabled so that being enabled can only be the result of the shot; the
            // frames run before it show that time alone does not start them.
            m.setEnabled(false);
            movers.push_back(&m);
        }
    });
    frames(5);
    for (auto* m : movers) EXPECT_FALSE(m->enabled());
    tapFire();
    for (auto* m : movers) EXPECT_TRUE(m->enabled());
}

TEST_F(Controls, ButtonsAndKeysReachTheRifle) {
    enter("Level1");
    combat::Gun& gun = rig.gun();
    input.pressButton("Fire2");
    frames(1);
    input.releaseButton("Fire2");
    frames(1);
    EXPECT_TRUE(gun.Zooming) << "Fire2 raises the scope";
    // Each notch is followed by frames of its own, so the two are handled separately. Two up give
    // IndexZoom 2 and one down gives 1.
    input.scroll(1);
    frames(2);
    input.scroll(1);
    frames(2);
    EXPECT_EQ(gun.IndexZoom, 2) << "one step per wheel notch";
    input.scroll(-1);
    frames(2);
    EXPECT_EQ(gun.IndexZoom, 1);
    // Calls the handler directly, and it toggles: the scope was raised through Fire2, so this call
    // lowers it.
    rig.controls->zoombtnpress();
    EXPECT_FALSE(gun.Zooming) << "the scope button toggles it back";

    press("r");
    EXPECT_EQ(gun.gunState, combat::Gun::Reloading);
    press("q");
    EXPECT_EQ(rig.holder->GunIndex, 1);
}

// With the pointer held for aiming, the left button fires wherever the pointer was, over a
// HUD panel too, and a click that goes down and up within one frame still fires.
TEST_F(Controls, WithThePointerHeldAClickAnywhereFiresEvenWithinOneFrame) {
    platform::VirtualButton* panel = nullptr;
    enter("Level1", [&](platform::World& w) {
        auto& o = w.createObject("EnemiesBox");  // takes presses over the whole screen
        panel = &o.addComponent<platform::VirtualButton>();
        panel->buttonName = "Panel";
        panel->size = {4000, 4000};
    });
    // The rest relies on this state: with a free pointer the panel would take the click instead.
    ASSERT_TRUE(input.pointerHeld());
    input.warpMouse({640, 360});
    // The press and the release both arrive before the next frame runs, so looking only at whether
    // the button is down at frame time would miss the click.
    input.mouseButton(platform::MouseButton::Left, true);
    input.mouseButton(platform::MouseButton::Left, false);
    frames(1);
    EXPECT_TRUE(FPSInputController::firstFire) << "the one-frame click fired";
    EXPECT_FALSE(input.getButtonDown("Panel")) << "no element took the press";

    // Controls off (a pause, a lesson): the pointer is free and the panel takes presses again.
    FPSInputController::firstFire = false;
    // Two frames follow so that the pointer is released before the next press, which must go to
    // the panel.
    rig.controls->setEnabled(false);
    frames(2);
    EXPECT_FALSE(input.pointerHeld());
    input.mouseButton(platform::MouseButton::Left, true);
    frames(1);
    EXPECT_TRUE(panel->pressed());
    EXPECT_FALSE(input.getButton("Fire1")) << "a press an element took is not a shot";
    // Let go before the controls return, so the last check shows that a press taken by the panel
    // does not turn into a shot afterwards.
    input.mouseButton(platform::MouseButton::Left, false);
    frames(1);
    rig.controls->setEnabled(true);
    frames(2);
    EXPECT_TRUE(input.pointerHeld());
    EXPECT_FALSE(FPSInputController::firstFire);
}

TEST_F(Controls, MouseLookTurnsThePlayerAndPitchesTheCamera) {
    enter("Level1");
    input.setAxis("Mouse X", 2.0f);
    input.setAxis("Mouse Y", 1.0f);
    frames(2);
    input.setAxis("Mouse X", 0.0f);
    input.setAxis("Mouse Y", 0.0f);
    frames(1);
    const glm::vec3 f = rig.camera->transform().forward();
    EXPECT_GT(f.x, 0.01f) << "mouse right turns right";
    EXPECT_GT(f.y, 0.01f) << "mouse up looks up";
    // Yaw belongs to the player and pitch to the camera, so the player's forward vector has to
    // stay level even though the view has risen.
    EXPECT_NEAR(rig.player->transform().forward().y, 0.0f, 1e-5f)
        << "the player only turns about the vertical";
}

// The player's sensitivity, scoped multiplier and inverted vertical scale the turn a given
// mouse motion gives, against the same motion with a profile that has none of them.
TEST_F(Controls, SensitivityAndInvertScaleTheTurnOfAMouseMotion) {
    // Enters the level afresh for each measurement, so both runs begin alike, and returns the
    // change in yaw and pitch. The scope is raised before the starting angles are taken, and the
    // frames after the axes return to zero let any late part of the turn be counted.
    const auto turn = [&](bool zoomed) {
        enter("Level1");
        if (zoomed) rig.controls->zoombtnpress();
        frames(2);
        const glm::vec2 before{rig.motor->yaw(), rig.motor->pitch()};
        input.setAxis("Mouse X", 0.5f);
        input.setAxis("Mouse Y", 0.25f);
        frames(2);
        input.setAxis("Mouse X", 0.0f);
        input.setAxis("Mouse Y", 0.0f);
        frames(2);
        return glm::vec2{rig.motor->yaw(), rig.motor->pitch()} - before;
    };
    // The factor is sensitivity, times the scoped multiplier when zoomed, with the vertical sign
    // flipped by invert. So 2 and 0.5 zoomed cancel to 1, and 1 and 2 zoomed and inverted give 2
    // and -2.
    struct Case {
        float sensitivity, scoped;
        bool invert, zoomed;
        glm::vec2 factor;
    } cases[] = {
        {2, 1, false, false, {2, 2}},    {0.5f, 1, true, false, {0.5f, -0.5f}},
        {2, 0.5f, false, true, {1, 1}},  {1, 2, true, true, {2, -2}},
        {1, 0.5f, false, false, {1, 1}},  // unscoped ignores the scoped multiplier
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(testing::Message() << c.sensitivity << " " << c.scoped << " " << c.invert
                                        << " zoomed " << c.zoomed);
        // The profile is kept between cases, so the previous case's settings must go before the
        // plain turn is measured.
        for (const char* k : {"MouseSensitivity", "ScopedSensitivity", "InvertY"})
            prefs->deleteKey(k);
        // Measured with the same zoom state as the second turn, so whatever the scope itself does
        // to the turn cancels out in the ratio.
        const glm::vec2 plain = turn(c.zoomed);
        // Guards the divisions below: a motion that turned nothing would make the ratios
        // meaningless.
        ASSERT_GT(std::abs(plain.x), 1e-4f);
        ASSERT_GT(std::abs(plain.y), 1e-4f);
        prefs->setFloat("MouseSensitivity", c.sensitivity);
        prefs->setFloat("ScopedSensitivity", c.scoped);
        prefs->setString("InvertY", c.invert ? "True" : "False");
        const glm::vec2 set = turn(c.zoomed);
        EXPECT_NEAR(set.x / plain.x, c.factor.x, 1e-3);
        EXPECT_NEAR(set.y / plain.y, c.factor.y, 1e-3);
    }
}

TEST_F(Controls, TheUnscopedViewTakesThePlayersFieldOfView) {
    enter("Level1");
    frames(2);
    // Read before the key is stored, so it is the scene's own angle, to which the view must return
    // at the end.
    const float scene = rig.camera->fieldOfView;
    prefs->setFloat("FieldOfView", 90);
    // The setting is changed in the middle of a mission without entering it again, and the view
    // gets 60 frames to settle on the new angle.
    frames(60);
    EXPECT_NEAR(rig.camera->fieldOfView, 90, 0.1f);
    rig.controls->zoombtnpress();
    frames(60);
    EXPECT_LT(rig.camera->fieldOfView, 60) << "the scope still narrows it";
    rig.controls->zoombtnpress();
    // Deleting the key, rather than storing the old number, checks that absence itself brings the
    // scene's angle back.
    prefs->deleteKey("FieldOfView");
    frames(60);
    EXPECT_NEAR(rig.camera->fieldOfView, scene, 0.1f) << "absent: the scene's own";
}

}  // namespace
}  // namespace mission::test

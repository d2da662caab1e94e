// The look motor under the rifle: sensitivity follows the scope's field of view, so one
// mouse movement moves the aim about as far across the screen at every zoom.
#include "tests/combat/CombatFixture.h"

namespace combat::test {
namespace {

struct Look : CombatWorld {};

// Degrees the view turns for one frame of "Mouse X" at 1.0, after the rifle has settled.
float turnFor(CombatWorld& w, Rig& rig) {
    const float before = rig.motor->yaw();
    w.input.setAxis("Mouse X", 1.0f);
    w.frames(1);
    w.input.setAxis("Mouse X", 0.0f);
    w.frames(1);
    return before - rig.motor->yaw();
}

TEST_F(Look, ScopedSensitivityScalesWithTheStepsFieldOfView) {
    enter("Level1");
    Gun& gun = rig.gun();
    const float unscoped = turnFor(*this, rig);
    EXPECT_NEAR(unscoped, gun.MouseSensitive * rig.motor->lookSpeed, 1e-4f);

    gun.Zoom();
    for (int step : {0, 5, 11}) {
        SCOPED_TRACE(step);
        gun.IndexZoom = step;
        frames(3);  // the rifle derives its scoped sensitivity from the step
        const float fov = gun.ZoomFOVLists[static_cast<size_t>(step)];
        EXPECT_NEAR(gun.MouseSensitiveZoom, fov * gun.MouseSensitive * 0.016f, 1e-5f);
        EXPECT_NEAR(turnFor(*this, rig), unscoped * fov * 0.016f, 1e-4f);
        EXPECT_TRUE(rig.motor->noise) << "aim sway while scoped";
    }
    gun.Zoom();
    frames(2);
    EXPECT_NEAR(turnFor(*this, rig), unscoped, 1e-4f);
    EXPECT_FALSE(rig.motor->noise);
}

TEST_F(Look, TheScopeNarrowsTheViewAFifthOfTheWayEachFrame) {
    enter("Level1");
    Gun& gun = rig.gun();
    gun.Zoom();
    gun.IndexZoom = 11;
    const float target = gun.ZoomFOVLists[11];
    float fov = rig.camera->fieldOfView;
    for (int i = 0; i < 3; ++i) {
        frames(1);
        fov += (target - fov) / 5;
        EXPECT_NEAR(rig.camera->fieldOfView, fov, 1e-3f);
    }
    frames(60);
    EXPECT_NEAR(rig.camera->fieldOfView, target, 0.01f);
    gun.Zoom();
    frames(60);
    EXPECT_NEAR(rig.camera->fieldOfView, 60, 0.01f);
}

TEST_F(Look, HoldingBreathStillsTheSwayAndRecoilSettles) {
    enter("Level1");
    Gun& gun = rig.gun();
    gun.Zoom();
    input.pressKey("left shift");
    seconds(4);
    EXPECT_LT(rig.motor->breathHolderVal(), 0.01f);
    EXPECT_FLOAT_EQ(rig.motor->characterMotor()->boostMults, 1.4f);
    input.releaseKey("left shift");
    seconds(4);
    EXPECT_GT(rig.motor->breathHolderVal(), 0.99f);

    const glm::quat rest = rig.camera->transform().localRotation();
    rig.motor->noise = false;
    gun.Zooming = false;
    frames(1);
    const glm::quat still = rig.camera->transform().localRotation();
    rig.motor->Kick(10);
    frames(1);
    EXPECT_GT(glm::angle(rig.camera->transform().localRotation() * glm::inverse(still)), 0.01f);
    seconds(3);
    EXPECT_LT(glm::angle(rig.camera->transform().localRotation() * glm::inverse(still)), 1e-3f);
    (void)rest;
}

}  // namespace
}  // namespace combat::test

// The bullet camera, flown for real from its template: the stages of slow motion, the
// hand-over of cameras, listeners and HUD, and the hand-back however the show ends (the
// head shot, a miss, the target gone, a scene change, a lost mission, a skip, cameras that
// came and went). Camera shake is here too.
#include <gtest/gtest.h>

#include <cmath>

#include "combat/AS_ActionCamera.h"
#include "combat/BulletCamera.h"
#include "combat/CameraShake.h"
#include "platform/audio/AudioSource.h"
#include "platform/render/RenderComponents.h"
#include "tests/combat/HitFixture.h"
#include "tests/support/EmptyScenes.h"

namespace combat::test {
namespace {

using mission::GameController;
using platform::AudioListener;
using platform::Camera;

// Holds one of each thing the bullet camera switches: the player's view with its listener, a
// second active camera, a camera that is already off, the HUD and the referee. The references turn
// empty when their objects are destroyed, so the checks can test them first.
struct BulletCamera : HitWorld {
    Ref<GameObject> canvas, gcObject, deathCam, guiCam;
    Ref<Camera> fpsCam;
    Ref<AudioListener> fpsEar;
    Enemy target;
    testsupport::EmptyScenes scenes{{"Here", "Next"}};

    BulletCamera() {
        auto& fps = world.createObject("FPSmain", player.get());
        fpsCam = &fps.addComponent<Camera>();
        fpsEar = &fps.addComponent<AudioListener>();
        auto& gui = world.createObject("GUICamera");
        gui.addComponent<Camera>().depth = 2;
        guiCam = &gui;
        auto& death = world.createObject("DeathCamera");
        // Off from the start, so a hand-back that simply enabled every camera would be caught.
        death.addComponent<Camera>().setEnabled(false);
        deathCam = &death;
        canvas = &world.createObject("Canvas");
        gcObject = &world.createObject("GameController");
        world.setSceneSource(&scenes);
    }

    // The rifle's part: the camera bullet at the muzzle, looking at the target, and the
    // camera told what it was aimed at.
    GameObject& fire(GameObject* aimedAt, glm::vec3 from = {0, 1.75f, 0}) {
        // The quaternion takes w first, so this is no rotation at all: the bullet flies along
        // negative z, where the tests put their targets.
        auto* bullet =
            platform::instantiate(world, "AS_Bullet_BlurAC 1", from, glm::quat(1, 0, 0, 0));
        EXPECT_NE(bullet, nullptr);
        auto* cam = world.findWithTag("myActionCam");
        EXPECT_NE(cam, nullptr);
        // Naming the target does not steer the bullet. The miss tests rely on this: they aim at a
        // man at x = 30 while the shot goes straight on at x = 0.
        cam->getComponent<myActionCam>()->enemy = aimedAt;
        return *bullet;
    }
    // Looked up afresh on each call and null once the camera object is gone, so callers test the
    // result before they read from it.
    myActionCam* actionCam() {
        auto* cam = world.findWithTag("myActionCam");
        return cam ? cam->getComponent<myActionCam>() : nullptr;
    }
    // Both parts are needed: the camera leaves the bullet for the close-up, so either one can be
    // gone while the other is still there.
    bool over() const {
        return world.countWithTag("myActionCam") == 0 && !world.find(kCameraBulletClone);
    }

    // The common end state for each ending that stays in the same scene. It does not ask about
    // guiCam, which one test has destroyed by then.
    void expectHandedBack() {
        EXPECT_FLOAT_EQ(world.time().timeScale, 1.0f);
        EXPECT_FLOAT_EQ(world.time().fixedDeltaTime, 0.02f);
        EXPECT_EQ(world.countWithTag("myActionCam"), 0u);
        EXPECT_TRUE(fpsCam && fpsCam->enabled()) << "the player's view is back";
        EXPECT_TRUE(fpsEar && fpsEar->enabled());
        EXPECT_TRUE(canvas && canvas->activeSelf()) << "the HUD is back";
        EXPECT_TRUE(gcObject && gcObject->activeSelf()) << "the referee runs again";
        EXPECT_FALSE(deathCam->getComponent<Camera>()->enabled())
            << "a camera that was off stays off";
    }
    // The box is centred on the given point and reaches 10 to each side. At {0, 0, -60} it covers
    // the bullet's line at height 1.75 but not a man at x = 30.
    void wall(glm::vec3 at, const char* tag = "Concrete") {
        auto& w = world.createObject("Wall");
        w.setTag(tag);
        w.transform().setPosition(at);
        w.addComponent<platform::BoxCollider>().setSize({20, 20, 1});
    }
};

TEST_F(BulletCamera, KillShotFromFrozenToFlightToCloseUpAndBack) {
    target = makeEnemy("Soldier", {0, 0, -100});
    frames(1);
    fire(target.head.get());
    frames(1);
    // Frozen: everything but the bullet's camera is off, the HUD and referee hidden.
    EXPECT_FLOAT_EQ(world.time().timeScale, 0.01f);
    // The physics step shrinks along with the time scale, and has to be restored with it. At scale
    // 0.01 a frame of 1/60 second moves the game on by less than 0.0002 seconds.
    EXPECT_FLOAT_EQ(world.time().fixedDeltaTime, 0.001f);
    EXPECT_FALSE(fpsCam->enabled());
    EXPECT_FALSE(guiCam->getComponent<Camera>()->enabled());
    EXPECT_TRUE(world.findWithTag("myActionCam")->getComponent<Camera>()->enabled());
    EXPECT_TRUE(fpsEar->enabled()) << "the first camera's listener is heard";
    EXPECT_FALSE(canvas->activeSelf());
    EXPECT_FALSE(gcObject->activeSelf());

    // About a real second later the bullet flies; at ~100 m that is time scale 0.3, step 0.005.
    ASSERT_TRUE(runUntil([&] { return world.time().timeScale > 0.05f; }, 3));
    // The wait above ends at any flight speed, as the slowest is 0.1. The scale grows by 0.002 per
    // metre, so this tolerance allows the measured distance to be about a metre off 100.
    EXPECT_NEAR(world.time().timeScale, 0.3f, 0.002f);
    EXPECT_NEAR(world.time().fixedDeltaTime, 0.005f, 0.0001f);
    // Unscaled time is what shows the length of the freeze; scaled time barely moves during it.
    EXPECT_GT(world.time().unscaledTime, 0.9);
    EXPECT_TRUE(logged("Distance from target: "));

    // The close-up: the camera lets go of the bullet and watches the head shot.
    ASSERT_TRUE(runUntil([&] { return actionCam() && actionCam()->once; }, 5));
    // Without a parent the camera no longer depends on the bullet, and can go on watching after
    // the bullet is gone.
    EXPECT_EQ(world.findWithTag("myActionCam")->parent(), nullptr);
    ASSERT_TRUE(runUntil([&] { return !target.root; }, 5));
    EXPECT_EQ(corpses(), 1u);
    EXPECT_TRUE(actionCam()) << "a head shot keeps the close-up running";
    // Taken in unscaled time, so that the slow motion does not shorten the wait measured below.
    const double killed = world.time().unscaledTime;

    ASSERT_TRUE(runUntil([&] { return over(); }, 20));
    EXPECT_TRUE(sink->contains("timescaleFunc2"));
    EXPECT_TRUE(sink->contains("camera Restore"));
    EXPECT_LT(world.time().unscaledTime - killed, 2.5)
        << "the last man down: back after the second's watch, not over an empty yard";
    expectHandedBack();
}

// The second man stands at x = 40, clear of the shot. His being alive is what lengthens the watch:
// more than 3 seconds here, against less than 2.5 when the last man falls.
TEST_F(BulletCamera, WithMenLeftTheCloseUpRunsItsFullWatch) {
    target = makeEnemy("Soldier", {0, 0, -100});
    Enemy other = makeEnemy("Other", {40, 0, -100});
    frames(1);
    fire(target.head.get());
    ASSERT_TRUE(runUntil([&] { return !target.root; }, 10));
    const double killed = world.time().unscaledTime;
    ASSERT_TRUE(runUntil([&] { return over(); }, 20));
    EXPECT_GT(world.time().unscaledTime - killed, 3.0) << "watch, restore, then back";
    expectHandedBack();
    EXPECT_TRUE(other.root);
}

// A man behind a wall with his head above it: from the shot's own line (the Follow preset,
// asked for here) the close-up would show the wall, so it is taken from a place from which his
// body can be seen, and it keeps him in the middle of the picture as he falls.
TEST_F(BulletCamera, TheCloseUpOfAManBehindAWallIsTakenFromWhereHeCanBeSeen) {
    target = makeEnemy("Soldier", {0, 0, -100});
    target.body->addComponent<platform::MeshRenderer>();
    // The box spans heights 0 to 1.7, so a bullet at 1.75 passes just over it. It stands about 3 m
    // in front of the man, between him and the shooter.
    auto& cover = world.createObject("Cover");
    cover.setTag("Concrete");
    cover.transform().setPosition({0, 0.85f, -97});
    cover.addComponent<platform::BoxCollider>().setSize({20, 1.7f, 0.6f});
    world.createObject("ActionCameraPresets").addComponent<AS_ActionCamera>().PresetIndex = 0;
    frames(1);
    fire(target.head.get());
    // A preset of 0 or more means that a viewpoint has been chosen; only then is the camera's
    // position worth checking.
    ASSERT_TRUE(runUntil([&] { return actionCam() && actionCam()->preset >= 0; }, 5));
    EXPECT_NE(actionCam()->preset, 0) << "not from behind the wall";
    auto* camObject = world.findWithTag("myActionCam");
    const glm::vec3 from = camObject->transform().position();
    const glm::vec3 body = target.body->transform().position();
    // The ray is exactly as long as the distance to the body, so nothing behind the man is
    // counted, and every hit on the way is looked at, not just the nearest.
    for (const auto& h :
         physics.raycastAll(from, glm::normalize(body - from), glm::distance(body, from)))
        EXPECT_NE(h.object, &cover) << "the wall stands between the camera and the man";
    // Dividing by w puts the picture's edges at -1 and 1, so a limit of 1/3 is the middle third
    // each way. The check on w comes first because a point behind the camera could also divide
    // into that range.
    const glm::vec4 clip = camObject->getComponent<Camera>()->projectionMatrix(16.0f / 9) *
                           camObject->getComponent<Camera>()->viewMatrix() * glm::vec4(body, 1);
    EXPECT_GT(clip.w, 0);
    EXPECT_LT(std::abs(clip.x / clip.w), 1.0f / 3);
    EXPECT_LT(std::abs(clip.y / clip.w), 1.0f / 3);
    ASSERT_TRUE(runUntil([&] { return !target.root; }, 5)) << "the head shot still lands";
    ASSERT_TRUE(runUntil([&] { return over(); }, 20));
    expectHandedBack();
}

// The cases lie on two straight lines: scale 0.1 + 0.002 d and step 0.001 + 0.00004 d. At 250 m
// that is 0.1 + 0.5 = 0.6 and 0.001 + 0.01 = 0.011. Distance 0 gives the starting values, so the
// scale never reaches zero there.
TEST_F(BulletCamera, FlightSpeedFollowsTheDistance) {
    const struct {
        float d, scale, step;
    } cases[] = {{50, 0.2f, 0.003f}, {100, 0.3f, 0.005f}, {250, 0.6f, 0.011f}, {0, 0.1f, 0.001f}};
    for (const auto& c : cases) {
        EXPECT_FLOAT_EQ(flightTimeScale(c.d), c.scale) << c.d;
        EXPECT_FLOAT_EQ(flightPhysicsStep(c.d), c.step) << c.d;
    }
}

// --- Every other ending hands back too
// ------------------------------------------------------------

TEST_F(BulletCamera, MissOnAWallHandsBack) {
    target = makeEnemy("Soldier", {30, 0, -100});  // aimed at, but off the line
    wall({0, 0, -60});
    frames(1);
    fire(target.head.get());
    ASSERT_TRUE(runUntil([&] { return over(); }, 20));
    expectHandedBack();
    EXPECT_TRUE(target.alive());
}

// Nothing stands on the bullet's line, so no hit can end the show; it has to run out by itself.
TEST_F(BulletCamera, MissIntoNothingHandsBackInTime) {
    target = makeEnemy("Soldier", {30, 0, -100});
    frames(1);
    fire(target.head.get());
    ASSERT_TRUE(runUntil([&] { return over(); }, 20)) << "no bullet keeps the game slow for long";
    expectHandedBack();
}

TEST_F(BulletCamera, TargetDestroyedByOtherMeansHandsBack) {
    target = makeEnemy("Soldier", {0, 0, -100});
    // Stands behind the target, so the bullet still has something to strike once the man is gone.
    wall({0, 0, -130});
    frames(1);
    fire(target.head.get());
    // The freeze lasts about a second, so by now the bullet is in flight.
    seconds(1.2);
    world.destroy(*target.root);  // a barrel went off, say
    ASSERT_TRUE(runUntil([&] { return over(); }, 20));
    expectHandedBack();
}

TEST_F(BulletCamera, SceneChangeMidFlightLeavesNormalSpeed) {
    target = makeEnemy("Soldier", {0, 0, -100});
    frames(1);
    fire(target.head.get());
    seconds(1.1);
    // Makes sure that the load really interrupts slow motion; at normal speed the checks below
    // would prove nothing.
    ASSERT_LT(world.time().timeScale, 1.0f);
    ASSERT_TRUE(world.loadScene("Next"));
    frames(1);
    // Only time and the camera count are checked, since the player's view and the HUD belonged to
    // the scene that was left.
    EXPECT_FLOAT_EQ(world.time().timeScale, 1.0f);
    EXPECT_FLOAT_EQ(world.time().fixedDeltaTime, 0.02f);
    EXPECT_EQ(world.countWithTag("myActionCam"), 0u);
}

TEST_F(BulletCamera, LostMissionHandsBackAtOnce) {
    target = makeEnemy("Soldier", {0, 0, -100});
    frames(1);
    fire(target.head.get());
    seconds(0.5);
    // Set by hand, because the GameController object here is bare and has no component to raise
    // it.
    GameController::isGameOver = true;  // a target escaped meanwhile
    frames(2);
    expectHandedBack();
}

TEST_F(BulletCamera, SpaceSkipsToTheHandBackAndTheShotStillLands) {
    target = makeEnemy("Soldier", {0, 0, -100});
    frames(1);
    fire(target.head.get());
    seconds(0.5);  // still frozen
    input.pressKey("space");
    frames(2);
    input.releaseKey("space");
    expectHandedBack();
    EXPECT_TRUE(sink->contains("bullet camera skipped"));
    // The bullet must outlive the skip: only the show ends, and the kill still has to count.
    ASSERT_TRUE(runUntil([&] { return !target.root; }, 2))
        << "the skipped bullet flies at normal speed";
    EXPECT_EQ(corpses(), 1u);
    frames(2);
    // Checked a second time because the late hit must not slow the game or switch anything off
    // again.
    expectHandedBack();
}

TEST_F(BulletCamera, TheShotsOwnPressIsNotASkip) {
    target = makeEnemy("Soldier", {0, 0, -100});
    frames(1);
    // Pressed before the bullet exists, as in play. Neither holding this button nor letting it go
    // may end the show, so time must still be frozen at the end.
    input.mouseButton(platform::MouseButton::Left, true);  // the fire press, still down
    fire(target.head.get());
    frames(1);
    input.mouseButton(platform::MouseButton::Left, false);
    frames(2);
    EXPECT_TRUE(actionCam());
    EXPECT_FLOAT_EQ(world.time().timeScale, 0.01f);
}

TEST_F(BulletCamera, CamerasThatCameAndWentDoNotKeepThePlayerBlind) {
    target = makeEnemy("Soldier", {0, 0, -100});
    frames(1);
    fire(target.head.get());
    seconds(0.5);
    // The hand-back now meets one camera that was switched off and has since been destroyed, and
    // one that did not exist at the freeze. Neither may keep the player's view from returning.
    world.destroy(*guiCam);
    world.createObject("HeliCamera").addComponent<Camera>();
    ASSERT_TRUE(runUntil([&] { return over(); }, 20));
    expectHandedBack();
}

TEST_F(BulletCamera, PauseHeldDuringTheHandBackStaysPaused) {
    target = makeEnemy("Soldier", {0, 0, -100});
    frames(1);
    fire(target.head.get());
    seconds(0.5);
    GameController::isPause = true;
    // The pause sets the scale to 0 while the show is running. The hand-back must then restore the
    // physics step but leave the scale alone, or the game would run on behind the pause.
    world.time().timeScale = 0;
    world.loadScene("Next");
    frames(1);
    EXPECT_FLOAT_EQ(world.time().timeScale, 0.0f) << "the pause menu owns the time scale";
    EXPECT_FLOAT_EQ(world.time().fixedDeltaTime, 0.02f);
}

// --- Camera shake
// -----------------------------------------------------------------------------------

TEST_F(HitWorld, ShakeJittersAlongZWhileEnemiesRemainAndStopsWithTheLast) {
    // The camera hangs under a rig so that the shake can be read as an offset in local space,
    // apart from any movement of the parent.
    auto& rig = world.createObject("Rig");
    auto& cam = world.createObject("Shake", &rig);
    cam.transform().setLocalPosition({0.1f, 0.2f, 0});
    auto& shake = cam.addComponent<ShakerJS>();
    auto enemy = makeEnemy();
    frames(1);
    shake.shake = 0.5f;
    float largest = 0;
    for (int i = 0; i < 20; ++i) {
        frames(1);
        const glm::vec3 p = cam.transform().localPosition();
        EXPECT_FLOAT_EQ(p.x, 0.1f);
        EXPECT_FLOAT_EQ(p.y, 0.2f);
        EXPECT_LE(std::abs(p.z), 1.0f);
        // Keeps the largest swing, because the bounds above would also pass for a camera that
        // never moved.
        largest = std::max(largest, std::abs(p.z));
    }
    EXPECT_GT(largest, 0.0f);
    world.destroy(*enemy.root);
    frames(2);
    EXPECT_EQ(shake.shake, 0.0f);
    // An exact comparison: the rest position is put back as it was, not approached step by step.
    EXPECT_EQ(cam.transform().localPosition(), glm::vec3(0.1f, 0.2f, 0)) << "back at rest at once";

    // Made on its own, outside the world, since only its default value is of interest.
    ShakeScreen screen;
    EXPECT_FLOAT_EQ(screen.shakeAmount, 0.7f);
}

}  // namespace
}  // namespace combat::test

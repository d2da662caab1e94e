// The player rig every mission shares, as the scene files have it: it checks clean, holds the
// five rifles in order with their scope steps, and a shot and the zoom strip work through it.
#include "combat/BulletCamera.h"
#include "combat/HitComponents.h"
#include "frontend/BindingsText.h"
#include "frontend/ControlsPage.h"
#include "game/SceneHelpers.h"
#include "mission/GameController.h"
#include "mission/ImpFunctions.h"
#include "mission/MissionComponents.h"
#include "platform/core/Screen.h"
#include "platform/input/Controls.h"
#include "platform/render/ScreenEffects.h"
#include "platform/ui/UiComponents.h"
#include "tests/combat/CombatFixture.h"

namespace combat::test {
namespace {

struct SniperRig : CombatWorld {
    platform::ComponentRegistry full;
    std::unique_ptr<platform::Templates> sceneTemplates;
    Ref<GameObject> player;

    SniperRig() {
        platform::registerPhysicsComponents(full);
        platform::registerRenderComponents(full);
        platform::registerAudioComponents(full);
        platform::registerAnimComponents(full);
        platform::registerInputComponents(full);
        platform::registerUiComponents(full);
        registerCombatComponents(full);
        registerHitComponents(full);  // the camera's shaker, the hit components
        mission::registerMissionComponents(full);
        mission::registerScopeComponents(full);
        full.add<frontend::ControlsPage>();  // the pause menu's settings page
        full.add<frontend::KeyHint>();       // the on-screen controls name their keys
        sceneTemplates = std::make_unique<platform::Templates>(
            std::make_shared<platform::DiskFolder>(repoDir() / "scenes"), full);
        world.setService(sceneTemplates.get());
    }
    void enterRig(const char* scene) {
        scenes.build = [this](platform::World& w, const std::string&) {
            // As a mission scene places them: the rig, and the HUD with the on-screen controls.
            player = platform::instantiate(w, "PlayerRig", glm::vec3(0), glm::quat(1, 0, 0, 0));
            if (player) player->setName("Player");
            if (auto* hud = platform::instantiate(w, "Hud", glm::vec3(0), glm::quat(1, 0, 0, 0)))
                hud->setName("HUD");
        };
        ASSERT_TRUE(world.loadSceneNow(scene));
        ASSERT_TRUE(player);
        frames(2);
    }
    GunHanddle& holder() { return *player->getComponent<GunHanddle>(); }
};

TEST_F(SniperRig, TemplatesCheckClean) {
    for (const char* name :
         {"PlayerRig", "SniperControls", "AS_Bullet", "RifleShell", "ImpactDust", "ImpactWood",
          "ImpactSnow", "ImpactMetal", "ImpactConcrete", "ImpactRedRock", "ImpactBlood"}) {
        ASSERT_TRUE(sceneTemplates->has(name)) << name;
        EXPECT_EQ(sceneTemplates->check(name), std::vector<std::string>{}) << name;
    }
}

TEST_F(SniperRig, HoldsTheFiveRiflesWithTheirScopeSteps) {
    prefs->setInt(game::ProfileKeys::GunEquipped, 4);
    enterRig("Level2");
    auto& h = holder();
    ASSERT_EQ(h.Guns.size(), 5u);
    EXPECT_EQ(h.Guns[0]->gameObject().name(), "M24_Gun");
    for (size_t i = 0; i < 5; ++i) {
        SCOPED_TRACE(i);
        EXPECT_EQ(h.Guns[i]->ZoomFOVLists.size(), i == 4 ? 13u : 12u)
            << "rifle 4 has the extra, narrowest step";
        EXPECT_EQ(h.Guns[i]->gameObject().activeSelf(), i == 4);
        EXPECT_EQ(h.Guns[i]->gameObject().tag(), "gun");
    }
    EXPECT_EQ(h.GunIndex, 4);
    EXPECT_EQ(reserve(), 100);
    EXPECT_TRUE(sink->errors().empty()) << sink->errors().front();
}

TEST_F(SniperRig, TheZoomStripStepsTheScopeThroughImpFunctions) {
    prefs->setInt(game::ProfileKeys::GunEquipped, 2);
    enterRig("Level1");
    auto* strip = world.find("Slider")->getComponent<platform::ZoomSlider>();
    ASSERT_TRUE(strip);
    strip->setValue(6);
    Gun& gun = *holder().CurrentGun;
    EXPECT_TRUE(gun.Zooming);
    EXPECT_EQ(gun.IndexZoom, 6);
    EXPECT_EQ(game::text(Ref<GameObject>(world.find("ZoomValueText"))), "1.5x");
    frames(60);
    EXPECT_NEAR(holder().FPScamera->fieldOfView, gun.ZoomFOVLists[6], 0.05f);
}

// The scope picture stays off the bullet camera's view for as long as that camera lives,
// also once the rifle's own camera is back on (the hand-back), and returns when it is gone.
TEST_F(SniperRig, TheScopePictureStaysOffTheBulletCamerasView) {
    enterRig("Level2");
    Gun& gun = *holder().CurrentGun;
    gun.Zoom();
    EXPECT_EQ(gun.overlay(), Gun::Overlay::Scope);
    ASSERT_TRUE(platform::instantiate(world, "AS_Bullet_BlurAC 1", glm::vec3(0, 1.6f, -2),
                                      glm::quat(1, 0, 0, 0)));
    frames(2);
    auto* cam = world.findWithTag("myActionCam");
    ASSERT_NE(cam, nullptr);
    EXPECT_FALSE(holder().FPScamera->enabled()) << "the bullet's camera took the view";
    cam->getComponent<myActionCam>()->CameraRestore();
    frames(1);
    ASSERT_TRUE(holder().FPScamera->enabled());
    EXPECT_EQ(gun.overlay(), Gun::Overlay::None) << "the bullet's camera still fills the screen";
    for (int i = 0; i < 60 * 30 && world.findWithTag("myActionCam"); ++i) frames(1);
    ASSERT_EQ(world.findWithTag("myActionCam"), nullptr);
    EXPECT_EQ(gun.overlay(), Gun::Overlay::Scope);
}

// With the scope up the camera draws only the lens's square in the middle of the screen; it
// gets its full view back when the scope goes down or the rifle is dropped.
TEST_F(SniperRig, TheScopedCameraDrawsOnlyTheLens) {
    platform::Screen screen{1280, 720};
    world.setService(&screen);
    enterRig("Level2");
    Gun& gun = *holder().CurrentGun;
    platform::Camera& cam = *holder().FPScamera;
    const glm::vec4 full{0, 0, 1, 1};
    EXPECT_EQ(cam.viewport, full);
    gun.Zoom();
    frames(1);
    EXPECT_NEAR(cam.viewport.x, (1 - 720.0f / 1280) / 2, 1e-6);
    EXPECT_NEAR(cam.viewport.z, 720.0f / 1280, 1e-6);
    EXPECT_EQ(cam.pixelViewport(1280, 720), glm::ivec4(280, 0, 720, 720));
    gun.Zoom();
    frames(1);
    EXPECT_EQ(cam.viewport, full) << "scope down";
    gun.Zoom();
    frames(1);
    ASSERT_NE(cam.viewport, full);
    gun.setEnabled(false);
    EXPECT_EQ(cam.viewport, full) << "rifle switched off while scoped";
    world.setService<platform::Screen>(nullptr);
}

// The rig's cameras go by the names the rifle looks for; the night vision on "FPSCamera"
// follows the scope, and draws only where the mission has it fitted.
TEST_F(SniperRig, NightVisionFollowsTheScopeOnTheNamedCamera) {
    enterRig("Level2");
    Gun& gun = *holder().CurrentGun;
    GameObject* view = world.find("FPSCamera");
    ASSERT_NE(view, nullptr);
    EXPECT_EQ(holder().FPScamera.get(), view->getComponent<platform::Camera>());
    GameObject* gui = world.find("GUICamera");
    ASSERT_NE(gui, nullptr);
    EXPECT_EQ(gun.additionalcamera.get(), gui->getComponent<platform::Camera>());
    EXPECT_EQ(gun.CrosshairImg.name, "crosshair") << "unscoped, the player has an aim mark";
    EXPECT_EQ(gun.overlay(), Gun::Overlay::Crosshair);

    auto* nv = view->getComponent<platform::NightVision>();
    ASSERT_NE(nv, nullptr);
    EXPECT_FALSE(nv->fitted) << "a mission by day needs none";
    nv->fitted = true;  // as a night mission's placement sets it
    EXPECT_FALSE(nv->drawn());
    for (bool scoped : {true, false, true}) {
        gun.Zoom();
        frames(1);
        EXPECT_EQ(nv->enabled(), scoped);
        EXPECT_EQ(nv->drawn(), scoped);
    }
    nv->fitted = false;
    EXPECT_TRUE(nv->enabled());
    EXPECT_FALSE(nv->drawn()) << "switched on, but not fitted: nothing to draw";

    view->setName("Elsewhere");  // no object of that name: the scope works without it
    gun.Zoom();
    frames(1);
    EXPECT_FALSE(gun.Zooming);
    EXPECT_TRUE(nv->enabled()) << "left as it was";
}

TEST_F(SniperRig, AShotFromTheRigReachesAMarkAfarOff) {
    mission::GameController::FireActionCameraBullet = false;
    enterRig("Level1");
    auto& target = box("Soldier", {0, 1.6f, -300}, {0.6f, 1.8f, 0.4f}, "Enemy");
    auto& hits = target.addComponent<RecordingHiter>();
    frames(2);
    tapFire();
    seconds(0.5);
    ASSERT_EQ(hits.points.size(), 1u);
    EXPECT_EQ(reserve(), 99);
}

}  // namespace
}  // namespace combat::test

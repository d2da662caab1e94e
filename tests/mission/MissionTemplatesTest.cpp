// The shared mission templates: they check clean against the component classes, and a mission
// built from them plays through its buttons, which reach the controller by name.
#include <gtest/gtest.h>

#include <filesystem>

#include "app/Registry.h"
#include "art/Art.h"
#include "combat/BulletCamera.h"
#include "game/ProfileKeys.h"
#include "game/SceneHelpers.h"
#include "mission/GameController.h"
#include "mission/HealthHandler.h"
#include "mission/MissionComponents.h"
#include "platform/anim/AnimComponents.h"
#include "platform/anim/ClipLibrary.h"
#include "platform/audio/AudioComponents.h"
#include "platform/core/Screen.h"
#include "platform/core/World.h"
#include "platform/input/Binding.h"
#include "platform/input/Controls.h"
#include "platform/prefs/Prefs.h"
#include "platform/render/RenderComponents.h"
#include "platform/scene/SceneFiles.h"
#include "platform/sdk/SdkCore.h"
#include "platform/sdk/SdkOverlay.h"
#include "platform/ui/RectTransform.h"
#include "platform/ui/UiComponents.h"
#include "scripting/GamePlayHelp.h"
#include "tests/support/EmptyScenes.h"

namespace mission::test {
namespace {

using platform::GameObject;
using platform::Ref;

std::filesystem::path scenesDir() {
    return std::filesystem::path(__FILE__).parent_path().parent_path().parent_path() / "scenes";
}

struct MissionTemplates : ::testing::Test {
    platform::ComponentRegistry registry;
    std::unique_ptr<platform::Templates> templates;
    platform::ClipLibrary clips;
    platform::Log log;
    std::shared_ptr<platform::CaptureSink> sink = std::make_shared<platform::CaptureSink>();
    platform::World world{log};
    std::unique_ptr<platform::Prefs> prefs = platform::Prefs::inMemory();

    MissionTemplates() {
        log.addSink(sink);
        // Every class the game's files may name, as the game itself registers them.
        app::registerAllComponents(registry);
        templates = std::make_unique<platform::Templates>(
            std::make_shared<platform::DiskFolder>(scenesDir()), registry);
        world.setService(prefs.get());
        world.setService(templates.get());
        art::addArtClips(clips);  // the HUD's loading circle spins
        world.setService(&clips);
    }
    Ref<GameObject> at(const char* path) {
        return Ref<GameObject>(platform::findObjectAnyState(world, path));
    }
};

TEST_F(MissionTemplates, CheckClean) {
    for (const char* name : {"Hud", "PlayerRig"}) {
        ASSERT_TRUE(templates->has(name)) << name;
        EXPECT_EQ(templates->check(name), std::vector<std::string>{}) << name;
    }
}

// Every element of the HUD stays on screen, menus keep their contents inside their panels,
// the corner blocks never overlap, and nothing but the full-screen tints lies under the ad
// banner at the top centre, from a tall phone to a 4:3 window.
TEST_F(MissionTemplates, HudLayoutHoldsAtPhoneAndDesktopAspects) {
    platform::Screen screen;
    world.setService(&screen);
    world.beginBatch();
    auto* hudRoot = templates->instantiate(world, "Hud");
    ASSERT_NE(hudRoot, nullptr);
    world.endBatch();
    auto inside = [](const platform::Rect& r, const platform::Rect& box) {
        const float e = 1.0f;  // a pixel of rounding
        return r.x >= box.x - e && r.y >= box.y - e && r.x + r.width <= box.x + box.width + e &&
               r.y + r.height <= box.y + box.height + e;
    };
    auto overlap = [](const platform::Rect& a, const platform::Rect& b) {
        return a.x < b.x + b.width && b.x < a.x + a.width && a.y < b.y + b.height &&
               b.y < a.y + a.height;
    };
    for (glm::ivec2 size : {glm::ivec2{2340, 1080}, glm::ivec2{1920, 1080}, glm::ivec2{1280, 800},
                            glm::ivec2{1024, 768}, glm::ivec2{1080, 1080}}) {
        SCOPED_TRACE(std::to_string(size.x) + "x" + std::to_string(size.y));
        screen.width = size.x;
        screen.height = size.y;
        const platform::Rect whole{0, 0, float(size.x), float(size.y)};
        for (auto* r : hudRoot->getComponentsInChildren<platform::RectTransform>(true))
            EXPECT_TRUE(inside(r->screenRect(), whole)) << r->gameObject().path();
        for (const char* menu : {"PauseMenu", "MissionCompleteMenu", "MissionFailedMenu"}) {
            auto* m = hudRoot->findChild(std::string("DialogueCanvas/") + menu);
            ASSERT_NE(m, nullptr);
            const auto panel = m->getComponent<platform::RectTransform>()->screenRect();
            for (auto* r : m->getComponentsInChildren<platform::RectTransform>(true))
                EXPECT_TRUE(inside(r->screenRect(), panel)) << r->gameObject().path();
        }
        auto rectOf = [&](const char* p) {
            return hudRoot->findChild(p)->getComponent<platform::RectTransform>()->screenRect();
        };
        const auto status = rectOf("Canvas/Status"), enemies = rectOf("Canvas/Enemies"),
                   bullets = rectOf("Canvas/Bullets"), pause = rectOf("Canvas/PauseButton");
        EXPECT_FALSE(overlap(status, enemies));
        EXPECT_FALSE(overlap(enemies, bullets));
        EXPECT_FALSE(overlap(bullets, pause));
        EXPECT_FALSE(overlap(enemies, pause));

        // A square screen has no room beside a banner that spans half its width.
        if (size.x == size.y) continue;
        const platform::Rect banner =
            platform::SdkOverlay::bannerRect(platform::BannerState{}, size.x, size.y);
        for (auto* r : hudRoot->getComponentsInChildren<platform::RectTransform>(true)) {
            const platform::Rect at = r->screenRect();
            if (!inside(whole, at)) {
                EXPECT_FALSE(overlap(at, banner)) << r->gameObject().path();
            }
        }
        for (auto* c : hudRoot->getComponentsInChildren<platform::VirtualControl>(true))
            EXPECT_FALSE(overlap(c->screenRect(screen), banner)) << c->gameObject().path();
    }
}

// A mission built from the shared templates, the way a mission scene wires them.
struct MissionFromTemplates : MissionTemplates {
    testsupport::EmptyScenes scenes{{"MissionSelection", "Level1", "Level2"}};
    GameObject* hudRoot = nullptr;
    GameController* controller = nullptr;

    void SetUp() override {
        world.setSceneSource(&scenes);
        ASSERT_TRUE(world.loadSceneNow("Level1"));
        world.beginBatch();
        hudRoot = templates->instantiate(world, "Hud");
        auto* rig = templates->instantiate(world, "PlayerRig");
        ASSERT_TRUE(hudRoot && rig);
        hudRoot->setName("HUD");  // as a scene places them
        rig->setName("Player");
        world.createObject("Soldier").setTag("EnemyRoot");
        auto& g = world.createObject("GameController").addComponent<GameController>();
        g.GamePlayCanvas = at("HUD/Canvas");
        g.DialogueCanvas = at("HUD/DialogueCanvas");
        g.PauseMenu = at("HUD/DialogueCanvas/PauseMenu");
        g.MissionCompleteMenu = at("HUD/DialogueCanvas/MissionCompleteMenu");
        g.MissionFailedMenu = at("HUD/DialogueCanvas/MissionFailedMenu");
        g.MC_totalCoinsText = at("HUD/DialogueCanvas/MissionCompleteMenu/TotalCoinsText");
        g.LoadingCircle = at("HUD/DialogueCanvas/LoadingCircle");
        g.healthHandlerGO = at("Player/HealthHandler");
        world.endBatch();
        controller = &g;
    }
};

TEST_F(MissionFromTemplates, IsWonAndLeftThroughItsButtons) {
    GameController& g = *controller;
    world.frame(1.0 / 60);
    ASSERT_TRUE(g.healthBar) << "the controller finds the HUD's health bar by name";
    EXPECT_FLOAT_EQ(game::barScale(g.healthBar), 1.0f);
    ASSERT_TRUE(g.controlsScript) << "and the rig's controls";

    world.destroy(*world.findWithTag("EnemyRoot"));
    for (int i = 0; i < 180; ++i) world.frame(1.0 / 60);
    ASSERT_TRUE(GameController::isMissionComplete);
    EXPECT_TRUE(g.MissionCompleteMenu->activeInHierarchy());
    EXPECT_EQ(game::text(g.MC_totalCoinsText), " 300");

    // The success menu's next button, as a click would run it.
    auto* next = at("HUD/DialogueCanvas/MissionCompleteMenu/NextButton").get();
    ASSERT_NE(next, nullptr);
    next->getComponent<platform::Button>()->click();
    EXPECT_TRUE(g.LoadingCircle->activeSelf());
    EXPECT_TRUE(g.asyncvar) << "one background load, to the next mission";
    world.frame(1.0 / 60);
    EXPECT_EQ(world.activeSceneName(), "Level2");
    EXPECT_EQ(sink->errors(), std::vector<std::string>{});
}

// The on-screen controls and the zoom label go wherever the in-mission canvas goes: away
// while the bullet camera runs, under the pause menu and under a result menu, and back when
// play resumes.
TEST_F(MissionFromTemplates, TheOnScreenControlsComeAndGoWithTheInMissionCanvas) {
    const auto controls = hudRoot->getComponentsInChildren<platform::VirtualControl>(true);
    ASSERT_GE(controls.size(), 6u) << "look pad, fire, scope, reload, rifle, zoom strip";
    const Ref<GameObject> zoomLabel = at("HUD/Canvas/SniperControls/ZoomValueText");
    ASSERT_TRUE(zoomLabel);
    auto shown = [&] {
        int on = 0;
        for (auto* c : controls) on += c->isActiveAndEnabled() ? 1 : 0;
        if (on != 0 && on != static_cast<int>(controls.size()))
            ADD_FAILURE() << on << " controls of " << controls.size();
        return on != 0 && zoomLabel->activeInHierarchy();
    };
    world.frame(1.0 / 60);
    EXPECT_TRUE(shown());

    // The bullet camera hides the in-mission canvas while its camera lives.
    auto& bulletCam = world.createObject("ActionCamera");
    bulletCam.addComponent<combat::CanvasHideOnAcCam>();
    world.frame(1.0 / 60);
    EXPECT_FALSE(shown());
    world.destroy(bulletCam);
    world.frame(1.0 / 60);
    EXPECT_TRUE(shown());

    controller->PauseToggle();
    world.frame(1.0 / 60);
    EXPECT_FALSE(shown()) << "under the pause menu";
    controller->PauseToggle();
    world.frame(1.0 / 60);
    EXPECT_TRUE(shown());

    world.destroy(*world.findWithTag("EnemyRoot"));
    for (int i = 0; i < 180; ++i) world.frame(1.0 / 60);
    ASSERT_TRUE(controller->MissionCompleteMenu->activeInHierarchy());
    EXPECT_FALSE(shown()) << "under the success menu";
    EXPECT_EQ(sink->errors(), std::vector<std::string>{});
}

// The first-run tutorial's zoom and fire lessons take touches where the zoom strip and FIRE
// are, and its picture of the fire button lies over FIRE.
TEST_F(MissionTemplates, TheTutorialTeachesTheControlsWhereTheyAre) {
    platform::Screen screen;
    world.setService(&screen);
    for (glm::ivec2 size : {glm::ivec2{1920, 1080}, glm::ivec2{1280, 720}, glm::ivec2{2340, 1080},
                            glm::ivec2{1024, 768}}) {
        SCOPED_TRACE(std::to_string(size.x) + "x" + std::to_string(size.y));
        screen.width = size.x;
        screen.height = size.y;
        world.beginBatch();
        auto* hudRoot = templates->instantiate(world, "Hud");
        auto* tutorial = templates->instantiate(world, "Tutorial");
        world.endBatch();
        ASSERT_TRUE(hudRoot && tutorial);
        tutorial->setActive(true);
        world.frame(1.0 / 60);
        auto* help = tutorial->getComponent<scripting::GamePlayHelp>();
        ASSERT_NE(help, nullptr);
        // The lessons' areas are in touch pixels from the bottom-left; controls answer GUI
        // pixels from the top-left.
        auto centreUp = [&](const char* path) {
            const auto* c = hudRoot->findChild(path)->getComponent<platform::VirtualControl>();
            const glm::vec2 m = c->screenRect(screen).center();
            return glm::vec2(m.x, float(size.y) - m.y);
        };
        EXPECT_TRUE(help->zoomRect.contains(centreUp("Canvas/SniperControls/Slider")));
        EXPECT_TRUE(help->fireRect.contains(centreUp("Canvas/SniperControls/FireButton")));
        for (const char* other : {"ScopeButton", "ReloadButton", "SwitchButton"}) {
            const glm::vec2 at = centreUp((std::string("Canvas/SniperControls/") + other).c_str());
            EXPECT_FALSE(help->fireRect.contains(at)) << other;
            EXPECT_FALSE(help->zoomRect.contains(at)) << other;
        }
        if (size.x * 9 == size.y * 16) {
            // The tutorial's fire picture: 0.1 W square at 0.865 W, 0.79 H from the top-left.
            const auto* fire = hudRoot->findChild("Canvas/SniperControls/FireButton")
                                   ->getComponent<platform::VirtualControl>();
            const platform::Rect r = fire->screenRect(screen);
            EXPECT_NEAR(r.x, 0.865f * size.x, 1.0f);
            EXPECT_NEAR(r.y, 0.79f * size.y, 1.0f);
            EXPECT_NEAR(r.width, 0.1f * size.x, 1.0f);
        }
        world.destroy(*hudRoot);
        world.destroy(*tutorial);
        world.frame(1.0 / 60);
    }
}

}  // namespace
}  // namespace mission::test

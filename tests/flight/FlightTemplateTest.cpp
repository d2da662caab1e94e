// The flight template: spawner, score keeper, death hooks, the player's controls and the HUD's
// menus.
#include <gtest/gtest.h>

#include <memory>

#include "combat/DamageManager.h"
#include "flight/FlightComponents.h"
#include "platform/core/Screen.h"
#include "platform/core/World.h"
#include "platform/flight/FlightComponents.h"
#include "platform/input/Input.h"
#include "platform/prefs/Prefs.h"
#include "platform/scene/ComponentRegistry.h"
#include "platform/scene/SceneFiles.h"
#include "platform/scene/SceneFolder.h"
#include "platform/ui/UiSystem.h"
#include "tests/support/EmptyScenes.h"

namespace flight {
namespace {

using platform::GameObject;

// Runs the flight game's parts in a small world with in-memory prefs, one foe template and empty
// scenes. The constructor hands the world its services and then loads FlightCombat; a test adds
// the objects it needs, steps frames and reads the results. Spawned foes are found by tag, deaths
// pass from DamageManager through the death hooks to the score keeper and the HUD, and menu tests
// click at screen positions. Those clicks need withUi() first, because the UI system is not part
// of the basic setup.
struct Template : ::testing::Test {
    platform::Log log;
    std::shared_ptr<platform::CaptureSink> sink = std::make_shared<platform::CaptureSink>();
    platform::World world{log};
    platform::Screen screen;
    std::unique_ptr<platform::Prefs> prefs = platform::Prefs::inMemory();
    platform::Input input{log};
    platform::ComponentRegistry registry;
    std::shared_ptr<platform::MemoryFolder> folder = std::make_shared<platform::MemoryFolder>();
    std::unique_ptr<platform::Templates> templates;
    testsupport::EmptyScenes scenes{{"Mainmenu", "FlightCombat"}};
    std::unique_ptr<platform::UiSystem> ui;

    Template() {
        log.addSink(sink);
        world.setService(&screen);
        world.setService(prefs.get());
        input.attach(world);
        // Two functions share this name. This one registers the platform's flight components, and
        // the unqualified call below registers the game's own.
        platform::flight::registerFlightComponents(registry);
        registerFlightComponents(registry);
        // The tag is what foes() searches for, and the scale of 3 is what the spawner test later
        // expects on y and z.
        folder->put("templates/Foe.json",
                    R"({"objects": [{"name": "Foe", "tag": "Enemy", "scale": [3, 3, 3]}]})");
        templates = std::make_unique<platform::Templates>(folder, registry);
        world.setService(templates.get());
        world.setSceneSource(&scenes);
        // EXPECT and not ASSERT, since gtest's fatal assertions return from the function and
        // cannot be used in a constructor.
        EXPECT_TRUE(world.loadSceneNow("FlightCombat"));
    }
    ~Template() override {
        // The world holds plain pointers to services declared after it, which are destroyed before
        // it. Shutting down here, in the destructor's body, happens while they all still exist.
        world.shutdown();
        // The world was given a raw pointer to the UI system, so it has to let go of it before the
        // unique_ptr deletes it.
        if (ui) world.removeSystem(ui.get());
    }
    void withUi() {
        ui = std::make_unique<platform::UiSystem>(world, &input);
        world.addSystem(ui.get());
    }
    void frames(int n) {
        for (int i = 0; i < n; ++i) world.frame(1.0 / 60);
    }
    SpawnerNew& spawner(int enemies, int every, int spread) {
        auto& s = world.createObject("Spawner").addComponent<SpawnerNew>();
        s.transform().setPosition({100, 50, 0});
        s.Objectman = {"Foe"};
        s.enemyCount = static_cast<float>(enemies);
        // The pace is counted in frames, not seconds: with 30, the first foe comes on the 30th
        // frame.
        s.timeSpawnMax = every;
        s.radiun = spread;
        return s;
    }
    std::vector<GameObject*> foes() const { return world.findAllWithTag("Enemy"); }
    // A button of the HUD's menus, by its line: 0 the upper one, 1 the lower one.
    void press(int line) {
        input.click({screen.width / 2.0f, screen.height / 2.0f + 70 + 50 * line});
        frames(3);
    }
};

TEST_F(Template, SpawnerKeepsItsPopulationAtItsPace) {
    auto& s = spawner(3, 30, 10);
    frames(29);
    EXPECT_EQ(foes().size(), 0u);
    frames(1);
    EXPECT_EQ(foes().size(), 1u);
    // Frame 90 in total, when the third spawn is due at one per 30 frames.
    frames(60);
    EXPECT_EQ(foes().size(), 3u);
    frames(200);  // full: nothing more, and the count keeps growing
    EXPECT_EQ(foes().size(), 3u);
    EXPECT_GT(s.timeSpawn, 150);
    world.destroy(*foes()[0]);
    // The counter went on growing while the population was full and is far beyond 30, so the
    // replacement does not wait for another 30 frames.
    frames(2);  // the next spawn follows at once
    EXPECT_EQ(foes().size(), 3u);
    // spawned() counts the foes ever made, the destroyed one included, so it is 4 while 3 are
    // alive.
    EXPECT_EQ(s.spawned(), 4);
    for (GameObject* f : foes()) {
        const glm::vec3 p = f->transform().position(), sc = f->transform().localScale();
        EXPECT_EQ(p.y, 70);  // 20 above the spawner
        // The spawner is at x = 100 with a spread of 10, so x runs from 90 up to but not including
        // 110.
        EXPECT_GE(p.x, 90);
        EXPECT_LT(p.x, 110);
        EXPECT_GE(sc.x, 5);
        EXPECT_LE(sc.x, 19);
        // The x scale is a whole number from 5 to 19; y and z are not random.
        EXPECT_EQ(sc.x, std::floor(sc.x));
        EXPECT_EQ(sc.y, 3);  // the template's own x
        EXPECT_EQ(sc.z, 3);
        EXPECT_EQ(f->name(), "Foe(Clone)");
    }
}

TEST_F(Template, SpawnerDefaultsItsPaceAndSurvivesMissingSettings) {
    // A pace of 0 falls back to 10 frames, and a negative spread counts as none, so the foe
    // appears exactly 20 above the spawner.
    auto& s = spawner(5, 0, -4);
    frames(9);
    EXPECT_EQ(foes().size(), 0u);
    frames(1);
    ASSERT_EQ(foes().size(), 1u);
    EXPECT_EQ(foes()[0]->transform().position(), glm::vec3(100, 70, 0));  // no spread
    frames(10);
    EXPECT_EQ(foes().size(), 2u);
    // Two of five foes exist, so more are due; with nothing to spawn, the spawner must stay idle
    // without logging an error.
    s.Objectman = {};
    frames(100);
    EXPECT_EQ(foes().size(), 2u);
    EXPECT_TRUE(sink->errors().empty());
}

TEST_F(Template, DeathHooksScoreAndEndTheGame) {
    auto& hud = world.createObject("Hud");
    auto& manager = hud.addComponent<GameManager>();
    auto& gameUi = hud.addComponent<GameUI>();
    auto& foe = world.createObject("FighterAI(Clone)");
    foe.addComponent<combat::DamageManager>().HP = 50;
    foe.addComponent<EnemyDead>().Score = 100;
    auto& jet = world.createObject("Jet");
    jet.setTag("Player");
    jet.addComponent<combat::DamageManager>().HP = 30;
    jet.addComponent<PlayerDead>();
    // One frame lets the components start before the damage arrives.
    frames(1);
    // 60 against 50 HP kills at once. The jet is passed as the one who did it, and its name ends
    // up in the log line checked below.
    foe.getComponent<combat::DamageManager>()->ApplyDamage(60, &jet);
    EXPECT_EQ(manager.Score, 100);
    EXPECT_EQ(manager.Killed, 1);
    EXPECT_TRUE(sink->contains("Enemy destroyed: FighterAI(Clone) by Jet, kills 1"));
    EXPECT_EQ(prefs->getInt("cash"), 1000);
    EXPECT_EQ(gameUi.Mode, GameUI::kPlaying);
    // Damage equal to the remaining HP is enough to kill. The HUD changes mode within this call,
    // while the jet's removal is checked a frame later.
    jet.getComponent<combat::DamageManager>()->ApplyDamage(30, nullptr);
    EXPECT_EQ(gameUi.Mode, GameUI::kGameOver);
    frames(1);
    EXPECT_EQ(world.findWithTag("Player"), nullptr);
}

TEST_F(Template, HooksAndHudWithoutAScoreKeeperOrAPlayerDoNothingHarmful) {
    withUi();
    auto& hud = world.createObject("Hud").addComponent<GameUI>();
    auto& foe = world.createObject("Foe");
    foe.addComponent<combat::DamageManager>().HP = 1;
    foe.addComponent<EnemyDead>();
    auto& jet = world.createObject("Jet");
    jet.addComponent<PlayerDead>();
    frames(2);
    foe.getComponent<combat::DamageManager>()->ApplyDamage(5, nullptr);
    // This jet has no DamageManager to report its death, so the hook is called directly.
    jet.getComponent<PlayerDead>()->OnDead(nullptr);
    frames(3);
    EXPECT_EQ(hud.Mode, GameUI::kPlaying);
    // gtest evaluates the streamed message only on failure, so front() is not called on an empty
    // list.
    EXPECT_TRUE(sink->errors().empty()) << sink->errors().front();
}

// Plain pointers to objects the world owns, valid only as long as those objects live. A test that
// loads a scene again builds a new rig.
struct Rig {
    GameObject* jet;
    PlayerController* controller;
    platform::flight::FlightSystem* flight;
    platform::flight::WeaponController* weapons;
    GameUI* hud;
};

Rig buildRig(platform::World& w) {
    Rig r;
    auto& hud = w.createObject("Hud");
    hud.addComponent<GameManager>();
    r.hud = &hud.addComponent<GameUI>();
    auto& view = w.createObject("Views").addComponent<platform::flight::FlightView>();
    auto& chase = w.createObject("Chase").addComponent<platform::Camera>();
    // The view starts with the chase camera alone. The cockpit camera is handed to the indicator
    // instead, and a test checks that it joins this list.
    view.Cameras = {&chase};
    auto& jet = w.createObject("Jet");
    r.jet = &jet;
    jet.setTag("Player");
    jet.transform().setPosition({0, 300, 0});
    r.flight = &jet.addComponent<platform::flight::FlightSystem>();
    r.controller = &jet.addComponent<PlayerController>();
    jet.addComponent<PlayerManager>();
    auto& indicator = jet.addComponent<platform::flight::TargetIndicator>();
    auto& cockpit = w.createObject("Cockpit", &jet).addComponent<platform::Camera>();
    indicator.CockpitCamera = &cockpit;
    r.weapons = &jet.addComponent<platform::flight::WeaponController>();
    // Two launchers under the jet are the fewest that let a weapon switch be seen, and two
    // switches wrap back to the first.
    for (const char* name : {"A", "B"})
        w.createObject(name, &jet).addComponent<platform::flight::WeaponLauncher>().Ammo = 3;
    jet.addComponent<combat::DamageManager>();
    return r;
}

TEST_F(Template, PlayerFliesByKeysAndSwitchesWeaponAndView) {
    withUi();
    Rig r = buildRig(world);
    frames(2);
    auto* view = world.findObjectOfType<platform::flight::FlightView>();
    ASSERT_EQ(view->Cameras.size(), 2u) << "the cockpit camera is registered";
    input.pressKey("e");
    frames(60);
    input.releaseKey("e");
    EXPECT_GT(r.jet->transform().position().x, 5.0f) << "rudder right";
    EXPECT_EQ(r.weapons->CurrentWeapon, 0);
    // Tab and r each switch the weapon, 0 to 1 and back to 0. Every key is released after a frame
    // so that the next press counts as a new one.
    input.pressKey("tab");
    frames(1);
    input.releaseKey("tab");
    input.pressKey("r");
    frames(1);
    input.releaseKey("r");
    frames(1);
    EXPECT_EQ(r.weapons->CurrentWeapon, 0) << "two switches of two launchers";
    input.pressKey("c");
    frames(1);
    input.releaseKey("c");
    frames(1);
    // Index 0 is the chase camera, so one press of c leads to the cockpit camera at 1.
    EXPECT_EQ(view->Index, 1);
}

TEST_F(Template, PauseStopsTimeAndFlightUntilResumeAndEscapeIsIgnoredWhilePaused) {
    withUi();
    Rig r = buildRig(world);
    frames(3);
    input.pressKey("escape");
    frames(1);
    input.releaseKey("escape");
    frames(2);
    EXPECT_EQ(r.hud->Mode, GameUI::kPaused);
    EXPECT_EQ(world.time().timeScale, 0.0f);
    const double t = world.time().time;
    const glm::vec3 p = r.jet->transform().position();
    // Frames are still stepped and input still arrives at time scale 0, so holding the rudder
    // checks that the jet ignores it. Time and position are compared exactly, as neither may
    // change at all.
    input.pressKey("e");
    frames(30);
    input.releaseKey("e");
    EXPECT_EQ(world.time().time, t);
    EXPECT_EQ(r.jet->transform().position(), p);
    EXPECT_FALSE(r.controller->Active);
    input.pressKey("escape");
    frames(1);
    input.releaseKey("escape");
    frames(1);
    EXPECT_EQ(r.hud->Mode, GameUI::kPaused);
    press(0);  // Resume
    EXPECT_EQ(r.hud->Mode, GameUI::kPlaying);
    EXPECT_EQ(world.time().timeScale, 1.0f);
    // The controls are checked a few frames after the mode, because Active is switched back on by
    // a later update.
    frames(2);
    EXPECT_TRUE(r.controller->Active);
    EXPECT_GT(world.time().time, t);
}

TEST_F(Template, MenusLeaveAtTimeScaleOneEvenFromAGameOverReachedWhilePaused) {
    withUi();
    for (int line : {0, 1}) {
        SCOPED_TRACE(line == 0 ? "Restart" : "Main menu");
        ASSERT_TRUE(world.loadSceneNow("FlightCombat"));
        Rig r = buildRig(world);
        frames(2);
        r.hud->Pause();
        frames(2);
        ASSERT_EQ(world.time().timeScale, 0.0f);
        // The game over arrives while time is stopped, so the menu has to work at time scale 0 and
        // restore it on leaving.
        world.findObjectOfType<GameManager>()->GameOver();
        frames(2);
        EXPECT_FALSE(r.controller->Active);
        // Restart loads the scene that is already active, so its name alone would not show that
        // anything happened; the load count does.
        const auto loads = world.sceneLoadCount();
        press(line);
        EXPECT_EQ(world.sceneLoadCount(), loads + 1);
        EXPECT_EQ(world.activeSceneName(), line == 0 ? "FlightCombat" : "Mainmenu");
        EXPECT_EQ(world.time().timeScale, 1.0f);
    }
}

}  // namespace
}  // namespace flight

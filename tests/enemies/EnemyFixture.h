#pragma once
// A small patrol ground for the enemies' tests: a 60 x 60 m floor (the navigation mesh),
// "Player" on a low block at its north end with a body collider and the player-health
// component on "HealthHandler", a mission controller (asleep: its presence is what the
// soldiers wait for), and soldiers from the scene templates, with the services a headless
// run has. Sounds are silent stand-ins; clips are the engine's and the game's clip files.
#include <gtest/gtest.h>

#include <filesystem>
#include <functional>
#include <memory>
#include <stdexcept>
#include <string>
#include <vector>

#include "app/Registry.h"
#include "art/Art.h"
#include "combat/HitComponents.h"
#include "enemies/EnemyComponents.h"
#include "game/ProfileKeys.h"
#include "game/SceneHelpers.h"
#include "mission/FPSInputController.h"
#include "mission/GameController.h"
#include "mission/HealthHandler.h"
#include "platform/anim/Animation.h"
#include "platform/anim/AnimationSystem.h"
#include "platform/anim/ClipLibrary.h"
#include "platform/audio/Audio.h"
#include "platform/audio/AudioSource.h"
#include "platform/audio/RecordingAudioBackend.h"
#include "platform/core/World.h"
#include "platform/nav/NavMesh.h"
#include "platform/physics/PhysicsWorld.h"
#include "platform/prefs/Prefs.h"
#include "platform/scene/SceneFiles.h"
#include "platform/ui/RectTransform.h"

namespace enemies::test {

using platform::GameObject;
using platform::Ref;

inline std::filesystem::path sourceDir() {
    return std::filesystem::path(__FILE__).parent_path().parent_path().parent_path();
}

struct EnemyFixture : ::testing::Test {
    static constexpr glm::vec3 kPlayerAt{0, 2, 28};  // on a 2 m block at the north end

    platform::Log log;
    std::shared_ptr<platform::CaptureSink> sink = std::make_shared<platform::CaptureSink>();
    platform::World world{log};
    std::unique_ptr<platform::Prefs> prefs = platform::Prefs::inMemory();
    platform::ComponentRegistry registry;
    platform::ClipLibrary clips;
    platform::SoundBank bank;
    std::unique_ptr<platform::Templates> templates;
    platform::PhysicsWorld physics{world};
    platform::NavMesh nav{world};
    platform::AnimationSystem animation{world};
    platform::RecordingAudioBackend* audioRecord = nullptr;
    std::unique_ptr<platform::Audio> audio;
    Ref<GameObject> player, healthBar;
    Ref<mission::HealthHandler> handler;

    EnemyFixture() {
        log.addSink(sink);
        mission::FPSInputController::firstFire = false;
        // A mission under way, whatever a test run before this one left in the statics.
        mission::GameController::resetMissionFlags();
        world.setService(prefs.get());
        prefs->setString(game::ProfileKeys::SoundOn.name, "True");
        prefs->setInt(game::ProfileKeys::ArmourEquipped.name, 10);
        art::addArtClips(clips);
        std::vector<std::string> errors;
        clips.loadDirectory((sourceDir() / "assets" / "clips").string(), errors);
        EXPECT_EQ(errors, std::vector<std::string>{});
        world.setService(&clips);
        for (const char* name :
             {"enemy_fire", "enemy_fire_far", "hit_flesh", "armour_hit", "bullet_crack",
              "impact_concrete", "impact_metal", "impact_wood", "impact_dirt", "impact_snow"})
            bank.add(
                platform::AudioClip{name, 1, platform::kAudioSampleRate, std::vector<float>(441)});
        auto backend = std::make_unique<platform::RecordingAudioBackend>();
        audioRecord = backend.get();
        audio = std::make_unique<platform::Audio>(world, bank, std::move(backend));
        app::registerAllComponents(registry);
        combat::registerHitComponents(registry);  // adding a class twice is harmless
        registerEnemyComponents(registry);
        templates = std::make_unique<platform::Templates>(
            std::make_shared<platform::DiskFolder>(sourceDir() / "scenes"), registry);
        world.setService(templates.get());
        nav.settings.cellSize = 0.25f;

        block("Ground", "DirtAndDust", {0, -0.5f, 0}, {60, 1, 60});
        block("Stand", "Concrete", kPlayerAt - glm::vec3(0, 1, 0), {3, 2, 3});
        buildPlayer();
        buildController();
    }
    ~EnemyFixture() override {
        world.shutdown();
        mission::FPSInputController::firstFire = false;
    }

    // --- Building -------------------------------------------------------------------------
    GameObject& block(const char* name, const char* tag, const glm::vec3& centre,
                      const glm::vec3& size) {
        auto& o = world.createObject(name);
        o.setTag(tag);
        o.transform().setPosition(centre);
        o.addComponent<platform::BoxCollider>().setSize(size);
        return o;
    }
    Ref<GameObject> marker(const std::string& name, const glm::vec3& at) {
        auto& o = world.createObject(name);
        o.transform().setPosition(at);
        return Ref<GameObject>(&o);
    }
    // A soldier from a template; `setup` runs on his EnemypetrolAI before he wakes.
    GameObject& soldier(const glm::vec3& at, const std::function<void(EnemypetrolAI&)>& setup = {},
                        const char* templ = "SoldierRifleman") {
        world.beginBatch();
        GameObject* s = platform::instantiate(world, templ, at, glm::quat(1, 0, 0, 0));
        if (!s) {
            world.endBatch();
            throw std::runtime_error(std::string("no template ") + templ);
        }
        if (setup) setup(*s->getComponent<EnemypetrolAI>());
        world.endBatch();
        return *s;
    }

    // --- Running --------------------------------------------------------------------------
    void frames(int n) {
        for (int i = 0; i < n; ++i) world.frame(1.0 / 60);
    }
    void seconds(double s) { frames(static_cast<int>(s * 60 + 0.5)); }
    // Frames until `done` holds, at most `limit` seconds; false if it never did.
    bool until(const std::function<bool()>& done, double limit) {
        for (int i = 0; i < static_cast<int>(limit * 60); ++i) {
            if (done()) return true;
            frames(1);
        }
        return done();
    }
    void fireFirstShot() { mission::FPSInputController::firstFire = true; }

    // --- Reading --------------------------------------------------------------------------
    float health() const { return game::barScale(healthBar); }
    size_t shots() const { return sink->count("mn coming here"); }
    size_t errorLines() const { return sink->errors().size(); }
    static platform::Animation& anim(GameObject& s) {
        return *s.getComponent<platform::Animation>();
    }
    static FiringScript& gun(GameObject& s) { return *s.getComponent<FiringScript>(); }
    static EnemypetrolAI& ai(GameObject& s) { return *s.getComponent<EnemypetrolAI>(); }
    static float distance(const GameObject& a, const GameObject& b) {
        return glm::distance(a.transform().position(), b.transform().position());
    }

  private:
    void buildPlayer() {
        world.beginBatch();  // the handler must not wake enabled: that is a hit
        auto& p = world.createObject("Player");
        p.setTag("Player");
        p.transform().setPosition(kPlayerAt);
        auto& body = p.addComponent<platform::CapsuleCollider>();
        body.setRadius(0.5f);
        body.setHeight(1.8f);
        body.setCenter({0, 0.9f, 0});
        player = Ref<GameObject>(&p);

        auto& bar = world.createObject("HealthBar");
        bar.addComponent<platform::RectTransform>();
        healthBar = Ref<GameObject>(&bar);
        auto& hh = world.createObject("HealthHandler", &p);
        hh.addComponent<platform::AudioSource>().playOnAwake = false;
        auto& h = hh.addComponent<mission::HealthHandler>();
        h.setEnabled(false);  // idle until a bullet arrives
        h.healthBarWidth = healthBar;
        h.player = player;
        handler = Ref<mission::HealthHandler>(&h);
        world.endBatch();
    }
    void buildController() {
        // Asleep: the soldiers only need a running mission to exist.
        world.beginBatch();
        auto& gc = world.createObject("GameController");
        gc.addComponent<mission::GameController>().setEnabled(false);
        world.endBatch();
    }
};

}  // namespace enemies::test

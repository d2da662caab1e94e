#pragma once
// A mission map for measuring and soak-testing the soldiers: open ground with cover, the
// sniper's tower, the shared player rig and HUD, a mission controller, and N riflemen from
// the scene templates, each with three patrol points near where he starts and a firing
// position nearer the tower. The services are the ones app/Engine.cpp builds for a headless
// run (physics, navigation, animation, recording audio, headless input, an in-memory
// profile), minus the window and renderer. The player takes every hit as the game does, but
// each costs almost nothing, so the fight lasts as long as the run.
//
// `korvane-bench mission` and the enemies' long-run test share it.
#include <glm/glm.hpp>
#include <glm/gtc/quaternion.hpp>

#include <cmath>
#include <filesystem>
#include <memory>
#include <string>
#include <vector>

#include "app/Engine.h"
#include "app/Registry.h"
#include "art/Art.h"
#include "combat/HitComponents.h"
#include "enemies/EnemyComponents.h"
#include "game/ProfileKeys.h"
#include "game/SceneHelpers.h"
#include "mission/FPSInputController.h"
#include "mission/GameController.h"
#include "mission/HealthHandler.h"
#include "platform/anim/AnimationSystem.h"
#include "platform/anim/ClipLibrary.h"
#include "platform/audio/Audio.h"
#include "platform/audio/SoundBank.h"
#include "platform/core/Screen.h"
#include "platform/core/World.h"
#include "platform/input/Input.h"
#include "platform/nav/NavMesh.h"
#include "platform/physics/PhysicsWorld.h"
#include "platform/prefs/Prefs.h"
#include "platform/render/RenderComponents.h"
#include "platform/scene/SceneFiles.h"

namespace bench {

class MissionMap {
  public:
    static constexpr glm::vec3 kTower{0, 0, 150};  // the sniper's tower, 10 m tall
    static constexpr float kTowerHeight = 10;

    MissionMap(platform::Log& log, int soldiers, unsigned seed)
        : log_(log),
          world_(log),
          prefs_(platform::Prefs::inMemory()),
          input_(log, platform::Input::Backend::Headless) {
        const app::DataPaths paths = app::DataPaths::resolve(app::Options{});
        world_.random().engine.seed(seed);
        world_.time().targetFrameRate = 60;
        screen_ = platform::Screen{1280, 720, 1.0f, false, true};
        world_.setService(&screen_);
        world_.setService(prefs_.get());
        prefs_->setString(game::ProfileKeys::SoundOn.name, "True");
        prefs_->setInt(game::ProfileKeys::ArmourEquipped.name, 10);

        art::addArtClips(clips_);
        std::vector<std::string> errors;
        clips_.loadDirectory(paths.clips.string(), errors);
        for (auto& e : errors) log.error(e);
        world_.setService(&clips_);
        // The sounds sit next to the game's executable; a bench or test binary lives one
        // folder down from it.
        for (const auto& dir :
             {paths.sounds,
              paths.sounds.parent_path().parent_path().parent_path() / "assets" / "sounds"})
            if (std::filesystem::is_directory(dir)) {
                sounds_.loadDirectory(dir.string(), log);
                break;
            }
        // A build that has not synthesized its sounds yet still plays them, silently.
        for (const char* name : {"enemy_fire", "enemy_fire_far", "hit_flesh", "armour_hit",
                                 "low_health_breath", "rifle_shot", "impact_concrete"})
            if (!sounds_.contains(name))
                sounds_.add(platform::AudioClip{name, 1, platform::kAudioSampleRate,
                                                std::vector<float>(441)});
        world_.setService(&sounds_);

        app::registerAllComponents(registry_);
        combat::registerHitComponents(registry_);  // adding a class twice is harmless
        enemies::registerEnemyComponents(registry_);
        templates_ = std::make_unique<platform::Templates>(
            std::make_shared<platform::DiskFolder>(paths.scenes), registry_);
        world_.setService(templates_.get());

        world_.setService(&input_);
        world_.addSystem(&input_, platform::SystemOrder::Input);
        physics_ = std::make_unique<platform::PhysicsWorld>(world_);
        nav_ = std::make_unique<platform::NavMesh>(world_);
        nav_->settings.cellSize =
            0.5f;  // open ground: a coarse mesh builds fast and walks the same
        anim_ = std::make_unique<platform::AnimationSystem>(world_);
        audio_ = std::make_unique<platform::Audio>(world_, sounds_,
                                                   platform::openAudioBackend(true, log));

        build(soldiers);
    }

    ~MissionMap() {
        world_.shutdown();
        world_.removeSystem(&input_);
        mission::FPSInputController::firstFire = false;
    }
    MissionMap(const MissionMap&) = delete;
    MissionMap& operator=(const MissionMap&) = delete;

    platform::World& world() { return world_; }
    platform::PhysicsWorld& physics() { return *physics_; }
    platform::NavMesh& nav() { return *nav_; }
    platform::Audio& audio() { return *audio_; }
    const std::vector<platform::Ref<platform::GameObject>>& soldiers() const { return soldiers_; }
    mission::HealthHandler* healthHandler() {
        auto* o = world_.find("HealthHandler");
        return o ? o->getComponent<mission::HealthHandler>() : nullptr;
    }
    float health() {
        auto* h = healthHandler();
        return h ? game::barScale(h->healthBarWidth) : -1;
    }

    void frame() { world_.frame(1.0 / 60); }
    // The player's first shot: every soldier is alerted.
    void raiseAlarm() { mission::FPSInputController::firstFire = true; }

  private:
    platform::GameObject& block(const char* name, const char* tag, const glm::vec3& centre,
                                const glm::vec3& size) {
        auto& o = world_.createObject(name);
        o.setTag(tag);
        o.transform().setPosition(centre);
        o.addComponent<platform::BoxCollider>().setSize(size);
        return o;
    }

    void build(int soldiers) {
        platform::Random& rng = world_.random();
        block("Ground", "DirtAndDust", {0, -0.5f, 0}, {320, 1, 360});
        block("Tower", "Concrete", kTower + glm::vec3(0, kTowerHeight / 2, 0),
              {5, kTowerHeight, 5});
        for (int i = 0; i < 24; ++i) {
            const glm::vec3 at(rng.range(-90.f, 90.f), 1, rng.range(-90.f, 70.f));
            block(i % 2 ? "Wall" : "Rocks", i % 2 ? "Concrete" : "RedRock", at,
                  {rng.range(2.f, 6.f), 2, 1.5f});
        }

        platform::instantiate(world_, "Hud");
        auto* rig = platform::instantiate(
            world_, "PlayerRig", kTower + glm::vec3(0, kTowerHeight, 0), glm::quat(1, 0, 0, 0));
        if (rig) rig->setName("Player");  // as a scene places it, not "Player(Clone)"
        auto* player = world_.find("Player");
        if (player) {
            // What enemy bullets strike: a body-sized capsule at the hide-out.
            auto& body = player->addComponent<platform::CapsuleCollider>();
            body.setRadius(0.5f);
            body.setHeight(1.8f);
            body.setCenter({0, 0.9f, 0});
        }
        // The figures are seen through the player's camera, headless or not: far ones (after
        // the scope's zoom) are posed less often.
        view_ = world_.find("Player/FPSmain/FPSCamera");
        anim_->setViewpoint([this](platform::AnimationSystem::Viewpoint& v) {
            platform::GameObject* eye = view_.get();
            if (!eye) return false;
            v.position = eye->transform().position();
            if (auto* cam = eye->getComponent<platform::Camera>(); cam && cam->fieldOfView > 0)
                v.zoom =
                    std::tan(glm::radians(30.f)) / std::tan(glm::radians(cam->fieldOfView * 0.5f));
            return true;
        });
        if (auto* h = healthHandler()) {
            h->healthBarWidth = world_.find("HealthBar");
            h->ArmourBarWidth = world_.find("ArmourBarFG");
            h->armourHealthText = world_.find("ArmourText");
            h->HealthSubtractFactor = 1e-4f;
        }
        auto& gc = world_.createObject("GameController");
        auto& controller = gc.addComponent<mission::GameController>();
        controller.healthHandlerGO = world_.find("HealthHandler");
        controller.ArmourBarBG = world_.find("ArmourBarBG");
        controller.ArmourBarFG = world_.find("ArmourBarFG");

        auto& markers = world_.createObject("Markers");
        for (int i = 0; i < soldiers; ++i) {
            const glm::vec3 start(rng.range(-80.f, 80.f), 0, rng.range(-80.f, 60.f));
            std::vector<platform::Ref<platform::GameObject>> points;
            for (int k = 0; k < 3; ++k) {
                auto& p = world_.createObject(
                    "Patrol" + std::to_string(i) + "_" + std::to_string(k), &markers);
                p.transform().setPosition(
                    start + glm::vec3(rng.range(-15.f, 15.f), 0, rng.range(-15.f, 15.f)));
                points.emplace_back(&p);
            }
            auto& fire = world_.createObject("FirePos" + std::to_string(i), &markers);
            fire.transform().setPosition(start +
                                         glm::vec3(rng.range(-4.f, 4.f), 0, rng.range(8.f, 16.f)));

            world_.beginBatch();
            auto* s =
                platform::instantiate(world_, "SoldierRifleman", start, glm::quat(1, 0, 0, 0));
            if (s)
                if (auto* ai = s->getComponent<enemies::EnemypetrolAI>()) {
                    ai->AllDestinations = points;
                    ai->firePos = &fire;
                }
            world_.endBatch();
            if (s) soldiers_.emplace_back(s);
        }
    }

    platform::Log& log_;
    platform::World world_;
    platform::Screen screen_;
    std::unique_ptr<platform::Prefs> prefs_;
    platform::ComponentRegistry registry_;
    platform::ClipLibrary clips_;
    platform::SoundBank sounds_;
    std::unique_ptr<platform::Templates> templates_;
    platform::Input input_;
    std::unique_ptr<platform::PhysicsWorld> physics_;
    std::unique_ptr<platform::NavMesh> nav_;
    std::unique_ptr<platform::AnimationSystem> anim_;
    std::unique_ptr<platform::Audio> audio_;
    std::vector<platform::Ref<platform::GameObject>> soldiers_;
    platform::Ref<platform::GameObject> view_;
};

}  // namespace bench

/*
 * Lets a test drop a player with five guns into a named scene and work the trigger without a
 * window. The fixture's constructor connects input, profile, clips, component types and templates
 * to the world before any scene exists. A test then calls enter, which stores a build callback in
 * the scene source, loads the scene through it and keeps pointers to the new rig. After that the
 * test drives input and steps time by 1/60 second a frame, and reads the results from the rig, the
 * profile, the log sink or the recording components.
 */
#pragma once
// A small world for the rifle's tests: the sniper rig built in code (the rig template is
// tested on its own), real physics, the rifle clips from assets/clips, bullet and effect
// templates held in memory, headless input and an in-memory profile. A scene list of the
// nine missions and the store lets tests enter a mission by name.
#include <gtest/gtest.h>

#include <filesystem>
#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "art/Art.h"
#include "combat/CombatComponents.h"
#include "game/ProfileKeys.h"
#include "mission/FPSInputController.h"
#include "platform/anim/AnimComponents.h"
#include "platform/anim/ClipLibrary.h"
#include "platform/audio/AudioComponents.h"
#include "platform/core/World.h"
#include "platform/input/Input.h"
#include "platform/physics/PhysicsWorld.h"
#include "platform/prefs/Prefs.h"
#include "platform/render/RenderComponents.h"
#include "platform/scene/SceneFiles.h"

namespace combat::test {

using platform::GameObject;
using platform::Ref;

// A hit component that keeps what reached it.
class RecordingHiter : public AS_BulletHiter {
    KV_COMPONENT(RecordingHiter)
  public:
    // The two lists grow together: entry i of each belongs to the same hit. The values are copied,
    // so they can be read after the bullet is gone.
    std::vector<glm::vec3> points;
    std::vector<int> damage;
    void OnHit(const platform::RaycastHit& hit, AS_Bullet& bullet) override {
        points.push_back(hit.point);
        damage.push_back(bullet.Damage);
    }
};

// Stands in for the receivers other parts of the game put on struck objects.
class MessageCounter : public platform::Component {
    KV_COMPONENT(MessageCounter)
  public:
    int barrelHits = 0, restores = 0;
    void BarrelHit() { ++barrelHits; }
    void CameraRestore() { ++restores; }
    // Registers the two methods under their names, so that a sender can reach them by name without
    // knowing this type.
    static void describe(platform::ClassBuilder<MessageCounter>& c) {
        c.op("BarrelHit", &MessageCounter::BarrelHit)
            .op("CameraRestore", &MessageCounter::CameraRestore);
    }
};

// The job from begin succeeds for whatever name it is given; what the scene holds is decided by
// the build callback. The source must outlive its jobs, which keep a plain pointer to it.
class Scenes : public platform::SceneSource {
  public:
    std::function<void(platform::World&, const std::string&)> build;
    std::vector<std::string> buildList() const override {
        std::vector<std::string> list{"Store", "MissionSelection"};
        for (int n = 1; n <= 9; ++n) list.push_back("Level" + std::to_string(n));
        return list;
    }
    std::unique_ptr<platform::SceneLoadJob> begin(const std::string& name) override {
        struct Job : platform::SceneLoadJob {
            Scenes* owner;
            std::string name;
            // Reports full progress on the first call, so a load never has to wait.
            float advance() override { return 1; }
            bool failed() const override { return false; }
            std::string error() const override { return {}; }
            bool activate(platform::World& w) override {
                // With no callback set, the scene is left empty and still counts as loaded.
                if (owner->build) owner->build(w, name);
                return true;
            }
        };
        auto job = std::make_unique<Job>();
        job->owner = this;
        job->name = name;
        return job;
    }
};

// Goes up from this header through combat and tests to the root, so the asset path does not depend
// on the working directory as long as the build passes full source paths.
inline std::filesystem::path repoDir() {
    return std::filesystem::path(__FILE__).parent_path().parent_path().parent_path();
}

// Scope steps: 12 for rifles 0..3, 13 for rifle 4, narrowing from 40 degrees.
inline std::vector<float> scopeSteps(int rifle) {
    std::vector<float> v;
    const int n = rifle == 4 ? 13 : 12;
    // Each step is 3 degrees narrower: 12 steps run from 40 down to 7, and the thirteenth is 4.
    for (int i = 0; i < n; ++i) v.push_back(40.0f - 3.0f * static_cast<float>(i));
    return v;
}

// Plain pointers into objects that the world owns. They hold until the scene is replaced, when the
// build callback fills in a new rig.
struct Rig {
    GameObject* player = nullptr;
    GunHanddle* holder = nullptr;
    FPSController* motor = nullptr;
    mission::FPSInputController* controls = nullptr;
    platform::Camera* camera = nullptr;
    std::vector<Gun*> guns;
    // Needs a gun in hand: CurrentGun is dereferenced without a check.
    Gun& gun() { return *holder->CurrentGun; }
};

struct CombatWorld : ::testing::Test {
    // The order of these members matters: the world is built from the log, and input, physics and
    // animation from the log or the world, so each must be declared after what it uses.
    // Destruction then runs the other way round.
    platform::Log log;
    std::shared_ptr<platform::CaptureSink> sink = std::make_shared<platform::CaptureSink>();
    platform::World world{log};
    std::unique_ptr<platform::Prefs> prefs = platform::Prefs::inMemory();
    platform::Input input{log};
    platform::PhysicsWorld physics{world};
    platform::AnimationSystem animations{world};
    platform::ClipLibrary clips;
    platform::ComponentRegistry registry;
    std::shared_ptr<platform::MemoryFolder> folder = std::make_shared<platform::MemoryFolder>();
    std::unique_ptr<platform::Templates> templates;
    Scenes scenes;
    Rig rig;

    CombatWorld() {
        // Attached first, so that messages logged during the rest of the setup are captured too.
        log.addSink(sink);
        world.setService(prefs.get());
        world.setService(&input);
        world.addSystem(&input);
        art::addArtClips(clips);
        std::vector<std::string> errors;
        clips.loadFile((repoDir() / "assets/clips/props.json").string(), errors);
        world.setService(&clips);
        platform::registerPhysicsComponents(registry);
        platform::registerRenderComponents(registry);
        platform::registerAudioComponents(registry);
        registerCombatComponents(registry);
        registry.add<MessageCounter>();
        // The nine effects differ only in name, so a test can tell from the name of the spawned
        // object which surface was recognised.
        const char* effect = R"({"objects": [{"name": "%s", "components": {"ImpactEffect": {}}}]})";
        for (const char* name :
             {"Dust", "Wood", "Snow", "Metal", "Concrete", "RedRock", "Blood", "Shell", "Mark"}) {
            char buf[256];
            std::snprintf(buf, sizeof buf, effect, name);
            folder->put(std::string("templates/") + name + ".json", buf);
        }
        folder->put("templates/Bullet.json",
                    R"({"objects": [{"name": "Bullet", "tag": "PlayerBullet",
            "components": {"AS_Bullet": {"ParticleHit": "Dust", "WoodHit": "Wood", "SnowHit": "Snow",
            "MetalHit": "Metal", "ConcreteHit": "Concrete", "RedRockHit": "RedRock", "Damage": 10}}}]})");
        // The camera bullet: its riding camera answers the hand-back; the bullet component starts
        // disabled until the bullet camera launches it (tests enable it by hand).
        folder->put("templates/AS_Bullet_BlurAC 1.json", R"({"objects": [
            {"name": "AS_Bullet_BlurAC 1", "tag": "PlayerBullet",
             "components": {"AS_Bullet": {"enabled": false, "myCamera": "AS_Bullet_BlurAC 1/Cam", "Damage": 10}}},
            {"parent": "AS_Bullet_BlurAC 1", "name": "Cam", "tag": "myActionCam", "components": {"MessageCounter": {}}}]})");
        // Made after the component types are registered, because the templates name their
        // components as text.
        templates = std::make_unique<platform::Templates>(folder, registry);
        world.setService(templates.get());
        world.setSceneSource(&scenes);
        // Written before any scene is entered, so the rig finds the sound on, rifle 0 equipped and
        // 100 bullets in reserve from its first frame.
        prefs->setString(game::ProfileKeys::SoundOn, "True");
        prefs->setInt(game::ProfileKeys::GunEquipped, 0);
        prefs->setInt(game::ProfileKeys::TotalBullets, 100);
    }

    void frames(int n) {
        for (int i = 0; i < n; ++i) world.frame(1.0 / 60);
    }
    // Rounds to the nearest frame: 0.51 seconds is 30.6 frames and runs 31. Without the added half
    // the cast would cut it to 30.
    void seconds(double s) { frames(static_cast<int>(s * 60 + 0.5)); }

    // Enters a mission with the rig in it (and whatever `extra` adds), then runs the first frames.
    void enter(const std::string& scene, std::function<void(platform::World&)> extra = {}) {
        // The callback stays set after this returns, so a later scene load builds a new rig and
        // refreshes the pointers. It holds its own copy of `extra` for the same reason.
        scenes.build = [this, extra](platform::World& w, const std::string&) {
            rig = buildRig(w);
            if (extra) extra(w);
        };
        // A failed load leaves this function only; the calling test goes on after reporting it.
        ASSERT_TRUE(world.loadSceneNow(scene)) << scene;
        frames(2);
    }

    static Rig buildRig(platform::World& w) {
        Rig r;
        // The hierarchy, the components and the gun settings are all made inside one batch;
        // further parts of the rig belong before endBatch.
        w.beginBatch();
        auto& p = w.createObject("Player");
        p.setTag("Player");
        r.player = &p;
        p.addComponent<CharacterMotor>();
        r.motor = &p.addComponent<FPSController>();
        r.holder = &p.addComponent<GunHanddle>();
        r.controls = &p.addComponent<mission::FPSInputController>();
        auto& camObj = w.createObject("FPSmain", &p);
        camObj.transform().setLocalPosition({0, 1.6f, 0});
        r.camera = &camObj.addComponent<platform::Camera>();
        r.camera->fieldOfView = 60;
        for (int i = 0; i < 5; ++i) {
            // Guns are children of the camera, so they turn with the view.
            auto& g = w.createObject("Gun" + std::to_string(i), &camObj);
            g.setTag("gun");
            auto& anim = g.addComponent<platform::Animation>();
            anim.clip = {"Idle"};
            auto& gun = g.addComponent<Gun>();
            // Entry 0 is the plain bullet and entry 1 the camera bullet. Both names must match
            // templates put in the folder by the constructor.
            gun.DiffBullets = {{"Bullet"}, {"AS_Bullet_BlurAC 1"}};
            gun.ZoomFOVLists = scopeSteps(i);
            gun.Shell = {"Shell"};
            auto& spawn = w.createObject("ShellSpawn", &g);
            gun.ShellSpawn = &spawn;
            auto& muzzle = w.createObject("Muzzle", &g);
            // In front of the eye and a little below it: with the camera at 1.6 and looking level,
            // shots leave at height 1.5.
            muzzle.transform().setLocalPosition({0, -0.1f, -0.8f});
            gun.bulletPos = &muzzle;
            r.guns.push_back(&gun);
        }
        w.endBatch();
        return r;
    }

    GameObject& box(const char* name, const glm::vec3& at, const glm::vec3& size,
                    const char* tag = "Untagged") {
        auto& o = world.createObject(name);
        o.setTag(tag);
        o.transform().setPosition(at);
        o.addComponent<platform::BoxCollider>().setSize(size);
        return o;
    }

    // One press of the fire button: held for one frame, as a tap.
    void tapFire() {
        // Two frames are needed: one sees the button down and the next sees it up, so a second tap
        // counts as a new press.
        input.pressButton("Fire1");
        frames(1);
        input.releaseButton("Fire1");
        frames(1);
    }
    // Looks at root objects only, so children of that name are not counted. Objects already marked
    // for destruction are left out even while they are still listed.
    int countNamed(const std::string& name) const {
        int n = 0;
        for (auto* o : world.roots())
            if (o->name() == name && !o->destroyRequested()) ++n;
        return n;
    }
    // Reads the stored profile rather than the gun, so it shows what has really been saved to it.
    int reserve() const { return game::read(*prefs, game::ProfileKeys::TotalBullets); }
};

}  // namespace combat::test

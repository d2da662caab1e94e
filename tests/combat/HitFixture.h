/*
 * Sets up a complete world for hit tests and reports hits to it without flying a bullet. The
 * HitWorld constructor connects the services and resets the mission state, which is static and
 * outlives each world. A test then builds enemies with makeEnemy and passes one of their parts to
 * shoot, which hands a ready-made RaycastHit straight to that part's hit component. Kills are
 * requested at once but objects vanish at the end of a frame, so tests run frames before they
 * count corpses, voices or what is left.
 */
#pragma once
// A small world for hits, corpses and the bullet camera: physics, clips (with the soldier
// aliases), recording audio, input, a profile in memory, and the repository's templates
// plus a few of the tests' own. Enemies are built in code the way a soldier template is:
// a root tagged "EnemyRoot" carrying the Hit_Body, with a body and a head collider.
#include <gtest/gtest.h>

#include <filesystem>
#include <memory>
#include <string>
#include <vector>

#include "app/Registry.h"
#include "art/Art.h"
#include "combat/AS_Bullet.h"
#include "combat/HitComponents.h"
#include "game/ProfileKeys.h"
#include "mission/GameController.h"
#include "platform/anim/Animation.h"
#include "platform/anim/AnimationSystem.h"
#include "platform/anim/ClipLibrary.h"
#include "platform/audio/Audio.h"
#include "platform/audio/RecordingAudioBackend.h"
#include "platform/core/World.h"
#include "platform/input/Input.h"
#include "platform/physics/Collider.h"
#include "platform/physics/PhysicsWorld.h"
#include "platform/prefs/Prefs.h"
#include "platform/scene/SceneFiles.h"

namespace combat::test {

using platform::GameObject;
using platform::Ref;

// Goes up three levels from this header, through combat and tests, to the repository root. Moving
// the header to another depth breaks it, and if the compiler was given a relative path the result
// depends on the working directory.
inline std::filesystem::path repoDir() {
    return std::filesystem::path(__FILE__).parent_path().parent_path().parent_path();
}

// The repository's templates and the tests' own, in one folder.
inline std::shared_ptr<platform::MemoryFolder> templateFolder() {
    auto folder = std::make_shared<platform::MemoryFolder>();
    platform::DiskFolder disk(repoDir() / "scenes");
    // A listed file that cannot be read is skipped without an error; the test that needs it then
    // fails later, for want of its template.
    for (const auto& name : disk.list("templates"))
        if (auto text = disk.read("templates/" + name)) folder->put("templates/" + name, *text);
    // Its height of 5 is checked by the head shot test, to show that a spawned banner keeps its
    // template's own position.
    folder->put("templates/TestBanner.json",
                R"({"objects": [{"name": "TestBanner", "pos": [0, 5, 0]}]})");
    folder->put("templates/TestSkeleton.json", R"({"objects": [{"name": "TestSkeleton"}]})");
    folder->put("templates/TestWreck.json", R"({"objects": [{"name": "TestWreck"}]})");
    return folder;
}

// The order of members matters: the world is built on log, and the systems and audio on the world,
// so each must be declared after what it uses. Destruction runs the other way. The services are
// handed over as plain pointers, so the fixture keeps ownership of them.
struct HitWorld : ::testing::Test {
    platform::Log log;
    std::shared_ptr<platform::CaptureSink> sink = std::make_shared<platform::CaptureSink>();
    platform::World world{log};
    std::unique_ptr<platform::Prefs> prefs = platform::Prefs::inMemory();
    platform::ComponentRegistry registry;
    std::unique_ptr<platform::Templates> templates;
    platform::ClipLibrary clips;
    platform::AnimationSystem animation{world};
    platform::PhysicsWorld physics{world};
    platform::Input input{log};
    platform::SoundBank bank;
    platform::RecordingAudioBackend* recorder = nullptr;
    std::unique_ptr<platform::Audio> audio;
    Ref<GameObject> player, bulletObject;

    HitWorld() {
        log.addSink(sink);
        app::registerAllComponents(registry);
        registerHitComponents(registry);
        templates = std::make_unique<platform::Templates>(templateFolder(), registry);
        world.setService(templates.get());
        world.setService(prefs.get());
        art::addArtClips(clips);
        std::vector<std::string> errors;
        clips.loadFile((repoDir() / "assets/clips/soldier.json").string(), errors);
        // Comparing with an empty list, instead of testing empty(), makes a failure print the
        // loader's messages.
        EXPECT_EQ(errors, std::vector<std::string>{});
        world.setService(&clips);
        world.setService(&input);
        world.addSystem(&input);
        for (const char* name : {"voice_a", "voice_b", "hit_flesh", "death_cry_a", "death_cry_b",
                                 "death_cry_c", "death_cry_d", "impact_concrete", "impact_metal",
                                 "impact_wood", "impact_dirt", "impact_snow"}) {
            platform::AudioClip c;
            c.name = name;
            c.samples.assign(4410, 0.1f);
            bank.add(std::move(c));
        }
        auto backend = std::make_unique<platform::RecordingAudioBackend>();
        recorder = backend.get();
        audio = std::make_unique<platform::Audio>(world, bank, std::move(backend));

        // The switch is a string and its exact spelling counts: the voice tests expect "true" in
        // small letters to be silent.
        prefs->setString(game::ProfileKeys::SoundOn, "True");
        prefs->setInt(game::ProfileKeys::GunEquipped, 0);
        // These are static members, so a mission completed or health changed by an earlier test
        // would still be in force here.
        mission::GameController::resetMissionFlags();
        mission::GameController::PlayerHealth = 100;
        mission::GameController::firstLevelActionCameraFirstEnemy = false;
        mission::GameController::FireActionCameraBullet = false;

        player = &world.createObject("Player");
        player->setTag("Player");
        // Far from the enemies at the origin, so a voice heard at the player cannot be mistaken
        // for one at the enemy.
        player->transform().setPosition({0, 10, 60});
        // A bullet to report hits with; its own flight stays off.
        auto& b = world.createObject("AS_Bullet(Clone)");
        b.addComponent<AS_Bullet>().setEnabled(false);
        bulletObject = &b;
    }
    // Resets the flags again for tests that run later in the same process with another fixture.
    ~HitWorld() override {
        mission::GameController::resetMissionFlags();
        mission::GameController::firstLevelActionCameraFirstEnemy = false;
    }

    // --- Running ------------------------------------------------------------------------------
    void frames(int n) {
        for (int i = 0; i < n; ++i) world.frame(1.0 / 60);
    }
    // Adding 0.5 rounds to the nearest frame: 0.15 s gives 9 frames even if the product comes out
    // a hair under 9.
    void seconds(double s) { frames(static_cast<int>(s * 60 + 0.5)); }
    // Frames until `done` holds or `limit` real seconds pass; true if it held.
    template <class F>
    bool runUntil(F&& done, double limit) {
        // The condition is checked before each frame and once more after the last. A limit of 1
        // allows 60 frames, and a limit of 0 runs none but still checks once.
        for (int i = 0; i < static_cast<int>(limit * 60); ++i) {
            if (done()) return true;
            world.frame(1.0 / 60);
        }
        return done();
    }

    // --- Enemies ---------------------------------------------------------------------------------
    struct Enemy {
        // These references become empty when their object is removed, so a test can ask whether
        // the root is gone without touching a dead object.
        Ref<GameObject> root, body, head, single;
        // Follows the root without a check, so it may be called only while the root still exists.
        Hit_Body& hits() const { return *root->getComponent<Hit_Body>(); }
        // Turns false as soon as the destruction is requested, in the frame of the kill, while
        // root itself stays set until that frame ends.
        bool alive() const { return root && !root->destroyRequested(); }
    };

    Enemy makeEnemy(const std::string& name = "Soldier", glm::vec3 at = {0, 0, 0},
                    const char* corpse = "SoldierCorpse") {
        Enemy e;
        auto& root = world.createObject(name);
        root.setTag("EnemyRoot");
        root.transform().setPosition(at);
        // The root's Hit_Body holds the corpse and the voice lines. The parts get a plain one
        // each, so a hit on them has to find its way up to this.
        auto& hb = root.addComponent<Hit_Body>();
        hb.deadBodyPrefab = {corpse};
        hb.VPs = {{"voice_a"}, {"voice_b"}};
        root.addComponent<platform::Animation>();
        e.root = &root;
        e.body = &part(root, "Body", "Enemy", {0, 1.2f, 0}, 0.35f);
        e.head = &part(root, "Head", "EnemyHead", {0, 1.75f, 0}, 0.15f);
        // Lies wholly inside the body sphere (0.22 from its centre plus 0.05 is under 0.35). A ray
        // might meet the body first, but shoot() names its part directly.
        e.single = &part(root, "Heart", "EnemySingleHit", {0, 1.4f, 0.1f}, 0.05f);
        return e;
    }
    GameObject& part(GameObject& root, const char* name, const char* tag, glm::vec3 at,
                     float radius) {
        auto& p = world.createObject(name, &root);
        p.setTag(tag);
        p.transform().setLocalPosition(at);
        p.addComponent<platform::SphereCollider>().setRadius(radius);
        p.addComponent<Hit_Body>();
        return p;
    }

    // A player bullet striking `part`, as the bullet reports it.
    void shoot(GameObject& struck) {
        platform::RaycastHit h;
        h.object = &struck;
        h.collider = struck.getComponent<platform::Collider>();
        h.point = struck.transform().position();
        h.normal = {0, 0, 1};
        // Asks for the base type, so the same call serves parts with a Hit_Body and parts with a
        // Hit_Head.
        auto* hiter = struck.getComponent<AS_BulletHiter>();
        ASSERT_NE(hiter, nullptr) << struck.path();
        hiter->OnHit(h, *bulletObject->getComponent<AS_Bullet>());
    }

    // A log line that starts with `prefix` (lines that end in a number or a name).
    bool logged(std::string_view prefix) const {
        // Searching backwards from position 0 can match only at the very start of the line, which
        // makes this a prefix test.
        for (const auto& l : sink->lines())
            if (l.text.rfind(prefix, 0) == 0) return true;
        return false;
    }

    // Root objects only, and those already marked for destruction still count, so run a frame
    // before expecting one to be missing.
    std::vector<GameObject*> named(const std::string& name) const {
        std::vector<GameObject*> out;
        for (auto* o : world.roots())
            if (o->name() == name) out.push_back(o);
        return out;
    }
    size_t corpses(const char* name = "SoldierCorpse(Clone)") const { return named(name).size(); }
    // Either of the enemy's two lines may be picked, so the plays of both are added.
    size_t voices() const {
        return recorder->playsOf("voice_a").size() + recorder->playsOf("voice_b").size();
    }
};

}  // namespace combat::test

/*
 * Builds a small playable mission in memory and lets a test drive it frame by frame. A test
 * adjusts `layout`, then calls `load`; the scene source runs a job whose activation calls back
 * into `build`, which creates the objects and wires them into the controller and the health
 * handler. After that the helpers step the world, cause kills or hits, and read results back from
 * the controller's own references. Those helpers need a mission scene to be loaded, since menu
 * scenes are left without a controller. The ads adopter is static state shared between tests, so
 * the fixture resets it on both construction and destruction.
 */
#pragma once
// A small mission world for the mission runtime's tests: a scene list with mission
// selection and Level1..Level9, each mission built in code with the objects the controller
// and the health handler expect, a profile in memory, headless input and recording audio.
#include <gtest/gtest.h>

#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "ads/AdsAdopter.h"
#include "game/ProfileKeys.h"
#include "game/SceneHelpers.h"
#include "mission/FPSInputController.h"
#include "mission/GameController.h"
#include "mission/HealthHandler.h"
#include "platform/anim/Animator.h"
#include "platform/audio/Audio.h"
#include "platform/audio/AudioSource.h"
#include "platform/audio/RecordingAudioBackend.h"
#include "platform/core/World.h"
#include "platform/input/Input.h"
#include "platform/prefs/Prefs.h"
#include "platform/ui/Graphics.h"
#include "platform/ui/RectTransform.h"

namespace mission::test {

using platform::GameObject;
using platform::Ref;

// What a mission scene holds. The tests change it before loading a scene.
struct MissionLayout {
    // Zero gives a mission with nothing tagged "EnemyRoot": `killAll` then returns at once and
    // `killEnemy` fails its assertion.
    int enemies = 3;
    bool heliCamera = true;       // the scene has a helicopter camera
    bool optionalObjects = true;  // lights, "M24_Gun", "OnScreenBloodEffect", cameras
    // `build` never places the player, so moving the dog is how a test changes the distance
    // between them.
    glm::vec3 dogPosition{100, 0, 0};
};

// Supplies scene names and leaves the contents to the callback. Jobs hold a plain pointer back to
// this source, so it has to outlive any load in progress.
class MissionScenes : public platform::SceneSource {
  public:
    explicit MissionScenes(std::function<void(platform::World&, const std::string&)> build)
        : build_(std::move(build)) {}
    std::vector<std::string> buildList() const override {
        // The three menus come first, so Level1 sits at index 3 and Level9 at index 11.
        std::vector<std::string> list{"MainMenu_New", "Store", "MissionSelection"};
        for (int n = 1; n <= 9; ++n) list.push_back("Level" + std::to_string(n));
        return list;
    }
    // The name is not checked against `buildList`; any name gets a job. Each load has its own job,
    // so slice counts never carry over.
    std::unique_ptr<platform::SceneLoadJob> begin(const std::string& name) override {
        struct Job : platform::SceneLoadJob {
            MissionScenes* owner;
            std::string name;
            int slices = 0;
            float advance() override {
                // Successive calls return 1/3, 2/3 and then 1.0, and further calls stay at 1.0.
                // This lets a test observe a load that is still under way.
                return ++slices >= 3 ? 1.0f : slices / 3.0f;
            }  // a few frames
            bool failed() const override { return false; }
            std::string error() const override { return {}; }
            bool activate(platform::World& w) override {
                // Objects are created only here, so `build` reads `layout` as it stands at
                // activation, not as it was when the load began.
                owner->build_(w, name);
                return true;
            }
        };
        auto job = std::make_unique<Job>();
        job->owner = this;
        job->name = name;
        return job;
    }

  private:
    std::function<void(platform::World&, const std::string&)> build_;
};

// Member order matters: `log` precedes the world and input constructed from it, and `audio`
// follows the world and sound bank it uses, so it is destroyed before them.
struct MissionFixture : ::testing::Test {
    platform::Log log;
    std::shared_ptr<platform::CaptureSink> sink = std::make_shared<platform::CaptureSink>();
    platform::World world{log};
    std::unique_ptr<platform::Prefs> prefs = platform::Prefs::inMemory();
    platform::SoundBank bank;
    // A non-owning view of the backend, whose ownership passes to `audio` in the constructor.
    platform::RecordingAudioBackend* audioRecord = nullptr;
    std::unique_ptr<platform::Audio> audio;
    platform::Input input{log};
    MissionLayout layout;
    MissionScenes scenes{[this](platform::World& w, const std::string& name) { build(w, name); }};
    std::vector<std::string> events;  // analytics events that reached the hub

    MissionFixture() {
        log.addSink(sink);
        // Clears whatever an earlier test left in the static adopter, before this fixture installs
        // its own log and delegate.
        ads::AdsAdopter::clearAll();
        ads::AdsAdopter::setLog(&log);
        ads::AdsAdopter::firebaseDelegate.bindUnowned(
            [this](const std::string& e) { events.push_back(e); });
        world.setService(prefs.get());
        world.setService(&input);
        world.addSystem(&input);
        auto backend = std::make_unique<platform::RecordingAudioBackend>();
        // The raw pointer must be taken before the move, which leaves `backend` null.
        audioRecord = backend.get();
        audio = std::make_unique<platform::Audio>(world, bank, std::move(backend));
        world.setSceneSource(&scenes);
        // The sound switches are stored as the string "True", not as integers. These values give
        // every test the same known starting profile: no armour, 3 kits, 25 bullets and 1000 cash.
        prefs->setString(game::ProfileKeys::SoundOn, "True");
        prefs->setString(game::ProfileKeys::MusicOn, "True");
        prefs->setInt(game::ProfileKeys::ArmourEquipped, game::kNoArmour);
        prefs->setInt(game::ProfileKeys::TotalHealthKits, 3);
        prefs->setInt(game::ProfileKeys::TotalBullets, 25);
        prefs->setInt(game::ProfileKeys::TotalCash, 1000);
    }
    ~MissionFixture() override {
        // The destructor body runs before members are destroyed, so the adopter drops its links to
        // `events` and `log` while both still exist.
        ads::AdsAdopter::clearAll();
        ads::AdsAdopter::setLog(nullptr);
    }

    // --- Running ---------------------------------------------------------------------------
    void frames(int n) {
        for (int i = 0; i < n; ++i) world.frame(1.0 / 60);
    }
    // Adding 0.5 rounds to the nearest frame instead of truncating: 0.33 s is 19.8 frames, which
    // becomes 20.3 and then 20. Anything under 1/120 s runs no frame.
    void seconds(double s) { frames(static_cast<int>(s * 60 + 0.5)); }
    // A failed assertion leaves only this helper, not the calling test, which carries on.
    void load(const std::string& scene) { ASSERT_TRUE(world.loadSceneNow(scene)) << scene; }

    // --- The running mission's objects -------------------------------------------------------
    GameController& gc() {
        // Looked up on every call, so the result follows a scene change. Throwing makes a missing
        // controller a test failure instead of a null dereference.
        auto* g = GameController::Instance.get();
        if (!g) throw std::runtime_error("no mission controller");
        return *g;
    }
    HealthHandler& handler() { return *gc().healthHandlerGO->getComponent<HealthHandler>(); }
    GameObject* find(const char* name) { return world.find(name); }
    // Looks at the object's own flag, not its parents', so a menu can count as active under an
    // inactive DialogueCanvas. An empty reference gives false.
    bool active(const Ref<GameObject>& o) { return o && o->activeSelf(); }
    std::string text(const Ref<GameObject>& o) { return game::text(o); }
    // Health is read from the bar's scale. `build` does not assign `healthBar`; the controller
    // finds it by name, so this is usable only after that has happened.
    float health() { return game::barScale(gc().healthBar); }
    void setHealth(float x) { game::setBarScale(gc().healthBar, x); }
    float armour() { return game::barScale(handler().ArmourBarWidth); }

    // Kills one enemy the way the game does: its root goes, the kill is counted later.
    void killEnemy() {
        // With no enemy left the assertion returns early, so `enemyKilled` is not raised without a
        // kill.
        auto enemies = world.findAllWithTag("EnemyRoot");
        ASSERT_FALSE(enemies.empty());
        world.destroy(*enemies.front());
        gc().enemyKilled += 1;
    }
    void killAll() {
        // A frame runs after each kill, so the mission code sees the enemies go one at a time.
        while (world.countWithTag("EnemyRoot") > 0) {
            killEnemy();
            frames(1);
        }
    }
    // An enemy bullet reaching the player.
    void hit() { handler().setEnabled(true); }
    // Counts errors since the fixture was constructed, including those logged during loading.
    size_t errorLines() const { return sink->errors().size(); }

  private:
    Ref<GameObject> object(platform::World& w, const char* name, bool active = true,
                           GameObject* parent = nullptr) {
        auto& o = w.createObject(name, parent);
        o.setActive(active);
        return Ref<GameObject>(&o);
    }
    Ref<GameObject> bar(platform::World& w, const char* name, bool active, GameObject* parent) {
        auto o = object(w, name, active, parent);
        // The pivot is on the left edge, so scaling the bar down shrinks it towards the left and
        // keeps that edge in place.
        o->addComponent<platform::RectTransform>().pivot = {0, 0.5f};
        return o;
    }
    Ref<GameObject> textObject(platform::World& w, const char* name, GameObject* parent) {
        auto o = object(w, name, true, parent);
        o->addComponent<platform::Text>();
        return o;
    }
    Ref<GameObject> soundObject(platform::World& w, const char* name) {
        auto o = object(w, name);
        // The object stays active and only its source starts disabled, so it is the mission code
        // that first turns the sound on.
        o->addComponent<platform::AudioSource>().setEnabled(false);
        return o;
    }

    void build(platform::World& w, const std::string& scene) {
        if (game::missionNumber(scene) == 0) return;  // the menus are empty here
        auto hudRoot = object(w, "Canvas");
        auto healthBarObj = bar(w, "HealthBar", true, hudRoot.get());
        auto armourBg = object(w, "ArmourBarBG", false, hudRoot.get());
        auto armourFg = bar(w, "ArmourBarFG", false, hudRoot.get());
        textObject(w, "EnemiesCounter", hudRoot.get());
        textObject(w, "BulletsCounter", hudRoot.get());
        auto armourText = textObject(w, "ArmourText", hudRoot.get());
        auto kits = textObject(w, "KitsText", hudRoot.get());
        auto kitButton = object(w, "HealthKitButton", false, hudRoot.get());
        kitButton->addComponent<platform::Image>();
        kitButton->addComponent<platform::Animator>().setEnabled(false);
        auto dialogue = object(w, "DialogueCanvas", false);
        auto pauseMenu = object(w, "PauseMenu", false, dialogue.get());
        auto complete = object(w, "MissionCompleteMenu", false, dialogue.get());
        auto failed = object(w, "MissionFailedMenu", false, dialogue.get());
        auto loading = object(w, "LoadingCircle", false, dialogue.get());

        auto player = object(w, "Player");
        player->addComponent<FPSInputController>();
        std::vector<Ref<GameObject>> guns;
        // Gun0 to Gun9 are added in order, so an index into `allGuns` matches the digit in the
        // name.
        for (int i = 0; i < 10; ++i)
            guns.push_back(object(w, ("Gun" + std::to_string(i)).c_str(), true, player.get()));
        soundObject(w, "LowHealthSound");
        auto ambient = soundObject(w, "Ambient");
        // This sound and the next are assigned to no field, so they can be reached only by name.
        soundObject(w, "MissionCongratsLine");
        soundObject(w, "MissionCompleteSound");
        auto cinematic = soundObject(w, "Cinematic");
        auto blood = object(w, "Blood", false);
        auto spray = object(w, "FailedSpray", false);
        auto deathCam = object(w, "DeathCamera", false);
        // Both stay empty references when the layout leaves them out, and are passed on empty to
        // the controller.
        Ref<GameObject> heliCam, lights;
        if (layout.heliCamera) heliCam = object(w, "HeliCamera", false);
        if (layout.optionalObjects) {
            lights = object(w, "Lights", false);
            object(w, "M24_Gun");
            object(w, "OnScreenBloodEffect");
        }
        // All enemies share one name; the tag is what the kill helpers search for.
        for (int i = 0; i < layout.enemies; ++i) object(w, "Soldier")->setTag("EnemyRoot");
        auto dog = object(w, "Dog");
        dog->transform().setPosition(layout.dogPosition);
        object(w, "FPSmain");

        auto hh = object(w, "HealthHandler");
        auto& h = hh->addComponent<HealthHandler>();
        hh->addComponent<platform::AudioSource>();
        // Enabling this component is the hit signal that `hit` sends, so leaving it enabled would
        // count as a bullet on arrival.
        h.setEnabled(false);  // idle until a bullet arrives
        h.bloodTextureGO = blood;
        h.healthBarWidth = healthBarObj;
        h.ArmourBarWidth = armourFg;
        h.armourHealthText = armourText;
        h.increaseHealthBtn = kitButton;
        h.lowHealthSound = Ref<GameObject>(w.find("LowHealthSound"));
        h.dogGO = dog;
        h.player = player;

        auto gco = object(w, "GameController");
        auto& g = gco->addComponent<GameController>();
        gco->addComponent<platform::AudioSource>();
        g.allGuns = guns;
        g.DialogueCanvas = dialogue;
        g.GamePlayCanvas = hudRoot;
        g.PauseMenu = pauseMenu;
        g.MissionCompleteMenu = complete;
        g.MissionFailedMenu = failed;
        g.envSoundsGO = {ambient};
        g.deathCamera = deathCam;
        g.heliShowingCamera = heliCam;
        g.ArmourBarBG = armourBg;
        g.ArmourBarFG = armourFg;
        g.noOfKits = kits;
        g.healthIncreaserBtn = kitButton;
        g.MC_lightsEffects = lights;
        g.cinematicSound = cinematic;
        g.Mfailed_spray = spray;
        g.LoadingCircle = loading;
        g.healthHandlerGO = hh;
        // Each row pairs a controller field with the name of its text object; the loop creates the
        // text under the success menu and stores it through the member pointer. A new result text
        // needs just one more row.
        for (auto [field, name] :
             std::initializer_list<std::pair<Ref<GameObject> GameController::*, const char*>>{
                 {&GameController::MC_enemyKilledText, "MC_kills"},
                 {&GameController::MC_scoreText, "MC_score"},
                 {&GameController::MC_rewardedCoinsText, "MC_reward"},
                 {&GameController::MC_totalCoinsText, "MC_total"},
                 {&GameController::MC_bonusCoinsText, "MC_bonus"}})
            g.*field = textObject(w, name, complete.get());
        // The same scheme for the failure menu, which has no bonus row.
        for (auto [field, name] :
             std::initializer_list<std::pair<Ref<GameObject> GameController::*, const char*>>{
                 {&GameController::Mfailed_enemyKilledText, "MF_kills"},
                 {&GameController::Mfailed_scoreText, "MF_score"},
                 {&GameController::Mfailed_rewardedCoinsText, "MF_reward"},
                 {&GameController::Mfailed_totalCoinsText, "MF_total"}})
            g.*field = textObject(w, name, failed.get());
    }
};

}  // namespace mission::test

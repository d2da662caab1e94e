#pragma once
// The world: every live object, the frame loop, scheduling, routines, look-ups and scenes.
// All of it runs on the main thread.
#include <functional>
#include <map>
#include <memory>
#include <random>
#include <string>
#include <string_view>
#include <typeindex>
#include <unordered_map>
#include <vector>

#include "platform/core/GameObject.h"
#include "platform/core/Log.h"
#include "platform/core/Time.h"

namespace platform {

class World;

// An engine service that takes part in the frame (physics, navigation, audio, rendering, ...).
// Hooks run in registration order at the stage their name gives.
// The engine services' order within every stage, listed once: a world calls its systems in
// this order whatever order they were made and joined in. Systems of the same kind, and all
// the others (Other, last), keep the order they joined in.
enum class SystemOrder : std::uint8_t {
    Input,
    Physics,
    Navigation,
    Animation,
    Tween,
    Audio,
    Renderer,
    Ui,
    Prefs,
    Sdk,
    Other,
};

class System {
  public:
    virtual ~System() = default;
    virtual void frameBegin(World&) {}                 // stage 1: read input
    virtual void physicsStep(World&, float /*dt*/) {}  // stage 2: simulate one step
    virtual void afterPhysicsStep(World&) {}           // stage 2: deliver contacts and triggers
    virtual void afterUpdate(World&) {}  // stage 3: after per-frame calls (agents, clips, tweens)
    virtual void render(World&) {}       // stage 6
    virtual bool drivesGui() const { return false; }  // true: this system runs the GUI pass itself
    virtual void gui(World&) {}                       // stage 6: may call World::runGuiPass
    virtual void objectDestroyed(GameObject&) {}      // stage 7, before the object is freed
    virtual void sceneChanged(World&) {}              // stage 7, after a new scene is in place
    virtual void frameEnd(World&) {}                  // stage 7, last (e.g. commit the profile)
};

// A loading scene: advance() does a slice of the work and returns progress 0..1;
// activate() puts its objects into the world. Made by a SceneSource.
class SceneLoadJob {
  public:
    virtual ~SceneLoadJob() = default;
    virtual float advance() = 0;  // 1.0 when everything is ready
    virtual bool failed() const = 0;
    virtual std::string error() const = 0;
    virtual bool activate(World& world) = 0;  // false (with error()) if it could not

    double workMs = 0;  // wall time spent on it so far, reading and activating (the world adds)
};

// How long a scene took to load: the wall time of its job's steps, wherever they ran
// (spread over frames for a background load), and its activation.
struct SceneLoadTime {
    std::string scene;
    double ms = 0;
};

// Where scenes come from: the scene-file module, or a test's own builder.
class SceneSource {
  public:
    virtual ~SceneSource() = default;
    virtual std::vector<std::string> buildList() const = 0;  // scene names in build order
    virtual std::unique_ptr<SceneLoadJob> begin(const std::string& name) = 0;
    // Builds the scene's objects into `into`, a scratch world of the caller's, and wakes none
    // of them (the world's batch is left open: nothing is created, enabled or run), for a
    // picture or a tool that reads the scene as its file sets it; throw the world away after.
    // False where the source cannot, or the scene has problems.
    virtual bool buildAsleep(const std::string& name, World& into) {
        (void)name;
        (void)into;
        return false;
    }
};

// The state of a background load; the loading bars read progress().
class AsyncLoad {
  public:
    float progress() const { return progress_; }
    bool isDone() const { return done_; }
    // The scene could not be loaded (the log says why): it will never be done, so a loading
    // screen waiting on it should let the player go back.
    bool failed() const { return failed_; }
    bool allowSceneActivation = true;

  private:
    friend class World;
    float progress_ = 0;
    bool done_ = false;
    bool failed_ = false;
};

struct Random {
    std::mt19937 engine{12345};
    float value() { return std::uniform_real_distribution<float>(0.f, 1.f)(engine); }
    float range(float lo, float hi) { return lo + (hi - lo) * value(); }
    int range(int lo, int hiExclusive) {  // [lo, hi)
        if (hiExclusive <= lo) return lo;
        return std::uniform_int_distribution<int>(lo, hiExclusive - 1)(engine);
    }
};

class World {
  public:
    explicit World(Log& log);
    ~World();
    World(const World&) = delete;
    World& operator=(const World&) = delete;

    Log& log() { return log_; }
    Time& time() { return time_; }
    const Time& time() const { return time_; }
    Random& random() { return random_; }

    // Services: one instance per type, not owned. While the world is torn down, service<T>()
    // answers null, so a component's onDestroy must test it.
    template <class S>
    void setService(S* s) {
        for (auto& e : services_)
            if (e.key == typeKey<S>()) {
                e.service = s;
                return;
            }
        services_.push_back({typeKey<S>(), s});
    }
    // A short list searched by a key per type: scripts ask for services every frame, and
    // hashing the type's name cost more than the search.
    template <class S>
    S* service() const {
        for (const auto& e : services_)
            if (e.key == typeKey<S>()) return static_cast<S*>(e.service);
        return nullptr;
    }
    void addSystem(System* s, SystemOrder order = SystemOrder::Other);
    void removeSystem(System* s);
    const std::vector<System*>& systems() const { return systems_; }  // in calling order

    // --- Objects ---------------------------------------------------------------------
    GameObject& createObject(std::string name, GameObject* parent = nullptr);
    // Destroy at the end of this frame (after `delay` game seconds if given), with all children.
    void destroy(GameObject& object, double delaySeconds = 0);
    void destroy(Component& component);
    void dontDestroyOnLoad(GameObject& object);
    // Destroy every object now, persistent ones too, with services still in place (the app
    // calls it before tearing its services down).
    void shutdown();
    // Build several objects before any of them wakes: awake/onEnable of objects activated
    // inside a batch run at its end, in creation order (scene loads and template spawns).
    void beginBatch() { ++batchDepth_; }
    void endBatch();

    // Look-ups see active objects only, as the game expects.
    GameObject* find(std::string_view nameOrPath) const;  // a name, or "Root/Child" path
    GameObject* findWithTag(std::string_view tag) const;
    std::vector<GameObject*> findAllWithTag(std::string_view tag) const;
    size_t countWithTag(std::string_view tag) const;  // O(1)
    // (The default tag "Untagged" is not indexed: the tag look-ups find nothing for it.)
    template <class T>
    T* findObjectOfType() const;
    template <class T>
    std::vector<T*> findObjectsOfType() const;
    std::vector<GameObject*> roots() const;  // every root, active or not, in creation order
    size_t objectCount() const { return objects_.size() - objectHoles_; }

    // --- Named operations --------------------------------------------------------------
    void schedule(Component& c, std::string_view operation, double delay, double repeat = -1);
    void cancel(Component& c, std::string_view operation);  // empty name: all of c's
    bool isScheduled(const Component& c, std::string_view operation) const;
    size_t scheduledCount() const;
    // Call one operation on one component now, inside the containment. False if it has none.
    bool call(Component& c, std::string_view operation, const Value& arg = {});

    // --- Routines ----------------------------------------------------------------------
    void startRoutine(Component& owner, Routine routine);
    void stopRoutines(const Component& owner);
    size_t routineCount() const { return routines_.size(); }

    // --- Frame -------------------------------------------------------------------------
    // One frame of `realSeconds` of real time (a test or headless run passes 1/60).
    void frame(double realSeconds);
    // The immediate-mode GUI pass: onGUI of every enabled GUI component. The UI system
    // calls it (possibly several times); without one the world calls it once a frame.
    void runGuiPass();
    // Run a component call inside the containment: a throw is logged, never escapes.
    template <class F>
    bool guarded(Component& c, const char* what, F&& f);
    bool quitRequested() const { return quit_; }
    void quit() { quit_ = true; }
    // Where the frames' time goes, for benchmarks and profiling runs: when on, each frame adds
    // its wall-clock seconds to the part of the frame they were spent in.
    struct StageClock {
        enum Part {
            Physics,
            Update,
            Systems,
            Scheduled,
            LateUpdate,
            RenderAndGui,
            EndOfFrame,
            kParts
        };
        static constexpr const char* kNames[kParts] = {
            "physics", "update", "systems", "scheduled", "late", "render+gui", "end"};
        bool enabled = false;
        std::uint64_t frames = 0;
        double seconds[kParts] = {};
    };
    StageClock& stageClock() { return stageClock_; }

    // --- Scenes ------------------------------------------------------------------------
    void setSceneSource(SceneSource* source) { sceneSource_ = source; }
    SceneSource* sceneSource() const { return sceneSource_; }
    std::vector<std::string> buildList() const;
    int sceneIndex(std::string_view name) const;  // -1 if not in the build list
    const std::string& activeSceneName() const { return activeScene_; }
    int activeSceneIndex() const { return sceneIndex(activeScene_); }
    int sceneCountInBuild() const { return static_cast<int>(buildList().size()); }
    // Switch at the end of this frame. A name or index not in the list is logged, no switch.
    bool loadScene(std::string_view name);
    bool loadScene(int buildIndex);
    // Background load: progress advances each frame; the switch happens at a frame's end.
    std::shared_ptr<AsyncLoad> loadSceneAsync(std::string_view name);
    std::shared_ptr<AsyncLoad> loadSceneAsync(int buildIndex);
    // Load now (between frames), for the app's start and for tests. False with a log line.
    bool loadSceneNow(std::string_view name);
    std::uint64_t sceneLoadCount() const { return sceneLoads_; }
    // The scenes loaded lately, oldest first, with their load times.
    static constexpr size_t kLoadTimesKept = 64;
    const std::vector<SceneLoadTime>& sceneLoadTimes() const { return loadTimes_; }
    // True the first time a key is asked for in the current scene: for a line that every
    // short-lived object (each bullet) would otherwise repeat.
    bool firstInScene(std::string_view key);

    // Internal hooks for GameObject and Component.
    void objectActivated_(GameObject& o);
    void objectDeactivated_(GameObject& o);
    void componentEnabledChanged_(Component& c);
    void tagChanged_(GameObject& o, const std::string& oldTag);
    void nameChanged_(GameObject& o, const std::string& oldName);
    void componentAdded_(GameObject& o, Component& c, const ClassInfo& info);
    void reparented_(GameObject& o);

  private:
    struct Scheduled {
        Ref<Component> target;
        const OperationInfo* op;
        double due;
        double repeat;  // < 0: once
        std::uint64_t order;
    };
    struct RunningRoutine {
        Ref<Component> owner;
        Routine::Handle handle;
        double due = 0;
        std::uint64_t frameStarted = 0;
    };
    struct Pending {  // a switch requested this frame
        std::string scene;
        std::shared_ptr<AsyncLoad> async;
        std::unique_ptr<SceneLoadJob> job;
    };

    void stageInput();
    void stagePhysics();
    void runPendingStarts();
    void stageUpdate();
    void stageSystems();
    void stageScheduled();
    void stageRoutines();
    void stageLateUpdate();
    void stageRenderAndGui();
    void stageEndOfFrame();
    void callList(std::vector<Component*>& list, void (Component::*fn)(), const char* what);
    void runAwakeAndEnable(GameObject& o);
    void awakeWhileInactive(GameObject& o);
    void callDisable(Component& c);
    void applyDestroys();
    void freeObject(GameObject* o);
    void switchScene();
    void advanceAsyncLoads();
    std::unique_ptr<SceneLoadJob> beginJob(const std::string& name);
    bool finishJob(const std::string& name, SceneLoadJob& job);
    void unloadScene();
    enum class RoutineStep { Waiting, Resumed, Over };
    RoutineStep resumeRoutine(RunningRoutine& r);
    void compactLists(const std::vector<Component*>& gone);  // drops nulls and `gone`

    Log& log_;
    Time time_;
    Random random_;
    struct ServiceEntry {
        const void* key;  // typeKey<S>()
        void* service;
    };
    std::vector<ServiceEntry> services_;
    std::vector<System*> systems_;
    std::vector<SystemOrder> systemOrders_;  // systems_'s, sorted

    // Every object, in creation order (by serial). One that goes leaves a hole that keeps its
    // serial, so an object is found by a binary search; holes close once they are half.
    struct Slot {
        std::uint64_t serial;
        std::unique_ptr<GameObject> object;  // null: a hole
    };
    std::vector<Slot> objects_;
    std::size_t objectHoles_ = 0;
    std::unordered_map<std::string, std::vector<GameObject*>> activeByTag_;
    // The objects of each name in the order they took it. One that goes or is renamed leaves
    // a null (GameObject::nameSlot_ says where it is); the list closes up once half are.
    struct Named {
        std::vector<GameObject*> list;
        std::size_t holes = 0;
    };
    std::unordered_map<std::string, Named> byName_;
    void listName_(GameObject& o);
    void unlistName_(GameObject& o, const std::string& name);
    std::vector<GameObject*> destroyQueue_;
    // Timed removals by due time (equal times in the order asked), like the scheduled
    // operations: a frame looks only at those due, not at every shot still in flight. One
    // whose object went before is dropped when due, or by a sweep once the queue has doubled.
    std::multimap<double, Ref<GameObject>> delayedDestroys_;
    size_t delayedSweepAt_ = 64;
    std::vector<Component*> componentDestroyQueue_;

    // Per-call lists; entries are nulled on destroy and compacted at the end of the frame.
    std::vector<Component*> startList_, updateList_, lateList_, fixedList_, guiList_;
    bool listsDirty_ = false;

    std::multimap<double, Scheduled> scheduled_;
    std::uint64_t scheduleOrder_ = 0;
    std::uint64_t objectSerial_ = 0;  // the last object's creation serial
    StageClock stageClock_;
    std::vector<RunningRoutine> routines_;

    SceneSource* sceneSource_ = nullptr;
    std::string activeScene_;
    std::unique_ptr<Pending> pending_;
    std::vector<std::pair<std::shared_ptr<AsyncLoad>, std::unique_ptr<SceneLoadJob>>> asyncLoads_;
    std::string asyncSceneName_;
    std::vector<std::string> pendingAsyncNames_;
    std::uint64_t sceneLoads_ = 0;
    std::vector<SceneLoadTime> loadTimes_;  // the last kLoadTimesKept loads
    std::vector<std::string> sceneOnce_;    // keys asked for in this scene (a handful)
    double physicsAccumulator_ = 0;
    double frameDeltaTime_ = 0;  // this frame's game seconds, for its physics steps
    bool quit_ = false;
    bool inGui_ = false;
    int batchDepth_ = 0;
    std::vector<Ref<GameObject>> batchWoken_, batchSpare_;
    std::vector<Ref<GameObject>> batchInactiveAwake_;  // inactive, with awakeWhileInactive parts
    // applyDestroys' and compactLists' lists, kept for their memory.
    std::vector<GameObject*> goneObjectsSpare_;
    std::vector<Component*> goneComponentsSpare_;
    std::vector<const Component*> compactSlots_;
};

template <class F>
bool World::guarded(Component& c, const char* what, F&& f) {
    try {
        f();
        return true;
    } catch (const std::exception& e) {
        log_.error(std::string(what) + " failed in " + c.describe() + ": " + e.what());
    } catch (...) {
        log_.error(std::string(what) + " failed in " + c.describe() + ": unknown error");
    }
    return false;
}

template <class T>
T* World::findObjectOfType() const {
    for (const Slot& slot : objects_) {
        const GameObject* o = slot.object.get();
        if (o && o->activeInHierarchy() && !o->destroyRequested())
            if (auto* t = o->getComponent<T>()) return t;
    }
    return nullptr;
}

template <class T>
std::vector<T*> World::findObjectsOfType() const {
    std::vector<T*> out;
    for (const Slot& slot : objects_) {
        const GameObject* o = slot.object.get();
        if (o && o->activeInHierarchy() && !o->destroyRequested())
            for (auto* t : o->getComponents<T>()) out.push_back(t);
    }
    return out;
}

}  // namespace platform

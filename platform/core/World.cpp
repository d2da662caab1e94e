/*
 * Keeps the objects and components of a scene, makes their life-cycle calls and drives them
 * through the stages of a frame. frame() advances the clock, then runs a fixed table of stages
 * from input to end-of-frame work. componentAdded_ fills the lists those stages walk, and the
 * flags awoken_, enabledCalled_, started_ and destroyRequested_ decide which calls a component
 * still gets. Component code may add, deactivate or destroy things in the middle of a walk, so
 * walks go by index or over lists moved aside, and a destroy is marked at once but applied later,
 * by applyDestroys.
 */
#include "platform/core/World.h"

#include "platform/core/Memory.h"

#include <algorithm>
#include <chrono>
#include <cstdint>
#include <utility>

namespace platform {

World::World(Log& log) : log_(log) {}

World::~World() {
    // Services and systems may already be gone (they are not owned): components' onDestroy
    // sees service<T>() == nullptr from here on, and each service cleans up after itself.
    systems_.clear();
    services_.clear();
    // Everything goes, persistent objects too, with the usual disable/destroy calls so
    // that components can unbind from statics.
    shutdown();
    objects_.clear();
}

void World::addSystem(System* s, SystemOrder order) {
    // After every system of its kind or an earlier one: a list of a dozen.
    size_t i = 0;
    while (i < systems_.size() && systemOrders_[i] <= order) ++i;
    // systems_ and systemOrders_ are parallel lists, so both change at the same index. With orders
    // 1, 2, 2, 3 a new system of order 2 goes in at index 3, behind its equals.
    systems_.insert(systems_.begin() + static_cast<std::ptrdiff_t>(i), s);
    systemOrders_.insert(systemOrders_.begin() + static_cast<std::ptrdiff_t>(i), order);
}

void World::removeSystem(System* s) {
    for (size_t i = 0; i < systems_.size();)
        if (systems_[i] == s) {
            systems_.erase(systems_.begin() + static_cast<std::ptrdiff_t>(i));
            systemOrders_.erase(systemOrders_.begin() + static_cast<std::ptrdiff_t>(i));
        } else {
            ++i;
        }
}

void World::shutdown() {
    // Routine frames go first, so the locals they hold are destroyed while the owning components
    // still exist.
    for (auto& r : routines_)
        if (r.handle) r.handle.destroy();
    routines_.clear();
    scheduled_.clear();
    pending_.reset();
    asyncLoads_.clear();
    pendingAsyncNames_.clear();
    // Passing the roots is enough, as destroy marks the whole subtree. It calls no component code
    // and leaves objects_ alone, so this loop may run over the list directly.
    for (auto& [serial, o] : objects_)
        if (o && !o->destroyRequested_ && !o->parent_) destroy(*o);
    applyDestroys();
}

// --- Objects ------------------------------------------------------------------------------

GameObject& World::createObject(std::string name, GameObject* parent) {
    auto made = std::make_unique<GameObject>(*this, std::move(name));
    GameObject& o = *made;
    o.inWorld_ = true;
    o.serial_ = ++objectSerial_;
    // The object is held by pointer, so the reference o stays good when objects_ grows.
    objects_.push_back({o.serial_, std::move(made)});
    listName_(o);
    if (parent) {
        o.parent_ = parent;
        parent->children_.push_back(&o);
    }
    // Comes last, once the object is listed, named and linked to its parent. A root counts as
    // having an active parent.
    o.refreshActive(parent ? parent->activeInHierarchy_ : true);
    return o;
}

void World::endBatch() {
    // Batches nest: with a depth of 2 the inner end returns here and the outer one wakes
    // everything.
    if (--batchDepth_ > 0) return;
    // Taken, as awake may begin a batch of its own (every template instantiated is one).
    auto woken = takeList(batchWoken_, batchSpare_);
    // The entries are handles, because an earlier awake may have destroyed or deactivated an
    // object further down the list. Objects that are no longer active are passed over here.
    for (auto& r : woken)
        if (auto* o = r.get(); o && o->activeInHierarchy_ && !o->destroyRequested_)
            runAwakeAndEnable(*o);
    keepSpare(woken, batchSpare_);
    auto inactive = std::move(batchInactiveAwake_);
    batchInactiveAwake_.clear();
    for (auto& r : inactive)
        if (auto* o = r.get(); o && !o->activeInHierarchy_ && !o->destroyRequested_)
            awakeWhileInactive(*o);
}

// Runs awake alone. onEnable is left to runAwakeAndEnable when the object becomes active, which
// then finds awoken_ set and does not call awake a second time.
void World::awakeWhileInactive(GameObject& o) {
    for (size_t i = 0; i < o.components_.size(); ++i) {
        Component* c = o.components_[i].get();
        if (c->awoken_ || c->destroyRequested_ || !c->classInfo().awakeWhileInactive) continue;
        c->awoken_ = true;
        if (c->classInfo().calls & CallMask::Awake) guarded(*c, "awake", [&] { c->awake(); });
    }
}

namespace {
// Untagged objects are the bulk of a scene and nobody counts them; leaving them out of the
// index keeps tagging a new object O(1).
bool indexed(const std::string& tag) {
    return tag != "Untagged";
}
}  // namespace

void World::objectActivated_(GameObject& o) {
    // activeByTag_ holds active, tagged objects with no destroy requested. Activation,
    // deactivation, tag changes and destroy each keep it so, which lets the tag look-ups answer
    // without testing the objects.
    if (!o.destroyRequested_ && indexed(o.tag_)) activeByTag_[o.tag_].push_back(&o);
    if (batchDepth_ > 0) {
        batchWoken_.emplace_back(&o);
        return;
    }
    runAwakeAndEnable(o);
}

void World::objectDeactivated_(GameObject& o) {
    // An object with a destroy requested was taken out of the index by destroy itself.
    if (!o.destroyRequested_ && indexed(o.tag_)) std::erase(activeByTag_[o.tag_], &o);
    for (size_t i = 0; i < o.components_.size(); ++i) {
        Component& c = *o.components_[i];
        // Routines do not survive deactivation: activating the object again calls onEnable but
        // does not bring them back.
        stopRoutines(c);
        callDisable(c);
    }
}

// Works in two passes, so the components an object has at the start are all awake before the
// second pass calls onEnable on them. Both passes can be run again on the same object, as the
// flags skip the calls already made.
void World::runAwakeAndEnable(GameObject& o) {
    // Index loops: awake may add components to this object.
    for (size_t i = 0; i < o.components_.size(); ++i) {
        Component* c = o.components_[i].get();
        if (!c->awoken_ && !c->destroyRequested_) {
            // Set before the call, so that an awake which leads back here is not entered twice.
            c->awoken_ = true;
            if (c->classInfo().calls & CallMask::Awake) guarded(*c, "awake", [&] { c->awake(); });
        }
        if (!o.activeInHierarchy_) return;  // awake deactivated its own object
    }
    for (size_t i = 0; i < o.components_.size(); ++i) {
        Component* c = o.components_[i].get();
        if (c->enabled() && !c->enabledCalled_ && c->awoken_ && !c->destroyRequested_) {
            c->enabledCalled_ = true;
            if (c->classInfo().calls & CallMask::OnEnable)
                guarded(*c, "onEnable", [&] { c->onEnable(); });
        }
        if (!o.activeInHierarchy_) return;
    }
}

// enabledCalled_ pairs the two calls: onDisable follows an onEnable turn, and a component that was
// not enabled gets none. The flag is cleared first, so a nested disable does nothing.
void World::callDisable(Component& c) {
    if (!c.enabledCalled_) return;
    c.enabledCalled_ = false;
    if (c.classInfo().calls & CallMask::OnDisable) guarded(c, "onDisable", [&] { c.onDisable(); });
}

void World::componentAdded_(GameObject& o, Component& c, const ClassInfo& info) {
    c.listedCalls_ = info.calls;
    if (info.calls & CallMask::Update) updateList_.push_back(&c);
    if (info.calls & CallMask::LateUpdate) lateList_.push_back(&c);
    if (info.calls & CallMask::FixedUpdate) fixedList_.push_back(&c);
    if (info.calls & CallMask::OnGUI) guiList_.push_back(&c);
    // Listed even when the class has no start of its own, because callList skips a component until
    // runPendingStarts has set started_.
    startList_.push_back(&c);
    // Inside a batch it wakes at the batch's end with the rest, even on an object that was
    // already active (only objects activated in the batch were queued: it never woke).
    if (o.activeInHierarchy_ && batchDepth_ > 0) batchWoken_.emplace_back(&o);
    if (!o.activeInHierarchy_ && info.awakeWhileInactive) {
        if (batchDepth_ > 0)
            batchInactiveAwake_.emplace_back(&o);
        else
            awakeWhileInactive(o);
    }
    if (o.activeInHierarchy_ && batchDepth_ == 0) {
        c.awoken_ = true;
        if (info.calls & CallMask::Awake) guarded(c, "awake", [&] { c.awake(); });
        // Tested again after awake, which may have disabled the component, deactivated its object
        // or asked for a destroy.
        if (c.enabled() && o.activeInHierarchy_ && !c.destroyRequested_) {
            c.enabledCalled_ = true;
            if (info.calls & CallMask::OnEnable) guarded(c, "onEnable", [&] { c.onEnable(); });
        }
    }
}

void World::componentEnabledChanged_(Component& c) {
    GameObject& o = c.gameObject();
    // On an inactive object, or before awake, the change is not acted on here. runAwakeAndEnable
    // reads enabled() when the object wakes.
    if (!o.activeInHierarchy_ || c.destroyRequested_ || !c.awoken_) return;
    if (c.enabled()) {
        if (!c.enabledCalled_) {
            c.enabledCalled_ = true;
            if (c.classInfo().calls & CallMask::OnEnable)
                guarded(c, "onEnable", [&] { c.onEnable(); });
        }
    } else {
        callDisable(c);
    }
}

void World::tagChanged_(GameObject& o, const std::string& oldTag) {
    if (o.activeInHierarchy_ && !o.destroyRequested_) {
        if (indexed(oldTag)) std::erase(activeByTag_[oldTag], &o);
        if (indexed(o.tag_)) activeByTag_[o.tag_].push_back(&o);
    }
}

void World::nameChanged_(GameObject& o, const std::string& oldName) {
    // The object already carries its new name, so the old one is needed to find the list it is
    // leaving.
    unlistName_(o, oldName);
    listName_(o);
}

void World::listName_(GameObject& o) {
    Named& named = byName_[o.name_];
    // Remembers the object's place in the list, so that unlistName_ can take it out without a
    // search.
    o.nameSlot_ = named.list.size();
    named.list.push_back(&o);
}

void World::unlistName_(GameObject& o, const std::string& name) {
    auto it = byName_.find(name);
    if (it == byName_.end()) return;
    Named& named = it->second;
    // Guards against clearing another object's slot when this one is not listed where nameSlot_
    // says.
    if (o.nameSlot_ >= named.list.size() || named.list[o.nameSlot_] != &o) return;
    named.list[o.nameSlot_] = nullptr;
    // Holes are left until they pass half the list, which spreads the cost of closing up over many
    // removals. In a list of 4, the first two removals only leave holes; at the third, 3 * 2 > 4
    // and the list is compacted to 1. The order of the rest is kept, but their slots must be
    // renumbered.
    if (++named.holes * 2 <= named.list.size()) return;
    std::erase(named.list, nullptr);
    named.holes = 0;
    for (std::size_t i = 0; i < named.list.size(); ++i) named.list[i]->nameSlot_ = i;
}

void World::reparented_(GameObject& o) {
    // A persistent object moved under a scene object now dies with the scene, and the reverse.
    o.persistent_ = o.parent_ ? o.parent_->persistent_ : o.persistent_;
}

void World::destroy(GameObject& o, double delay) {
    if (o.destroyRequested_) return;
    if (delay > 0) {
        // Due in game time, so the wait stands still while the time scale is 0. The handle lets
        // the object be destroyed earlier by other means.
        delayedDestroys_.emplace(time_.time + delay, Ref<GameObject>(&o));
        return;
    }
    // Marks the whole subtree now, so that walks and look-ups pass over it for the rest of the
    // frame. A branch already marked by an earlier request is skipped.
    std::vector<GameObject*> stack{&o};
    while (!stack.empty()) {
        GameObject* g = stack.back();
        stack.pop_back();
        if (g->destroyRequested_) continue;
        // Must come before the flag is set: objectDeactivated_ leaves the index alone once a
        // destroy is requested.
        if (g->activeInHierarchy_ && indexed(g->tag_)) std::erase(activeByTag_[g->tag_], g);
        g->destroyRequested_ = true;
        for (auto* c : g->children_) stack.push_back(c);
    }
    // Only the top of the subtree is queued, its descendants being marked but not listed.
    destroyQueue_.push_back(&o);
}

void World::destroy(Component& c) {
    if (c.destroyRequested_) return;
    c.destroyRequested_ = true;
    c.gameObject().componentsChanged_();
    componentDestroyQueue_.push_back(&c);
}

void World::dontDestroyOnLoad(GameObject& o) {
    // Persistence belongs to a whole tree: called on a child, this marks the root and everything
    // below it.
    GameObject* r = o.root();
    std::vector<GameObject*> stack{r};
    while (!stack.empty()) {
        GameObject* g = stack.back();
        stack.pop_back();
        g->persistent_ = true;
        for (auto* c : g->children_) stack.push_back(c);
    }
}

// A bare name matches an object at any depth, while a path or a leading slash ties the first part
// to a root. For "/A/B/C" the roots named "A" are tried and "B/C" is looked up under each.
// Inactive matches are passed over and the search goes on, so null means no active match.
GameObject* World::find(std::string_view nameOrPath) const {
    std::string_view path = nameOrPath;
    bool rooted = !path.empty() && path.front() == '/';
    if (rooted) path.remove_prefix(1);
    size_t slash = path.find('/');
    std::string first(path.substr(0, slash));
    auto it = byName_.find(first);
    if (it == byName_.end()) return nullptr;
    for (auto* o : it->second.list) {
        // A null entry is a hole left by unlistName_.
        if (!o || o->destroyRequested_) continue;
        if ((rooted || slash != std::string_view::npos) && o->parent_) continue;
        GameObject* hit =
            slash == std::string_view::npos ? o : o->findChild(path.substr(slash + 1));
        if (hit && hit->activeInHierarchy_) return hit;
    }
    return nullptr;
}

GameObject* World::findWithTag(std::string_view tag) const {
    auto it = activeByTag_.find(std::string(tag));
    return it == activeByTag_.end() || it->second.empty() ? nullptr : it->second.front();
}

// Returns a copy, so the caller may destroy or retag the objects while walking it. "Untagged"
// gives an empty list, as such objects are not indexed.
std::vector<GameObject*> World::findAllWithTag(std::string_view tag) const {
    auto it = activeByTag_.find(std::string(tag));
    return it == activeByTag_.end() ? std::vector<GameObject*>{} : it->second;
}

size_t World::countWithTag(std::string_view tag) const {
    auto it = activeByTag_.find(std::string(tag));
    return it == activeByTag_.end() ? 0 : it->second.size();
}

std::vector<GameObject*> World::roots() const {
    std::vector<GameObject*> out;
    for (auto& [serial, o] : objects_)
        if (o && !o->parent_ && !o->destroyRequested_) out.push_back(o.get());
    return out;
}

// --- Named operations ---------------------------------------------------------------------

void World::schedule(Component& c, std::string_view operation, double delay, double repeat) {
    const OperationInfo* op = c.classInfo().operation(operation);
    if (!op) {
        log_.error("cannot schedule '" + std::string(operation) + "': " + c.className() +
                   " has no operation of that name (" + c.describe() + ")");
        return;
    }
    scheduled_.emplace(
        time_.time + std::max(0.0, delay),
        Scheduled{Ref<Component>(&c), op, time_.time + delay, repeat, scheduleOrder_++});
}

void World::cancel(Component& c, std::string_view operation) {
    for (auto it = scheduled_.begin(); it != scheduled_.end();) {
        // An empty operation name matches all the component's entries.
        if (it->second.target.get() == &c &&
            (operation.empty() || it->second.op->name == operation))
            it = scheduled_.erase(it);
        else
            ++it;
    }
}

bool World::isScheduled(const Component& c, std::string_view operation) const {
    for (auto& [due, s] : scheduled_)
        if (s.target.get() == &c && (operation.empty() || s.op->name == operation)) return true;
    return false;
}

size_t World::scheduledCount() const {
    return scheduled_.size();
}

// True means the class has the operation, not that it ran without an error.
bool World::call(Component& c, std::string_view operation, const Value& arg) {
    const OperationInfo* op = c.classInfo().operation(operation);
    if (!op) return false;
    guarded(c, op->name.c_str(), [&] { op->invoke(c, arg); });
    return true;
}

void World::stageScheduled() {
    // Only what was scheduled before this pass runs now; a zero-delay re-schedule waits a frame.
    const std::uint64_t limit = scheduleOrder_;
    // Due entries are moved out first, since an operation may schedule or cancel and so change
    // scheduled_ under the walk.
    std::vector<Scheduled> due;
    for (auto it = scheduled_.begin(); it != scheduled_.end() && it->first <= time_.time;) {
        if (it->second.order < limit) {
            due.push_back(std::move(it->second));
            it = scheduled_.erase(it);
        } else {
            ++it;
        }
    }
    for (auto& s : due) {
        Component* c = s.target.get();
        if (!c || c->destroyRequested_ || c->gameObject().destroyRequested_) continue;
        if (s.repeat > 0) {
            double next = s.due + s.repeat;
            // Repeats keep their rhythm and drop missed turns. With due 1.0 and repeat 0.5, a pass
            // at 1.02 sets the next to 1.5, not 1.52; a pass at 1.7 finds 1.5 already gone and
            // sets 2.2.
            if (next <= time_.time) next = time_.time + s.repeat;
            // Put back before the call, so the operation can cancel its own repeat.
            scheduled_.emplace(next, Scheduled{s.target, s.op, next, s.repeat, scheduleOrder_++});
        }
        // An inactive object misses this turn but keeps its repeat; a single call is lost.
        if (!c->gameObject().activeInHierarchy()) continue;
        guarded(*c, s.op->name.c_str(), [&] { s.op->invoke(*c, {}); });
    }
}

// --- Routines -----------------------------------------------------------------------------

namespace {
// Turns a wait into a moment on its own clock: 0.5 game seconds asked for at time 2.0 is due at
// 2.5. The other kinds do not use the value, so they get 0.
double dueOf(const WaitFor& w, const Time& t) {
    switch (w.kind) {
        case WaitFor::GameSeconds:
            return t.time + w.seconds;
        case WaitFor::RealSeconds:
            return t.unscaledTime + w.seconds;
        default:
            return 0;
    }
}
}  // namespace

void World::startRoutine(Component& owner, Routine routine) {
    // Takes over the coroutine: from here on each path must either destroy the handle or store it
    // in routines_.
    Routine::Handle h = routine.release();
    if (!h) return;
    // The routine has already run up to its first wait, so it may have failed or finished before
    // it gets here. The error is tested first, because a failed coroutine also counts as done.
    if (h.promise().error) {
        // Copied out, as the promise holding it goes with the coroutine frame.
        auto e = h.promise().error;
        h.destroy();
        guarded(owner, "routine", [&] { std::rethrow_exception(e); });
        return;
    }
    if (h.done()) {
        h.destroy();
        return;
    }
    if (!owner.gameObject().activeInHierarchy() || owner.destroyRequested_) {
        log_.error("routine not started: " + owner.describe() + " is inactive");
        h.destroy();
        return;
    }
    // The current frame is noted so that WaitFrame means a later one: started in frame 10, the
    // routine goes on in frame 11 even though the routine stage of frame 10 is still to come.
    routines_.push_back(
        {Ref<Component>(&owner), h, dueOf(h.promise().wait, time_), time_.frameCount});
}

// Only clears the owner, because the call may come from inside the routine itself, and a coroutine
// must not be destroyed while it is running.
void World::stopRoutines(const Component& owner) {
    for (auto& r : routines_)
        if (r.owner.get() == &owner) r.owner.reset();  // swept at the end of the routine stage
}

World::RoutineStep World::resumeRoutine(RunningRoutine& r) {
    Component* owner = r.owner.get();
    if (!owner || owner->destroyRequested_ || !owner->gameObject().activeInHierarchy() ||
        owner->gameObject().destroyRequested_)
        return RoutineStep::Over;
    const WaitFor& w = r.handle.promise().wait;
    bool due = false;
    switch (w.kind) {
        case WaitFor::None:
            due = true;
            break;
        case WaitFor::Frame:
            due = time_.frameCount > r.frameStarted;
            break;
        case WaitFor::GameSeconds:
            due = time_.time >= r.due;
            break;
        case WaitFor::RealSeconds:
            due = time_.unscaledTime >= r.due;
            break;
        case WaitFor::Until: {
            bool ok = false;
            // An empty condition counts as met. One that throws leaves ok false, so the routine
            // keeps waiting and asks again next frame.
            guarded(*owner, "routine condition", [&] { ok = !w.until || w.until(); });
            due = ok;
            break;
        }
    }
    if (!due) return RoutineStep::Waiting;
    Routine::Handle h = r.handle;
    h.resume();  // may start routines (routines_ may grow: r must not be used after this)
    // An exception does not come out of resume(): the promise stores it and the coroutine ends, so
    // it is rethrown here under guarded to be reported against the owner.
    if (h.promise().error) {
        auto e = h.promise().error;
        h.promise().error = nullptr;
        guarded(*owner, "routine", [&] { std::rethrow_exception(e); });
        return RoutineStep::Over;
    }
    return h.done() ? RoutineStep::Over : RoutineStep::Resumed;
}

void World::stageRoutines() {
    // Routines started during the pass are appended beyond n and get their first look next frame.
    const size_t n = routines_.size();
    for (size_t i = 0; i < n; ++i) {
        if (!routines_[i].handle) continue;
        // A copy, because resuming may start routines and move the elements of routines_. Results
        // are written back through the index.
        RunningRoutine copy = routines_[i];
        RoutineStep r = resumeRoutine(copy);
        if (r == RoutineStep::Over) {
            routines_[i].handle.destroy();
            routines_[i].handle = {};
        } else if (r == RoutineStep::Resumed) {
            // The new wait counts from now, not from the moment the last one fell due.
            routines_[i].due = dueOf(routines_[i].handle.promise().wait, time_);
            routines_[i].frameStarted = time_.frameCount;
        }
    }
    // Sweep: finished ones, and stopped ones (owner cleared) that were not resumed.
    for (auto& r : routines_) {
        if (r.handle && !r.owner) {
            r.handle.destroy();
            r.handle = {};
        }
    }
    // Entries are removed only after the pass, so the indexes above stay valid.
    std::erase_if(routines_, [](const RunningRoutine& r) { return !r.handle; });
}

// --- Frame --------------------------------------------------------------------------------

void World::callList(std::vector<Component*>& list, void (Component::*fn)(), const char* what) {
    const size_t n = list.size();  // components added during the walk wait for the next frame
    for (size_t i = 0; i < n; ++i) {
        prefetchAhead(list, i);  // the walk is a chain of misses: component, then its object
        Component* c = list[i];
        // A component whose start has not run is skipped too, so it gets no update, physics or GUI
        // call before it.
        if (!c || c->destroyRequested_ || !c->enabled() || !c->started_) continue;
        GameObject& o = c->gameObject();
        if (!o.activeInHierarchy_ || o.destroyRequested_) continue;
        // Caught per component, so one that fails does not keep the rest of the list from being
        // called.
        try {
            (c->*fn)();
        } catch (const std::exception& e) {
            log_.error(std::string(what) + " failed in " + c->describe() + ": " + e.what());
        } catch (...) {
            log_.error(std::string(what) + " failed in " + c->describe() + ": unknown error");
        }
    }
}

void World::stageInput() {
    for (auto* s : systems_) s->frameBegin(*this);
}

void World::stagePhysics() {
    physicsAccumulator_ += frameDeltaTime_;
    int steps = 0;
    // The step is a float: compare with a little slack so 1/60 s frames at a 1/60 s step
    // run exactly one step each.
    while (physicsAccumulator_ + 1e-7 >= time_.fixedDeltaTime && steps < 400) {
        // Started before the first step, as fixedUpdate is skipped for components that have not
        // started. A frame without a step leaves this to stageUpdate.
        if (steps == 0) runPendingStarts();
        // Read once per step: fixedUpdate may change fixedDeltaTime, and the step under way must
        // keep one length throughout.
        const float step = time_.fixedDeltaTime;
        physicsAccumulator_ -= step;
        ++steps;
        time_.inFixedStep = true;
        const double frameDt = time_.deltaTime;
        // Code in the step reads deltaTime as the step length; the frame's own value is put back
        // afterwards.
        time_.deltaTime = step;
        callList(fixedList_, &Component::fixedUpdate, "fixedUpdate");
        for (auto* s : systems_) s->physicsStep(*this, step);
        // A second loop, so that all systems have simulated the step before any of them follows it
        // up.
        for (auto* s : systems_) s->afterPhysicsStep(*this);
        time_.fixedTime += step;
        time_.deltaTime = frameDt;
        time_.inFixedStep = false;
    }
    // At the cap the time still owed is dropped, not carried into the next frame.
    if (steps == 400) physicsAccumulator_ = 0;  // a hitch never snowballs
}

void World::runPendingStarts() {
    // First-frame calls for every component that is enabled and has not started.
    const size_t n = startList_.size();
    for (size_t i = 0; i < n; ++i) {
        Component* c = startList_[i];
        // One that is not ready yet, being disabled, inactive or not awake, keeps its place and is
        // tried again at the next call.
        if (!c || c->started_ || c->destroyRequested_ || !c->enabled() || !c->awoken_) continue;
        if (!c->gameObject().activeInHierarchy_ || c->gameObject().destroyRequested_) continue;
        // Set before the call, so a start that throws is not repeated.
        c->started_ = true;
        startList_[i] = nullptr;
        listsDirty_ = true;
        if (c->classInfo().calls & CallMask::Start) guarded(*c, "start", [&] { c->start(); });
    }
}

void World::stageUpdate() {
    // Comes first, so that a component made ready since the last pass gets both start and update
    // in this frame.
    runPendingStarts();
    callList(updateList_, &Component::update, "update");
}

void World::stageSystems() {
    for (auto* sys : systems_) sys->afterUpdate(*this);
}

void World::stageLateUpdate() {
    callList(lateList_, &Component::lateUpdate, "lateUpdate");
}

void World::runGuiPass() {
    inGui_ = true;
    callList(guiList_, &Component::onGUI, "onGUI");
    inGui_ = false;
}

void World::stageRenderAndGui() {
    for (auto* s : systems_) s->render(*this);
    bool driven = false;
    for (auto* s : systems_)
        if (s->drivesGui()) {
            s->gui(*this);
            driven = true;
        }
    // The world runs the pass itself only when no system has taken it over.
    if (!driven) runGuiPass();
}

void World::stageEndOfFrame() {
    // Runs before applyDestroys, so a delayed destroy that falls due now takes effect in this same
    // frame.
    while (!delayedDestroys_.empty() && delayedDestroys_.begin()->first <= time_.time) {
        const Ref<GameObject> due = std::move(delayedDestroys_.begin()->second);
        delayedDestroys_.erase(delayedDestroys_.begin());
        if (auto* o = due.get()) destroy(*o);
    }
    // Handles of objects destroyed early stay until their time comes, so the list is swept when it
    // has grown enough. If 100 live entries remain, the next sweep waits for 200, which keeps the
    // cost per entry small.
    if (delayedDestroys_.size() >= delayedSweepAt_) {
        std::erase_if(delayedDestroys_, [](const auto& entry) { return !entry.second; });
        delayedSweepAt_ = std::max<size_t>(64, 2 * delayedDestroys_.size());
    }
    applyDestroys();
    advanceAsyncLoads();
    // Follows the destroys, so those asked for in the old scene are applied before the switch.
    if (pending_) switchScene();
    for (auto* s : systems_) s->frameEnd(*this);
}

void World::frame(double realSeconds) {
    // Time for this frame.
    ++time_.frameCount;
    time_.unscaledDeltaTime = realSeconds;
    time_.unscaledTime += realSeconds;
    // A 0.5 s hitch at time scale 0.5 is cut to 1/3 s and gives about 0.167 game seconds, while
    // unscaledTime moves on by the full 0.5. At scale 0 the stages still run, with a deltaTime of
    // 0.
    const double gameDt = std::min<double>(realSeconds, time_.maximumDeltaTime) * time_.timeScale;
    time_.deltaTime = gameDt;
    time_.time += gameDt;

    frameDeltaTime_ = gameDt;

    // The stages in order, each with the part of the stage clock it counts in.
    using Stage = void (World::*)();
    // The order of the rows is the order of the frame. Two stages may share a part, and their
    // times are then added together.
    static constexpr std::pair<Stage, StageClock::Part> kStages[] = {
        // 1. Input (counted with physics).
        {&World::stageInput, StageClock::Physics},
        // 2. Physics steps: per-step calls, the simulation, then contact and trigger calls.
        {&World::stagePhysics, StageClock::Physics},
        // 3. First-frame calls, per-frame calls, then engine services that follow them.
        {&World::stageUpdate, StageClock::Update},
        {&World::stageSystems, StageClock::Systems},
        // 4. Scheduled operations that are due, then timed routines that are due.
        {&World::stageScheduled, StageClock::Scheduled},
        {&World::stageRoutines, StageClock::Scheduled},
        // 5. After-frame calls.
        {&World::stageLateUpdate, StageClock::LateUpdate},
        // 6. Render, then the immediate-mode GUI pass.
        {&World::stageRenderAndGui, StageClock::RenderAndGui},
        // 7. Destroys requested this frame take effect; a requested scene switch happens.
        {&World::stageEndOfFrame, StageClock::EndOfFrame},
    };

    if (!stageClock_.enabled) {
        for (const auto& [run, part] : kStages) (this->*run)();
        return;
    }
    using Clock = std::chrono::steady_clock;
    Clock::time_point t0 = Clock::now();
    for (const auto& [run, part] : kStages) {
        (this->*run)();
        const auto t = Clock::now();
        stageClock_.seconds[part] += std::chrono::duration<double>(t - t0).count();
        // One reading ends a stage and starts the next, so no time falls between the parts.
        t0 = t;
    }
    // Asked again, as a stage may have switched the clock off during the frame.
    if (stageClock_.enabled) ++stageClock_.frames;
}

}  // namespace platform

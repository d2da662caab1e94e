// Scene switching: the build list, loading a scene at the end of a frame or in the background
// over several frames, and the switch itself (the old scene's objects go, persistent ones stay,
// the new scene's come in, the systems hear of it). Main thread; a background load lives from
// the request to its switch or its failure.
#include "platform/core/World.h"

#include <chrono>

namespace platform {

namespace {
// Reads the steady clock, so a change of the system's time of day cannot distort a load time.
double msSince(std::chrono::steady_clock::time_point t0) {
    return std::chrono::duration<double, std::milli>(std::chrono::steady_clock::now() - t0).count();
}
}  // namespace

std::vector<std::string> World::buildList() const {
    // With no source set the list is empty, so sceneIndex() answers -1 for every name and the load
    // calls refuse before they reach beginJob().
    return sceneSource_ ? sceneSource_->buildList() : std::vector<std::string>{};
}

// Asks the source for the list afresh on each call. If a name is listed twice, the lower index is
// returned.
int World::sceneIndex(std::string_view name) const {
    auto list = buildList();
    for (size_t i = 0; i < list.size(); ++i)
        if (list[i] == name) return static_cast<int>(i);
    return -1;
}

// Only records the request in pending_; switchScene() does the work. The first request wins, and a
// background load that has already moved into pending_ counts as one.
bool World::loadScene(std::string_view name) {
    if (sceneIndex(name) < 0) {
        log_.error("cannot load scene '" + std::string(name) + "': it is not in the scene list");
        return false;
    }
    if (pending_) {
        log_.info("scene switch to '" + pending_->scene + "' already requested; '" +
                  std::string(name) + "' ignored");
        return false;
    }
    pending_ = std::make_unique<Pending>();
    // job and async stay null here, which is how switchScene() knows it must begin the job itself.
    pending_->scene = std::string(name);
    return true;
}

bool World::loadScene(int buildIndex) {
    auto list = buildList();
    if (buildIndex < 0 || buildIndex >= static_cast<int>(list.size())) {
        log_.error("cannot load scene with build index " + std::to_string(buildIndex) +
                   ": the scene list has " + std::to_string(list.size()) + " scenes");
        return false;
    }
    return loadScene(list[static_cast<size_t>(buildIndex)]);
}

std::shared_ptr<AsyncLoad> World::loadSceneAsync(std::string_view name) {
    auto op = std::make_shared<AsyncLoad>();
    // The early returns below thus hand back a handle that already reads as failed, never a null
    // pointer.
    op->failed_ = true;  // until the load is under way
    if (sceneIndex(name) < 0) {
        log_.error("cannot load scene '" + std::string(name) + "': it is not in the scene list");
        return op;
    }
    auto job = beginJob(std::string(name));
    if (!job) return op;
    op->failed_ = false;
    // asyncLoads_ and pendingAsyncNames_ are matched by index, so an entry added to or erased from
    // one needs the same in the other.
    asyncLoads_.emplace_back(op, std::move(job));
    asyncSceneName_ = std::string(name);
    // Remember the name on the job's side too.
    op->progress_ = 0;
    pendingAsyncNames_.push_back(std::string(name));
    return op;
}

std::shared_ptr<AsyncLoad> World::loadSceneAsync(int buildIndex) {
    auto list = buildList();
    if (buildIndex < 0 || buildIndex >= static_cast<int>(list.size())) {
        log_.error("cannot load scene with build index " + std::to_string(buildIndex) +
                   ": the scene list has " + std::to_string(list.size()) + " scenes");
        auto op = std::make_shared<AsyncLoad>();
        op->failed_ = true;
        return op;
    }
    return loadSceneAsync(list[static_cast<size_t>(buildIndex)]);
}

std::unique_ptr<SceneLoadJob> World::beginJob(const std::string& name) {
    if (!sceneSource_) {
        log_.error("cannot load scene '" + name + "': no scene source");
        return nullptr;
    }
    auto job = sceneSource_->begin(name);
    if (!job) log_.error("cannot load scene '" + name + "'");
    return job;
}

// Gives each background job one advance() per call. A job at 0.5 shows as 0.45, and a finished one
// holds at 0.9 until switchScene() sets 1.0. A finished job that may not switch yet stays listed
// and is advanced again next time, so advance() must bear calls after it has returned 1.
void World::advanceAsyncLoads() {
    for (size_t i = 0; i < asyncLoads_.size(); ++i) {
        auto& [op, job] = asyncLoads_[i];
        if (!job) continue;
        const auto t0 = std::chrono::steady_clock::now();
        float p = job->advance();
        job->workMs += msSince(t0);
        if (job->failed()) {
            log_.error("cannot load scene '" + pendingAsyncNames_[i] + "': " + job->error());
            op->failed_ = true;
            job.reset();
            continue;
        }
        // The last tenth is the switch itself.
        op->progress_ = std::max(op->progress_, std::min(p, 1.0f) * 0.9f);
        // One switch can be pending at a time: if two jobs finish in the same pass, the one
        // requested earlier takes it.
        if (p >= 1.0f && op->allowSceneActivation && !pending_) {
            pending_ = std::make_unique<Pending>();
            pending_->scene = pendingAsyncNames_[i];
            pending_->async = op;
            pending_->job = std::move(job);
        }
    }
    // Entries whose job failed or moved to pending_ now hold a null job. Going backwards keeps the
    // indexes still to be visited valid while erasing.
    for (size_t i = asyncLoads_.size(); i-- > 0;)
        if (!asyncLoads_[i].second) {
            asyncLoads_.erase(asyncLoads_.begin() + static_cast<long>(i));
            pendingAsyncNames_.erase(pendingAsyncNames_.begin() + static_cast<long>(i));
        }
}

// Requests destruction of roots only, because applyDestroys() gathers their children. Whatever
// hangs under a persistent root therefore stays. Applying the removals at once means the old
// objects are gone before the new scene is activated.
void World::unloadScene() {
    for (auto& [serial, o] : objects_)
        if (o && !o->persistent_ && !o->parent_ && !o->destroyRequested_) destroy(*o);
    // Schedules and routines of the old scene's components lapse with them.
    applyDestroys();
    physicsAccumulator_ = 0;
}

// Runs the job to its end in one blocking go. A job that became ready in the background gets one
// more advance() here.
bool World::finishJob(const std::string& name, SceneLoadJob& job) {
    const auto t0 = std::chrono::steady_clock::now();
    for (int guard = 0; guard < 1000000 && !job.failed() && job.advance() < 1.0f; ++guard) {
    }
    job.workMs += msSince(t0);
    if (job.failed()) {
        log_.error("cannot load scene '" + name + "': " + job.error());
        return false;
    }
    return true;
}

void World::switchScene() {
    // Taken out of pending_ first, so a loadScene() made by an onDestroy or a waking component
    // during the switch is kept as a new request.
    auto p = std::move(pending_);
    pending_.reset();
    std::unique_ptr<SceneLoadJob> job = std::move(p->job);
    if (!job) job = beginJob(p->scene);
    // The job is finished before anything is unloaded; a failure up to here leaves the current
    // scene untouched.
    if (!job || !finishJob(p->scene, *job)) {  // the game goes on in the current scene
        if (p->async) p->async->failed_ = true;
        return;
    }
    // Other loads in flight belong to the scene that is going away.
    asyncLoads_.clear();
    pendingAsyncNames_.clear();
    const auto t0 = std::chrono::steady_clock::now();
    unloadScene();
    beginBatch();
    bool ok = job->activate(*this);
    // Set before endBatch(), so components woken there already read the new scene's name, while
    // onDestroy calls in unloadScene() still saw the old one.
    activeScene_ = p->scene;
    endBatch();
    ++sceneLoads_;
    if (loadTimes_.size() == kLoadTimesKept) loadTimes_.erase(loadTimes_.begin());
    // Adds the unloading, activation and waking since t0 to the job's own time: 50 ms of loading
    // steps and 10 ms here are kept as 60.
    loadTimes_.push_back({p->scene, job->workMs + msSince(t0)});
    sceneOnce_.clear();
    if (!ok) log_.error("scene '" + p->scene + "' failed to activate: " + job->error());
    log_.info("scene loaded: " + p->scene);
    if (p->async) {
        p->async->progress_ = 1.0f;
        p->async->done_ = true;
    }
    // Comes last, when the new objects have been woken and the load's handle reads done.
    for (auto* s : systems_) s->sceneChanged(*this);
}

bool World::firstInScene(std::string_view key) {
    for (const auto& k : sceneOnce_)
        if (k == key) return false;
    // Stores its own copy of the key, so the caller's text need not outlive the call.
    sceneOnce_.emplace_back(key);
    return true;
}

bool World::loadSceneNow(std::string_view name) {
    if (sceneIndex(name) < 0) {
        log_.error("cannot load scene '" + std::string(name) + "': it is not in the scene list");
        return false;
    }
    // Unlike loadScene(), this drops a switch already requested and puts its own in place.
    pending_.reset();
    pending_ = std::make_unique<Pending>();
    pending_->scene = std::string(name);
    // switchScene() returns nothing, so success is read from the counter, which it raises only
    // once the job has finished and the old scene is unloaded.
    std::uint64_t before = sceneLoads_;
    switchScene();
    return sceneLoads_ != before;
}

}  // namespace platform

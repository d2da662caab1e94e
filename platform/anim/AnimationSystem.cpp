/*
 * Keeps a list of enabled clip players and walks it once a frame, after the updates. Players enter
 * and leave through onEnable() and onDisable(). For each one the walk decides whether its pose may
 * be skipped this frame, then calls tick(), which ends in samplePose(), where that decision takes
 * effect. A removal only empties a slot and the sweep comes last, so indices hold while ticks
 * enable or disable players.
 */
#include "platform/anim/AnimationSystem.h"

#include <algorithm>

namespace platform {

namespace {
// How many figures ahead the walk asks for a figure's player.
constexpr size_t kAhead = 2;
}  // namespace

// --- AnimPlayerComponent ------------------------------------------------------------------

void AnimPlayerComponent::onEnable() {
    if (auto* s = world().service<AnimationSystem>()) s->add(*this);
}

void AnimPlayerComponent::onDisable() {
    if (auto* s = world().service<AnimationSystem>()) s->remove(*this);
}

void AnimPlayerComponent::sample() {
    std::vector<std::string> missing;
    player_.apply(gameObject(), &missing);
    for (auto& m : missing) {
        // The "part:" prefix keeps these entries apart from the "clip:" ones in the same list, so
        // a part and a clip of one name are each logged once.
        if (std::find(reported_.begin(), reported_.end(), "part:" + m) != reported_.end()) continue;
        reported_.push_back("part:" + m);
        world().log().info(describe() + ": animated " + m + " not found; that track is skipped");
    }
}

void AnimPlayerComponent::samplePose() {
    if (poseDeferred_ && !player_.endReached()) return;
    sample();
}

ClipPtr AnimPlayerComponent::resolveClip(std::string_view name) {
    const ClipLibrary* lib = world().service<ClipLibrary>();
    return lib ? lib->find(name) : nullptr;
}

AnimationState* AnimPlayerComponent::stateFor(std::string_view name, bool report) {
    if (auto* s = player_.find(name)) return s;
    if (name.empty()) return nullptr;
    ClipPtr clip = resolveClip(name);
    if (!clip) {
        std::string key = "clip:" + std::string(name);
        // A call with `report` off leaves no entry, so a later reporting call for the same name
        // still logs its error.
        if (report && std::find(reported_.begin(), reported_.end(), key) == reported_.end()) {
            reported_.push_back(key);
            world().log().error(describe() + ": no animation clip named '" + std::string(name) +
                                "'");
        }
        return nullptr;
    }
    AnimationState& s = player_.add(std::move(clip), std::string(name));
    initState(s);
    return &s;
}

// --- AnimationSystem ------------------------------------------------------------------------

void AnimationSystem::attach(World& world) {
    detach();
    world_ = &world;
    world.setService<AnimationSystem>(this);
    world.addSystem(this, SystemOrder::Animation);
    // Players enabled before the system arrived.
    for (auto* p : world.findObjectsOfType<AnimPlayerComponent>())
        if (p->enabled()) add(*p);
}

void AnimationSystem::detach() {
    if (!world_) return;
    // The service is cleared only if it is still this system; another one that has taken its place
    // stays registered.
    if (world_->service<AnimationSystem>() == this) world_->setService<AnimationSystem>(nullptr);
    world_->removeSystem(this);
    world_ = nullptr;
    players_.clear();
}

void AnimationSystem::add(AnimPlayerComponent& p) {
    // A player listed twice would advance twice a frame, so a second add() changes nothing, not
    // even its phase.
    for (auto& r : players_)
        if (r.get() == &p) return;
    players_.emplace_back(&p);
    p.lodPhase_ = nextPhase_++;
}

void AnimationSystem::remove(AnimPlayerComponent& p) {
    for (auto& r : players_)
        if (r.get() == &p) r.reset();  // swept after the walk
}

size_t AnimationSystem::playerCount() const {
    return static_cast<size_t>(
        std::count_if(players_.begin(), players_.end(), [](auto& r) { return bool(r); }));
}

int AnimationSystem::poseInterval(float distance) const {
    // Written as negations so that a NaN distance or a zero fullRateDistance also gives 1. With
    // the defaults, 59 gives 1, 75 gives 2 and 300 gives 4; the cap is applied before the cast,
    // which keeps huge distances in int range.
    if (!(fullRateDistance > 0) || !(distance > fullRateDistance)) return 1;
    return static_cast<int>(
        std::min(distance / fullRateDistance, static_cast<float>(std::max(1, maxInterval))));
}

void AnimationSystem::afterUpdate(World& world) {
    Viewpoint view;
    const bool lod = viewpoint_ && maxInterval > 1 && viewpoint_(view);
    // A zoom of 1 or less leaves distances alone. At zoom 4 a figure 120 away counts as 30 away,
    // which is still full rate by default.
    const float zoom = view.zoom > 1 ? view.zoom : 1.0f;
    const std::uint64_t frame = world.time().frameCount;
    // Players enabled during the walk (by a tick's side effect) wait for the next frame.
    const size_t n = players_.size();
    const auto posing = [&](const AnimPlayerComponent& p) {
        return p.poseEvery_ <= 1 || (frame + p.lodPhase_) % p.poseEvery_ == 0;
    };
    for (size_t i = 0; i < n; ++i) {
        // Each figure is a chain of scattered objects (player, states, part records, its
        // object's transform): ask for the first links of one two figures ahead, so that their
        // misses overlap with the work on the figures before. Whether it poses this frame is
        // guessed from its last one.
        if (i + kAhead < n)
            if (const AnimPlayerComponent* q = players_[i + kAhead].get()) {
                prefetchLines(q, sizeof(AnimPlayerComponent));
                q->player().prefetchState(posing(*q));
                prefetchLines(&q->gameObject().transform(), sizeof(Transform));
            }

        AnimPlayerComponent* p = players_[i].get();
        // An earlier tick in this walk may have emptied this slot or asked for this object's
        // destruction, so both are checked here, just before use.
        if (!p || !p->isActiveAndEnabled() || p->gameObject().destroyRequested()) continue;
        p->poseDeferred_ = false;
        p->poseEvery_ = 1;
        if (lod) {
            const int every =
                poseInterval(glm::distance(p->transform().position(), view.position) / zoom);
            // The phase shifts which frame poses: with an interval of 4, phase 0 poses on frames
            // 0, 4, 8 and phase 1 on frames 3, 7, 11.
            p->poseDeferred_ =
                every > 1 && (frame + p->lodPhase_) % static_cast<std::uint64_t>(every) != 0;
            p->poseEvery_ = static_cast<std::uint32_t>(every);
        }
        world.guarded(*p, "animation", [&] { p->tick(world.time()); });
        // Cleared again so that a samplePose() outside the walk is not held back by an old
        // decision.
        p->poseDeferred_ = false;
    }
    std::erase_if(players_, [](const Ref<AnimPlayerComponent>& r) { return !r; });
}

}  // namespace platform

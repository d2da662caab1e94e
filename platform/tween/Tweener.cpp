/*
 * Moves values over time. make() hides the value's type behind two closures, add() stores the
 * record, and advance() steps the list once per frame. Stopping a tween only sets its dead flag;
 * the sweep at the end of advance() is what takes it off the list, so callbacks may add or kill
 * tweens during a pass. Handles hold weak pointers, so they find nothing once a swept record is
 * freed. begin() has to run before apply(), because it fills in the start value that apply() mixes
 * from.
 */
#include "platform/tween/Tweener.h"

#include <cmath>

namespace platform {

namespace detail {
struct Tween {
    Ref<Object> target;
    bool owned = false;  // had a target when made: it must stay alive
    // begin() reads the start value; apply(k) sets start + (end - start) * k.
    std::function<void()> begin;
    std::function<void(float)> apply;
    std::function<void()> onComplete, onUpdate;
    float duration = 0;
    float delay = 0;
    float elapsed = 0;
    float timeScale = 1;
    Ease ease = kDefaultEase;
    TimeMode mode = TimeMode::Game;
    int loops = 1;
    LoopType loopType = LoopType::Restart;
    bool started = false;
    bool dead = false;

    // A target that still resolves counts as gone once its destroy is requested, and a component
    // also goes with its game object. Free tweens have nothing to check.
    bool alive() const {
        if (!owned) return true;
        Object* o = target.get();
        if (!o) return false;
        if (auto* g = dynamic_cast<GameObject*>(o)) return !g->destroyRequested();
        if (auto* c = dynamic_cast<Component*>(o))
            return !c->destroyRequested_ && !c->gameObject().destroyRequested();
        return true;
    }
    // Eased progress at the end of the last cycle.
    float endFraction() const {
        // An even Yoyo count finishes back at the start: 2 loops run 0 to 1 to 0, while 3 finish
        // at 1. An endless tween has no last cycle, so kill(true) takes it to the target value.
        if (loopType == LoopType::Yoyo && loops > 0 && loops % 2 == 0) return 0;
        return 1;
    }
};
}  // namespace detail

using detail::Tween;

// --- TweenHandle -----------------------------------------------------------------------------

bool TweenHandle::active() const {
    auto t = t_.lock();
    return t && !t->dead && t->alive();
}

TweenHandle& TweenHandle::onComplete(std::function<void()> fn) {
    if (auto t = t_.lock()) t->onComplete = std::move(fn);
    return *this;
}

TweenHandle& TweenHandle::onUpdate(std::function<void()> fn) {
    if (auto t = t_.lock()) t->onUpdate = std::move(fn);
    return *this;
}

TweenHandle& TweenHandle::setDelay(float seconds) {
    // advance() tests the delay before anything else, so one set after the start would freeze the
    // tween midway; it is ignored then. Negative delays count as none.
    if (auto t = t_.lock(); t && !t->started) t->delay = std::max(0.0f, seconds);
    return *this;
}

TweenHandle& TweenHandle::setEase(Ease e) {
    if (auto t = t_.lock()) t->ease = e;
    return *this;
}

TweenHandle& TweenHandle::setLoops(int count, LoopType type) {
    if (auto t = t_.lock()) {
        // 0 becomes one cycle and any negative count becomes -1, which advance() reads as endless
        // because it is not above 0.
        t->loops = count < 0 ? -1 : std::max(1, count);
        t->loopType = type;
    }
    return *this;
}

TweenHandle& TweenHandle::setTimeScale(float scale) {
    // The scale also applies to the delay: at 2, a delay of 1 second passes in half a second, and
    // 0 holds both delay and motion.
    if (auto t = t_.lock()) t->timeScale = scale;
    return *this;
}

float TweenHandle::timeScale() const {
    auto t = t_.lock();
    return t ? t->timeScale : 0.f;
}

float TweenHandle::elapsed() const {
    auto t = t_.lock();
    return t ? t->elapsed : 0.f;
}

void TweenHandle::kill(bool complete) {
    auto t = t_.lock();
    if (!t || t->dead) return;
    // Marked before the callback runs, so a kill() from inside onComplete returns at once instead
    // of running it again.
    t->dead = true;
    if (complete && t->alive()) {
        // A tween killed during its delay has not read its start value yet, and an even Yoyo count
        // ends on exactly that value.
        if (!t->started) t->begin();
        t->apply(t->endFraction());  // exact: every curve meets 0 and 1
        if (t->onComplete) t->onComplete();
    }
}

// --- Tweener -----------------------------------------------------------------------------------

void Tweener::attach(World& world) {
    // Leaves any earlier world first, so that attaching again does not leave this system
    // registered there.
    detach();
    world_ = &world;
    world.setService<Tweener>(this);
    world.addSystem(this, SystemOrder::Tween);
}

void Tweener::detach() {
    if (!world_) return;
    // Another Tweener may have taken the service slot since; only our own entry is cleared.
    if (world_->service<Tweener>() == this) world_->setService<Tweener>(nullptr);
    world_->removeSystem(this);
    world_ = nullptr;
}

namespace {
template <class V>
V lerpValue(const V& a, const V& b, float k) {
    return a + (b - a) * k;
}
template <>
Color lerpValue(const Color& a, const Color& b, float k) {
    return {a.r + (b.r - a.r) * k, a.g + (b.g - a.g) * k, a.b + (b.b - a.b) * k,
            a.a + (b.a - a.a) * k};
}

template <class V>
std::shared_ptr<Tween> make(Ref<Object> target, std::function<V()> get, std::function<void(V)> set,
                            V to, float seconds, Ease e, TimeMode mode) {
    auto t = std::make_shared<Tween>();
    // Read before the move below takes the reference's contents. A target that had already lapsed
    // still counts as owned, so advance() drops the tween at its first step instead of running it
    // as a free one.
    t->owned = bool(target) || target.lapsed();
    t->target = std::move(target);
    // Shared by both closures: begin() writes it and apply() reads it. Without a getter it keeps
    // V's default value.
    auto from = std::make_shared<V>();
    t->begin = [from, get = std::move(get)] {
        if (get) *from = get();
    };
    t->apply = [from, set = std::move(set), to](float k) {
        if (!set) return;
        // The exact end value on the last step, whatever rounding the mix would give.
        set(k == 1.0f ? to : lerpValue(*from, to, k));
    };
    t->duration = std::max(0.0f, seconds);
    t->ease = e;
    t->mode = mode;
    return t;
}
}  // namespace

TweenHandle Tweener::add(std::shared_ptr<Tween> t) {
    tweens_.push_back(t);
    return TweenHandle(t);
}

TweenHandle Tweener::to(Ref<Object> target, std::function<float()> get,
                        std::function<void(float)> set, float to, float seconds, Ease e,
                        TimeMode mode) {
    return add(
        make<float>(std::move(target), std::move(get), std::move(set), to, seconds, e, mode));
}
TweenHandle Tweener::to(Ref<Object> target, std::function<glm::vec2()> get,
                        std::function<void(glm::vec2)> set, glm::vec2 to, float seconds, Ease e,
                        TimeMode mode) {
    return add(
        make<glm::vec2>(std::move(target), std::move(get), std::move(set), to, seconds, e, mode));
}
TweenHandle Tweener::to(Ref<Object> target, std::function<glm::vec3()> get,
                        std::function<void(glm::vec3)> set, glm::vec3 to, float seconds, Ease e,
                        TimeMode mode) {
    return add(
        make<glm::vec3>(std::move(target), std::move(get), std::move(set), to, seconds, e, mode));
}
TweenHandle Tweener::to(Ref<Object> target, std::function<Color()> get,
                        std::function<void(Color)> set, Color to, float seconds, Ease e,
                        TimeMode mode) {
    return add(
        make<Color>(std::move(target), std::move(get), std::move(set), to, seconds, e, mode));
}

int Tweener::kill(const Object& target, bool complete) {
    int n = 0;
    // Copy: a completion callback may start or kill tweens.
    auto list = tweens_;
    // The dead flag is tested entry by entry because an earlier completion callback may have
    // killed this one already; it is then not counted.
    for (auto& t : list)
        if (!t->dead && t->target.get() == &target) {
            TweenHandle(t).kill(complete);
            ++n;
        }
    return n;
}

// Sets no end values and runs no onComplete. The list keeps its length until the next sweep, so a
// callback inside advance() may call this.
void Tweener::killAll() {
    for (auto& t : tweens_) t->dead = true;
}

bool Tweener::isTweening(const Object& target) const {
    for (auto& t : tweens_)
        if (!t->dead && t->target.get() == &target) return true;
    return false;
}

size_t Tweener::count() const {
    size_t n = 0;
    // Leaves out tweens whose target has gone but which no step has dropped yet.
    for (auto& t : tweens_)
        if (!t->dead && t->alive()) ++n;
    return n;
}

void Tweener::afterUpdate(World& world) {
    advance(static_cast<float>(world.time().deltaTime),
            static_cast<float>(world.time().unscaledDeltaTime), &world.log());
}

void Tweener::advance(float gameSeconds, float realSeconds, Log* log) {
    const size_t n = tweens_.size();  // tweens made by callbacks below wait for the next step
    // Goes by index because a callback that adds a tween can make the vector reallocate, which
    // would break iterators.
    for (size_t i = 0; i < n; ++i) {
        std::shared_ptr<Tween> t = tweens_[i];  // keeps it alive through its own callbacks
        if (t->dead) continue;
        if (!t->alive()) {
            t->dead = true;
            continue;
        }
        float dt = (t->mode == TimeMode::Game ? gameSeconds : realSeconds) * t->timeScale;
        try {
            if (t->delay > 0) {
                t->delay -= dt;
                if (t->delay > 0) continue;
                // Time left over from the delay goes into the motion: with 0.1 s of delay left and
                // a step of 0.25 s, the tween moves 0.15 s now.
                dt = -t->delay;
                t->delay = 0;
            }
            if (!t->started) {
                t->started = true;
                t->begin();
            }
            t->elapsed += dt;
            const bool finite = t->loops > 0;
            const float total = t->duration * static_cast<float>(finite ? t->loops : 1);
            if (finite && t->elapsed >= total) {
                t->apply(t->endFraction());  // exact: every curve meets 0 and 1
                // Set before the callbacks so that a kill(true) from one of them cannot complete
                // the tween twice. alive() is asked again before each, since the setter or
                // onUpdate may have destroyed the target.
                t->dead = true;
                if (t->onUpdate && t->alive()) t->onUpdate();
                if (t->onComplete && t->alive()) t->onComplete();
                continue;
            }
            // An endless tween without a duration stays at progress 1, and the tests avoid a
            // division by zero.
            float cycle = t->duration > 0 ? std::floor(t->elapsed / t->duration) : 0;
            // With a duration of 0.5, an elapsed time of 0.7 is cycle 1 at 0.4. Yoyo turns that
            // into 0.6 before easing, so the way back retraces the same curve.
            float frac = t->duration > 0 ? (t->elapsed - cycle * t->duration) / t->duration : 1;
            if (t->loopType == LoopType::Yoyo && static_cast<long>(cycle) % 2 == 1) frac = 1 - frac;
            t->apply(ease(t->ease, frac));
            if (t->onUpdate && t->alive()) t->onUpdate();
        } catch (const std::exception& e) {
            t->dead = true;
            if (log) log->error(std::string("tween failed: ") + e.what());
        } catch (...) {
            t->dead = true;
            if (log) log->error("tween failed: unknown error");
        }
    }
    std::erase_if(tweens_, [](const std::shared_ptr<Tween>& t) { return t->dead; });
}

}  // namespace platform

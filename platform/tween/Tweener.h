#pragma once
// Tweens: a value moved from where it stands to a target over time, through a getter
// and a setter, owned by a target object.
//
//   auto* tw = world.service<Tweener>();
//   tw->to(&image, [&image] { return image.alpha(); }, [&image](float a) { image.setAlpha(a); },
//          0.0f, 0.3f).onComplete([&image] { image.setBlocksTouches(false); });
//
// Contract:
//  - The start value is read when the tween starts moving (after its delay), so a tween
//    begins from wherever the value stands then.
//  - The target is checked before every call: once it is destroyed (or its destroy is
//    requested) the tween is dropped silently: no setter, no callbacks. Lambdas may
//    therefore capture the target by reference. An empty target means a free tween that
//    only its handle or killAll() stops.
//  - Tweens advance in stage 3 of the frame, after per-frame calls, in creation order;
//    a tween made during that pass (in a callback) starts next frame. Game-time tweens
//    follow the time scale (0 holds them); real-time tweens keep running.
//  - The last step sets exactly the target value, then onComplete runs once.
//  - A setter or callback that throws is logged and ends its tween; the frame goes on.
// Main thread only. Destroy the Tweener (or detach()) before its world.
#include <glm/glm.hpp>

#include <functional>
#include <memory>
#include <vector>

#include "platform/core/World.h"
#include "platform/tween/Ease.h"

namespace platform {

enum class TimeMode { Game, Real };
enum class LoopType { Restart, Yoyo };

namespace detail {
struct Tween;
}

// A weak handle: every call on a finished or killed tween does nothing.
class TweenHandle {
  public:
    TweenHandle() = default;
    explicit TweenHandle(std::weak_ptr<detail::Tween> t) : t_(std::move(t)) {}

    bool active() const;  // waiting for its delay or moving
    TweenHandle& onComplete(std::function<void()> fn);
    TweenHandle& onUpdate(std::function<void()> fn);  // after each step's setter
    TweenHandle& setDelay(float seconds);
    TweenHandle& setEase(Ease e);
    // count: total cycles, -1 forever. Yoyo runs every other cycle backwards.
    TweenHandle& setLoops(int count, LoopType type = LoopType::Restart);
    TweenHandle& setTimeScale(float scale);  // multiplies the clock of this tween only
    float timeScale() const;
    float elapsed() const;  // seconds moved, delay excluded
    // Stop now. With complete, jump to the end value and run onComplete first (if the
    // target is still alive).
    void kill(bool complete = false);

  private:
    std::weak_ptr<detail::Tween> t_;
};

class Tweener : public System {
  public:
    Tweener() = default;
    explicit Tweener(World& world) { attach(world); }
    ~Tweener() override { detach(); }
    Tweener(const Tweener&) = delete;
    Tweener& operator=(const Tweener&) = delete;

    // Become the world's tween service and join its frame.
    void attach(World& world);
    void detach();

    TweenHandle to(Ref<Object> target, std::function<float()> get, std::function<void(float)> set,
                   float to, float seconds, Ease e = kDefaultEase, TimeMode mode = TimeMode::Game);
    TweenHandle to(Ref<Object> target, std::function<glm::vec2()> get,
                   std::function<void(glm::vec2)> set, glm::vec2 to, float seconds,
                   Ease e = kDefaultEase, TimeMode mode = TimeMode::Game);
    TweenHandle to(Ref<Object> target, std::function<glm::vec3()> get,
                   std::function<void(glm::vec3)> set, glm::vec3 to, float seconds,
                   Ease e = kDefaultEase, TimeMode mode = TimeMode::Game);
    TweenHandle to(Ref<Object> target, std::function<Color()> get, std::function<void(Color)> set,
                   Color to, float seconds, Ease e = kDefaultEase, TimeMode mode = TimeMode::Game);

    // Kill every tween of `target` (with complete: end values and callbacks first).
    // Returns how many.
    int kill(const Object& target, bool complete = false);
    void killAll();
    bool isTweening(const Object& target) const;
    size_t count() const;  // live tweens

    // One step of every tween; the frame calls it with the frame's game and real seconds.
    void advance(float gameSeconds, float realSeconds, Log* log = nullptr);
    void afterUpdate(World& world) override;

  private:
    TweenHandle add(std::shared_ptr<detail::Tween> t);

    World* world_ = nullptr;
    std::vector<std::shared_ptr<detail::Tween>> tweens_;
};

}  // namespace platform

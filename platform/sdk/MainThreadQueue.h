#pragma once
// Work handed to the main thread. SDK callbacks arrive on the SDK's worker thread; whatever
// they mean for game state is posted here and run by the main thread when the queue is
// drained, at one fixed point of the frame: SdkHost::frameBegin (stage 1, see SdkHost.h).
//
// post() and bind() may be called from any thread; drain() only from the main thread.
// A closure bound to a component runs only if that component is still alive when it is
// drained: the worker never reads the component, so a component destroyed while an SDK
// request is pending is simply not called.
#include <functional>
#include <memory>
#include <mutex>
#include <tuple>
#include <utility>
#include <vector>

#include "platform/core/Object.h"

namespace platform {

class Log;

class MainThreadQueue {
  public:
    explicit MainThreadQueue(Log* log = nullptr) : state_(std::make_shared<State>()) {
        state_->log = log;
    }

    // Any thread.
    void post(std::function<void()> fn) { state_->post(std::move(fn)); }

    // A callable for an SDK callback: called on any thread with the callback's arguments, it
    // posts fn(owner, arguments...) to this queue. The arguments are copied. The callable
    // keeps the queue's state alive, so it may outlive the queue (its posts are then lost).
    template <class T, class F>
    auto bind(Ref<T> owner, F fn) const {
        return [state = state_, owner = std::move(owner), fn = std::move(fn)](auto&&... args) {
            state->post([owner, fn, ... a = std::decay_t<decltype(args)>(args)]() {
                if (T* t = owner.get()) fn(*t, a...);
            });
        };
    }

    // Main thread: runs everything posted before the call, in posting order. A closure that
    // throws is logged and the rest still run. Posts made while draining wait for the next
    // drain. Answers how many ran.
    size_t drain();
    size_t pending() const;

  private:
    struct State {
        std::mutex mutex;
        std::vector<std::function<void()>> items;
        Log* log = nullptr;
        void post(std::function<void()> fn) {
            if (!fn) return;
            std::lock_guard lock(mutex);
            items.push_back(std::move(fn));
        }
    };
    std::shared_ptr<State> state_;
};

}  // namespace platform

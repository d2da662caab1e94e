#pragma once
// Timed routines as C++20 coroutines. A routine runs at once up to its first wait;
// the world resumes it when the wait is over (stage 4 of the frame). It belongs to
// the component that started it and stops with that component's object.
//
//   platform::Routine Blink() { co_await platform::WaitSeconds{0.5}; ...; co_await
//   platform::WaitFrame{}; }
#include <coroutine>
#include <exception>
#include <functional>
#include <utility>

namespace platform {

struct WaitFor {
    enum Kind { None, Frame, GameSeconds, RealSeconds, Until } kind = None;
    double seconds = 0;
    std::function<bool()> until;
};

class Routine {
  public:
    struct promise_type {
        WaitFor wait;
        std::exception_ptr error;
        Routine get_return_object() {
            return Routine(std::coroutine_handle<promise_type>::from_promise(*this));
        }
        std::suspend_never initial_suspend() noexcept { return {}; }
        std::suspend_always final_suspend() noexcept { return {}; }
        void return_void() {}
        void unhandled_exception() { error = std::current_exception(); }
    };
    using Handle = std::coroutine_handle<promise_type>;

    Routine() = default;
    explicit Routine(Handle h) : h_(h) {}
    Routine(Routine&& o) noexcept : h_(std::exchange(o.h_, {})) {}
    Routine& operator=(Routine&& o) noexcept {
        if (this != &o) {
            reset();
            h_ = std::exchange(o.h_, {});
        }
        return *this;
    }
    ~Routine() { reset(); }

    bool done() const { return !h_ || h_.done(); }
    Handle handle() const { return h_; }
    Handle release() { return std::exchange(h_, {}); }
    void reset() {
        if (h_) h_.destroy();
        h_ = {};
    }

  private:
    Handle h_;
};

namespace detail {
struct WaitAwaiter {
    WaitFor wait;
    bool await_ready() const noexcept { return false; }
    void await_suspend(Routine::Handle h) noexcept { h.promise().wait = std::move(wait); }
    void await_resume() const noexcept {}
};
}  // namespace detail

struct WaitFrame {
    detail::WaitAwaiter operator co_await() const { return {{WaitFor::Frame, 0, {}}}; }
};
struct WaitSeconds {  // game time: stops while the time scale is 0
    double seconds;
    detail::WaitAwaiter operator co_await() const { return {{WaitFor::GameSeconds, seconds, {}}}; }
};
struct WaitRealSeconds {  // real time
    double seconds;
    detail::WaitAwaiter operator co_await() const { return {{WaitFor::RealSeconds, seconds, {}}}; }
};
struct WaitUntil {  // checked once a frame
    std::function<bool()> condition;
    detail::WaitAwaiter operator co_await() const { return {{WaitFor::Until, 0, condition}}; }
};

}  // namespace platform

#pragma once
#include <coroutine>
#include <cstdint>
#include <exception>
#include <functional>
#include <utility>

namespace engine {

// What a suspended routine waits for. The scheduler turns durations into
// deadlines at the moment the routine suspends.
struct RoutineWait {
    enum class Kind { None, NextFrame, Seconds, RealSeconds, Until };
    Kind kind = Kind::None;
    double duration = 0;
    double deadline = 0;
    bool armed = false;
    std::function<bool()> condition;
    uint64_t armedFrame = 0;
};

// A timed sequence written top to bottom as a C++20 coroutine:
//
//     Routine Intro() {
//         co_await Wait(1.5f);                  // game time (stops while paused)
//         co_await WaitRealtime(0.5f);          // real time (runs while paused)
//         co_await WaitUntil([&] { return ready; });
//         co_await NextFrame();
//         co_await Outro();                     // runs another routine to its end
//     }
//
// Start it with Component::StartRoutine. A routine must not capture anything
// that dies before its component; `this` of the owning component is safe.
class Routine {
public:
    struct promise_type {
        RoutineWait wait;
        std::coroutine_handle<promise_type> child;
        Routine get_return_object() {
            return Routine(std::coroutine_handle<promise_type>::from_promise(*this));
        }
        std::suspend_always initial_suspend() noexcept { return {}; }
        std::suspend_always final_suspend() noexcept { return {}; }
        void return_void() {}
        void unhandled_exception();
    };
    using Handle = std::coroutine_handle<promise_type>;

    Routine() = default;
    explicit Routine(Handle h) : handle_(h) {}
    Routine(Routine&& o) noexcept : handle_(std::exchange(o.handle_, {})) {}
    Routine& operator=(Routine&& o) noexcept {
        if (this != &o) {
            if (handle_) handle_.destroy();
            handle_ = std::exchange(o.handle_, {});
        }
        return *this;
    }
    Routine(const Routine&) = delete;
    Routine& operator=(const Routine&) = delete;
    ~Routine() {
        if (handle_) handle_.destroy();
    }

    Handle Release() { return std::exchange(handle_, {}); }
    bool Valid() const { return static_cast<bool>(handle_); }

    // co_await on a routine runs it at once and resumes the caller when it ends.
    bool await_ready() const noexcept { return !handle_ || handle_.done(); }
    bool await_suspend(Handle caller);
    void await_resume() const noexcept {}

private:
    Handle handle_;
};

namespace detail {
struct WaitAwaiter {
    RoutineWait wait;
    bool await_ready() const noexcept { return false; }
    void await_suspend(Routine::Handle h) { h.promise().wait = std::move(wait); }
    void await_resume() const noexcept {}
};
}  // namespace detail

// Game-time seconds (scaled; a time scale of 0 holds the routine). 0 or less waits one frame.
inline detail::WaitAwaiter Wait(float seconds) {
    return {RoutineWait{RoutineWait::Kind::Seconds, seconds, 0, false, {}, 0}};
}
// Real seconds, unaffected by the time scale.
inline detail::WaitAwaiter WaitRealtime(float seconds) {
    return {RoutineWait{RoutineWait::Kind::RealSeconds, seconds, 0, false, {}, 0}};
}
// Checked once per frame, first on the frame after the wait starts.
inline detail::WaitAwaiter WaitUntil(std::function<bool()> condition) {
    return {RoutineWait{RoutineWait::Kind::Until, 0, 0, false, std::move(condition), 0}};
}
inline detail::WaitAwaiter NextFrame() {
    return {RoutineWait{RoutineWait::Kind::NextFrame, 0, 0, false, {}, 0}};
}

// Names a started routine; reads as not running once it ended or was stopped.
struct RoutineHandle {
    uint64_t id = 0;
    bool IsRunning() const;
    explicit operator bool() const { return IsRunning(); }
    bool operator==(const RoutineHandle&) const = default;
};

}  // namespace engine

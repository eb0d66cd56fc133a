#pragma once

#include <coroutine>
#include <cstdint>
#include <memory>
#include <vector>

namespace rk {

class Component;
class RoutineScheduler;

/// What a suspended routine waits for.
enum class RoutineWait : std::uint8_t { None, Seconds, NextFrame, EndOfFrame };

/// The scheduler's record of one running routine.
struct RoutineState {
    std::coroutine_handle<> handle;
    Component* owner = nullptr;
    RoutineScheduler* scheduler = nullptr;
    RoutineWait wait = RoutineWait::None;
    double until = 0; ///< game time a seconds wait ends at
    std::uint64_t frameStamp = 0; ///< frame in which it suspended
    std::uint64_t sequence = 0; ///< order of suspension, so a pass skips what suspended during it
    bool running = false;
    bool finished = false; ///< ran to its end, or was stopped
};

/// A routine of game logic owned by a component, written as a coroutine that suspends with
/// `co_await WaitSeconds(s)`, `co_await NextFrame()` or `co_await EndOfFrame()`:
///
///     TimedRoutine Blink() { for (;;) { Toggle(); co_await WaitSeconds(0.5f); } }
///     ...  StartRoutine(Blink());
///
/// Started with Component::StartRoutine, it runs at once up to its first wait. It stops when
/// its component is destroyed or its object deactivated (not when the component is merely
/// disabled), or when stopped by handle.
class TimedRoutine {
public:
    struct promise_type {
        std::shared_ptr<RoutineState> state = std::make_shared<RoutineState>();
        TimedRoutine get_return_object() { return TimedRoutine(std::coroutine_handle<promise_type>::from_promise(*this)); }
        std::suspend_always initial_suspend() noexcept { return {}; }
        std::suspend_always final_suspend() noexcept {
            state->finished = true;
            return {};
        }
        void return_void() {}
        void unhandled_exception();
    };

    TimedRoutine(TimedRoutine&& other) noexcept : handle_(other.handle_) { other.handle_ = {}; }
    TimedRoutine(const TimedRoutine&) = delete;
    TimedRoutine& operator=(const TimedRoutine&) = delete;
    ~TimedRoutine() {
        if (handle_) handle_.destroy();
    }

    /// Scheduler side: takes ownership of the coroutine.
    std::shared_ptr<RoutineState> Release();

private:
    explicit TimedRoutine(std::coroutine_handle<promise_type> h) : handle_(h) {}
    std::coroutine_handle<promise_type> handle_;
};

/// Identifies a started routine for StopRoutine; reads finished once it ended or was stopped.
class RoutineHandle {
public:
    RoutineHandle() = default;
    explicit RoutineHandle(std::weak_ptr<RoutineState> state) : state_(std::move(state)) {}
    /// True while the routine has not ended and has not been stopped.
    bool Running() const {
        auto s = state_.lock();
        return s && !s->finished;
    }
    std::shared_ptr<RoutineState> Lock() const { return state_.lock(); }

private:
    std::weak_ptr<RoutineState> state_;
};

namespace detail {
void Suspend(RoutineState& state, RoutineWait wait, double seconds);
template <class P>
RoutineState& StateOf(std::coroutine_handle<P> h) {
    return *h.promise().state;
}
} // namespace detail

/// Suspends the routine for `seconds` of game time; it resumes in the first later frame, after
/// the frame updates, at which that much game time has passed (never while time is stopped).
struct WaitSeconds {
    float seconds;
    /// Spelled out, so WaitSeconds(t) compiles on compilers without parenthesised aggregate initialisation.
    explicit WaitSeconds(float s) : seconds(s) {}
    bool await_ready() const noexcept { return false; }
    template <class P>
    void await_suspend(std::coroutine_handle<P> h) {
        detail::Suspend(detail::StateOf(h), RoutineWait::Seconds, seconds);
    }
    void await_resume() const noexcept {}
};

/// Suspends the routine until the next frame, after that frame's updates.
struct NextFrame {
    bool await_ready() const noexcept { return false; }
    template <class P>
    void await_suspend(std::coroutine_handle<P> h) {
        detail::Suspend(detail::StateOf(h), RoutineWait::NextFrame, 0);
    }
    void await_resume() const noexcept {}
};

/// Suspends the routine until the end of this frame, after rendering and before deferred
/// destroys; a routine already resuming at the end of a frame waits for the next one.
struct EndOfFrame {
    bool await_ready() const noexcept { return false; }
    template <class P>
    void await_suspend(std::coroutine_handle<P> h) {
        detail::Suspend(detail::StateOf(h), RoutineWait::EndOfFrame, 0);
    }
    void await_resume() const noexcept {}
};

/// Runs the routines of one scene: keeps them in start order and resumes them at the points
/// of the frame their waits name. Owned by the Scene.
class RoutineScheduler {
public:
    explicit RoutineScheduler(const class Time& time) : time_(time) {}
    ~RoutineScheduler();
    RoutineScheduler(const RoutineScheduler&) = delete;
    RoutineScheduler& operator=(const RoutineScheduler&) = delete;

    /// Starts `routine` for `owner`: it runs now up to its first wait.
    RoutineHandle Start(Component& owner, TimedRoutine routine);
    /// Stops one routine (a no-op when it already ended).
    void Stop(const RoutineHandle& handle);
    /// Stops every routine of `owner`.
    void StopAll(const Component& owner);
    /// Resumes the seconds and next-frame waits that are due (after the frame updates).
    void ResumeFrameWaits();
    /// Resumes the end-of-frame waits.
    void ResumeEndOfFrameWaits();
    /// Routines not yet ended.
    size_t Count() const;

    /// Routine side: records a wait.
    void Suspend(RoutineState& state, RoutineWait wait, double seconds);

private:
    void Resume(RoutineState& state);
    void Finish(RoutineState& state);
    void Compact();

    const class Time& time_;
    std::vector<std::shared_ptr<RoutineState>> routines_;
    std::uint64_t sequence_ = 0;
    int passes_ = 0;
    bool holes_ = false;
};

} // namespace rk

/*
 * Drives coroutines from suspension to suspension. Start takes the coroutine frame out of its
 * TimedRoutine and resumes it at once; each co_await comes back through detail::Suspend, which
 * records the wait, and the two Resume passes wake what is due. Finish marks a routine ended and
 * destroys its frame unless it is still executing. While passes_ is above zero the list may grow
 * but not shrink, so indices stay valid; Compact removes the ended entries afterwards.
 */
#include "platform/core/TimedRoutine.h"

#include "platform/core/Component.h"
#include "platform/core/Log.h"
#include "platform/core/Time.h"

#include <algorithm>
#include <exception>
#include <string>

namespace rk {

void TimedRoutine::promise_type::unhandled_exception() {
    // A routine that throws ends; the frame loop goes on.
    try {
        // Rethrown to recover its type. Returning normally lets the coroutine reach final_suspend,
        // which marks it finished.
        throw;
    } catch (const std::exception& e) {
        Log::Error(std::string("routine stopped by an exception: ") + e.what());
    } catch (...) {
        Log::Error("routine stopped by an unknown exception");
    }
}

std::shared_ptr<RoutineState> TimedRoutine::Release() {
    std::shared_ptr<RoutineState> state = handle_.promise().state;
    state->handle = handle_;
    // Emptied so that the TimedRoutine's destructor does not destroy the frame now reached through
    // the state.
    handle_ = {};
    return state;
}

namespace detail {
void Suspend(RoutineState& state, RoutineWait wait, double seconds) { state.scheduler->Suspend(state, wait, seconds); }
} // namespace detail

RoutineScheduler::~RoutineScheduler() {
    // Coroutine handles do not own their frames, so dropping the states alone would leak them.
    for (auto& r : routines_)
        if (r->handle) {
            r->handle.destroy();
            r->handle = {};
            r->finished = true;
        }
}

RoutineHandle RoutineScheduler::Start(Component& owner, TimedRoutine routine) {
    std::shared_ptr<RoutineState> state = routine.Release();
    state->owner = &owner;
    state->scheduler = this;
    // Listed before it first runs, so that a StopAll made from its own code finds it.
    routines_.push_back(state);
    Resume(*state);
    return RoutineHandle(state);
}

void RoutineScheduler::Suspend(RoutineState& state, RoutineWait wait, double seconds) {
    state.wait = wait;
    state.until = time_.GameTime() + seconds;
    state.frameStamp = time_.FrameCount();
    // Numbers grow with each suspension, letting a pass tell older waits from those made while it
    // runs.
    state.sequence = ++sequence_;
}

void RoutineScheduler::Resume(RoutineState& state) {
    state.wait = RoutineWait::None;
    state.running = true;
    state.handle.resume();
    // Cleared before Finish, which leaves the frame alone while this flag is set.
    state.running = false;
    if (state.finished || state.handle.done()) Finish(state);
}

void RoutineScheduler::Finish(RoutineState& state) {
    state.finished = true;
    state.wait = RoutineWait::None;
    // A routine that stops itself (its object deactivated from inside it) is destroyed here,
    // after it has suspended, never while its own code runs.
    if (!state.running && state.handle) {
        state.handle.destroy();
        state.handle = {};
    }
    if (passes_ > 0) holes_ = true;
    else Compact();
}

void RoutineScheduler::Stop(const RoutineHandle& handle) {
    if (auto s = handle.Lock(); s && !s->finished && s->scheduler == this) Finish(*s);
}

void RoutineScheduler::StopAll(const Component& owner) {
    // Counts as a pass, so Finish does not compact the list under this loop.
    ++passes_;
    for (size_t i = 0; i < routines_.size(); ++i)
        if (routines_[i]->owner == &owner && !routines_[i]->finished) Finish(*routines_[i]);
    --passes_;
    if (passes_ == 0 && holes_) Compact();
}

void RoutineScheduler::ResumeFrameWaits() {
    ++passes_;
    const std::uint64_t passSequence = sequence_;
    const std::uint64_t frame = time_.FrameCount();
    const double now = time_.GameTime();
    // Small tolerance so a wait of 1.75 s at steps that sum to 1.75 s is not a frame late.
    constexpr double kEpsilon = 1e-6;
    const size_t count = routines_.size();
    for (size_t i = 0; i < count; ++i) {
        RoutineState& s = *routines_[i];
        // A wait begun in this frame is not due until a later one, even WaitSeconds(0).
        if (s.finished || s.sequence > passSequence || s.frameStamp >= frame) continue;
        // A 1.75 s wait begun at 10 has until = 11.75 and is due at 11.7499995, since the
        // tolerance lifts that to 11.7500005.
        const bool due = (s.wait == RoutineWait::NextFrame) || (s.wait == RoutineWait::Seconds && now + kEpsilon >= s.until);
        if (due) Resume(s);
    }
    if (--passes_ == 0 && holes_) Compact();
}

void RoutineScheduler::ResumeEndOfFrameWaits() {
    ++passes_;
    const std::uint64_t passSequence = sequence_;
    const size_t count = routines_.size();
    for (size_t i = 0; i < count; ++i) {
        RoutineState& s = *routines_[i];
        // No frame test here: a wait made earlier in this frame is due now, while one made during
        // this pass has a higher sequence and is left for the next.
        if (!s.finished && s.wait == RoutineWait::EndOfFrame && s.sequence <= passSequence) Resume(s);
    }
    if (--passes_ == 0 && holes_) Compact();
}

size_t RoutineScheduler::Count() const {
    return static_cast<size_t>(std::count_if(routines_.begin(), routines_.end(), [](const auto& r) { return !r->finished; }));
}

void RoutineScheduler::Compact() {
    for (auto& r : routines_)
        if (r->finished && r->handle && !r->running) {
            r->handle.destroy();
            r->handle = {};
        }
    // A routine that stopped itself keeps its handle while running, so it stays listed until
    // Resume finishes it.
    std::erase_if(routines_, [](const auto& r) { return r->finished && !r->handle; });
    holes_ = false;
}

} // namespace rk

#pragma once

#include <chrono>

namespace rk {

/// The frame limiter of windowed runs: it measures real frame time and, when a target frame
/// rate is set and vertical sync is off, sleeps so that frames start no more often than the
/// target allows. A frame that overran does not make the next ones hurry to catch up.
class FramePacer {
public:
    /// Frames per second of a window in the background (minimised, or behind other windows).
    static constexpr int kBackgroundFrameRate = 5;

    /// Waits as the target requires and returns the real seconds since the previous call
    /// (1/60 at the first call). `targetFrameRate` ≤ 0 or `vSyncCount` > 0: no waiting.
    float Pace(int targetFrameRate, int vSyncCount);

    /// The limiter's plan, on a clock of seconds: given the time now, when the next frame may
    /// start. Moves the schedule on by one frame.
    double NextFrameStart(double now, int targetFrameRate);

private:
    using Clock = std::chrono::steady_clock;
    Clock::time_point start_ = Clock::now();
    double last_ = -1;
    double next_ = -1;
};

} // namespace rk

/*
 * Paces frames by sleeping until the next slot of a schedule, and reports the measured time
 * between calls, sleep included.
 */
#include "platform/render/FramePacer.h"

#include <algorithm>
#include <thread>

namespace rk {

double FramePacer::NextFrameStart(double now, int targetFrameRate) {
    if (targetFrameRate <= 0) {
        next_ = now;
        return now;
    }
    // At 50 frames per second the period is 0.02: after a slot at 1.00, a call at 1.005 gets 1.02,
    // one at 1.03 gets 1.03.
    const double period = 1.0 / targetFrameRate;
    // On schedule: the slot after the last one; late: from now, so no burst of short frames.
    next_ = next_ < 0 ? now : std::max(next_ + period, now);
    return next_;
}

float FramePacer::Pace(int targetFrameRate, int vSyncCount) {
    const auto seconds = [this] { return std::chrono::duration<double>(Clock::now() - start_).count(); };
    double now = seconds();
    if (targetFrameRate > 0 && vSyncCount == 0) {
        const double wake = NextFrameStart(now, targetFrameRate);
        if (wake > now) {
            std::this_thread::sleep_for(std::chrono::duration<double>(wake - now));
            now = seconds();
        }
    } else {
        // Drops the schedule, so limiting starts afresh from the current time when it returns.
        next_ = -1;
    }
    const double frame = last_ < 0 ? 1.0 / 60.0 : now - last_;
    last_ = now;
    return static_cast<float>(frame);
}

} // namespace rk

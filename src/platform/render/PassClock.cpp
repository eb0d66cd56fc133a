/*
 * Splits a frame's wall and processor time among its passes: Start takes the first reading, and a
 * Lap books the time since the last reading and becomes the next one.
 */
#include "platform/render/PassClock.h"

#include <epoxy/gl.h>

#include <ctime>

namespace rk {

void PassClock::Start() {
    if (!on_) return;
    glFinish();
    last_ = Clock::now();
    lastCpuMs_ = ProcessCpuMs();
}

double PassClock::ProcessCpuMs() {
    // The C library's clock() is the process's processor time, every thread's.
    return static_cast<double>(std::clock()) * 1000.0 / CLOCKS_PER_SEC;
}

void PassClock::Lap(RenderStats& stats, FramePass pass) {
    if (!on_) return;
    // Waiting before the clocks are read books the GPU work already queued to this pass, not to
    // the next.
    glFinish();
    const Clock::time_point now = Clock::now();
    const double cpu = ProcessCpuMs();
    stats.passMs[static_cast<int>(pass)] += std::chrono::duration<float, std::milli>(now - last_).count();
    stats.passCpuMs[static_cast<int>(pass)] += static_cast<float>(cpu - lastCpuMs_);
    last_ = now;
    lastCpuMs_ = cpu;
}

} // namespace rk

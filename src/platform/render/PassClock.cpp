#include "platform/render/PassClock.h"

#include <epoxy/gl.h>

namespace rk {

void PassClock::Start() {
    if (!on_) return;
    glFinish();
    last_ = Clock::now();
}

void PassClock::Lap(RenderStats& stats, FramePass pass) {
    if (!on_) return;
    glFinish();
    const Clock::time_point now = Clock::now();
    stats.passMs[static_cast<int>(pass)] += std::chrono::duration<float, std::milli>(now - last_).count();
    last_ = now;
}

} // namespace rk

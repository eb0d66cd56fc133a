#pragma once

#include "platform/render/RenderFrame.h"

#include <chrono>

namespace rk {

/// Times the passes of a frame for RenderModule::SetPassTiming: when on, each lap waits for the
/// GPU (glFinish) and adds the milliseconds since the last lap to its pass. The waits cost the
/// overlap of the driver's threads, so a timed frame is slower than an untimed one; the shares
/// are what it tells. Off, a lap does nothing.
class PassClock {
public:
    void SetEnabled(bool on) { on_ = on; }
    bool Enabled() const { return on_; }
    /// Waits for the GPU and starts the frame's first lap.
    void Start();
    /// Waits for the GPU and adds the time since the last lap to `pass`.
    void Lap(RenderStats& stats, FramePass pass);

private:
    using Clock = std::chrono::steady_clock;
    /// The process's processor time so far, in milliseconds.
    static double ProcessCpuMs();
    bool on_ = false;
    Clock::time_point last_;
    double lastCpuMs_ = 0;
};

} // namespace rk

#pragma once

#include "platform/core/Component.h"
#include "platform/core/Math.h"

#include <array>

namespace rk {
template <class T>
class TypeBuilder;
} // namespace rk

namespace rk::ui {

/// The performance overlay, a scene object of its own: while its object is active it measures
/// the frame rate (real time, over the last `sampleSeconds`) and the program's resident memory,
/// and shows both with a graph of the last frame times in the debug overlay pass, at
/// `position` (pixels from the top left). Switching the object off hides it and stops the
/// measuring. Headless runs measure all the same.
class PerformanceOverlay : public Component {
public:
    static constexpr int kHistory = 120; ///< frames the graph shows

    float sampleSeconds = 0.5f; ///< real seconds over which the frame rate is averaged
    Vec2 position{8, 8}; ///< top left corner of the readout, in pixels

    /// Frames per second over the last finished sample (0 before the first).
    float FramesPerSecond() const { return fps_; }
    /// Mean frame time of the last sample, in milliseconds.
    float FrameMilliseconds() const { return fps_ > 0 ? 1000.0f / fps_ : 0; }
    /// Resident memory of the program in megabytes at the last sample (0 where unknown).
    float MemoryMegabytes() const { return memoryMb_; }
    /// Real frame times in milliseconds, oldest first.
    const std::array<float, kHistory>& FrameTimes() const { return history_; }

    void OnEnable() override;
    void OnFrame() override;
    void OnDebugOverlay() override;

    static void Describe(TypeBuilder<PerformanceOverlay>& t);

private:
    std::array<float, kHistory> history_{};
    float sampleTime_ = 0;
    int sampleFrames_ = 0;
    float fps_ = 0;
    float memoryMb_ = 0;
};

/// Resident memory of this program in megabytes (from /proc/self/statm; 0 where unknown).
float ResidentMemoryMegabytes();

} // namespace rk::ui

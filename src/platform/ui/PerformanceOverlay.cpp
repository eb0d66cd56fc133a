/*
 * Measures frame times and memory and shows them as text with a graph. OnFrame records each frame
 * in the history and adds it to a running sample; once the sample is long enough it yields a new
 * frame rate and memory reading and starts over. OnDebugOverlay just draws the latest values.
 */
#include "platform/ui/PerformanceOverlay.h"

#include "platform/core/Time.h"
#include "platform/data/TypeDescription.h"
#include "platform/ui/DebugGui.h"

#include <unistd.h>

#include <algorithm>
#include <cstdio>

namespace rk::ui {

float ResidentMemoryMegabytes() {
    std::FILE* f = std::fopen("/proc/self/statm", "r");
    if (!f) return 0;
    long total = 0, resident = 0;
    const int read = std::fscanf(f, "%ld %ld", &total, &resident);
    std::fclose(f);
    if (read != 2) return 0;
    // The resident count is in pages: 25600 pages of 4096 bytes give 100 MB.
    return static_cast<float>(static_cast<double>(resident) * static_cast<double>(sysconf(_SC_PAGESIZE)) / (1024.0 * 1024.0));
}

// Drops a half-finished sample; the last results and the history stay.
void PerformanceOverlay::OnEnable() {
    sampleTime_ = 0;
    sampleFrames_ = 0;
}

void PerformanceOverlay::OnFrame() {
    const float dt = GetTime().UnscaledDeltaTime();
    // Moves the oldest entry to the back, where the new time overwrites it.
    std::rotate(history_.begin(), history_.begin() + 1, history_.end());
    history_.back() = dt * 1000.0f;
    sampleTime_ += dt;
    ++sampleFrames_;
    // The second test prevents dividing by zero when sampleSeconds is 0. Thirty frames in 0.5 s
    // give 60.
    if (sampleTime_ >= sampleSeconds && sampleTime_ > 0) {
        fps_ = static_cast<float>(sampleFrames_) / sampleTime_;
        memoryMb_ = ResidentMemoryMegabytes();
        sampleTime_ = 0;
        sampleFrames_ = 0;
    }
}

void PerformanceOverlay::OnDebugOverlay() {
    DebugGui& gui = GetDebugGui(*this);
    char line[96];
    gui.BeginVertical();
    gui.Space(position.y);
    gui.BeginHorizontal();
    gui.Space(position.x);
    gui.BeginVertical();
    std::snprintf(line, sizeof line, "FPS %.1f (%.2f ms)", static_cast<double>(fps_), static_cast<double>(FrameMilliseconds()));
    gui.Label(line);
    std::snprintf(line, sizeof line, "Memory %.1f MB", static_cast<double>(memoryMb_));
    gui.Label(line);
    const float worst = *std::max_element(history_.begin(), history_.end());
    // The graph's top is at least 33.4 ms and rises with the slowest frame in the history.
    gui.Graph(history_.data(), kHistory, 0, std::max(33.4f, worst), {240, 48});
    gui.EndVertical();
    gui.EndHorizontal();
    gui.EndVertical();
}

void PerformanceOverlay::Describe(TypeBuilder<PerformanceOverlay>& t) {
    t.Field("sampleSeconds", &PerformanceOverlay::sampleSeconds).Field("position", &PerformanceOverlay::position);
}

} // namespace rk::ui

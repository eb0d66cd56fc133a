/*
 * Holds the table of quality levels and keeps the chosen level and the vertical sync count within
 * their limits.
 */
#include "platform/render/GraphicsSettings.h"

#include <algorithm>

namespace rk {

GraphicsSettings::GraphicsSettings()
    : levels_{
          {"Low", 0, 0, 0, 0, false, 1},
          {"Medium", 1024, 40, 1, 0, true, 1},
          {"High", 2048, 60, 1, 2, true, 4},
          {"Ultra", 4096, 80, 2, 4, true, 8},
      } {
    // `current_` starts at 2, so the run begins with High's 2 samples.
    msaaSamples_ = CurrentLevel().msaaSamples;
}

std::vector<std::string> GraphicsSettings::LevelNames() const {
    std::vector<std::string> names;
    names.reserve(levels_.size());
    for (const QualityLevel& level : levels_) names.push_back(level.name);
    return names;
}

void GraphicsSettings::SetQualityLevel(int index, bool applyExpensiveChanges) {
    // Keeps the index valid for CurrentLevel: -1 becomes 0 and 7 becomes 3.
    current_ = std::clamp(index, 0, static_cast<int>(levels_.size()) - 1);
    if (applyExpensiveChanges) msaaSamples_ = CurrentLevel().msaaSamples;
}

void GraphicsSettings::SetVSyncCount(int count) { vSyncCount_ = std::clamp(count, 0, 4); }

} // namespace rk

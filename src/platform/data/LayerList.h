#pragma once

#include <string>
#include <string_view>
#include <utility>
#include <vector>

namespace rk {

/// The physics layers of the content (assets/layers.json): names by index and the pairs of
/// layers that never collide.
struct LayerList {
    std::vector<std::string> names{"Default"};
    std::vector<std::pair<int, int>> ignoredPairs;
    /// Index of a layer name, or -1.
    int IndexOf(std::string_view name) const;
};

} // namespace rk

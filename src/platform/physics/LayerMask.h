#pragma once

#include <cstdint>

namespace rk {

/// A set of physics layers (indices 0..31 of the content's layer list); authored as a list of
/// layer names (["Ground", "Default"]). An empty mask matches nothing.
struct LayerMask {
    std::uint32_t bits = 0;

    /// Every layer.
    static constexpr LayerMask All() { return {0xffffffffu}; }
    /// The mask of one layer index (empty for an index outside 0..31).
    static constexpr LayerMask Of(int layer) { return {layer >= 0 && layer < 32 ? 1u << layer : 0u}; }
    /// True when `layer` is in the set.
    constexpr bool Contains(int layer) const { return layer >= 0 && layer < 32 && (bits >> layer & 1u) != 0; }
    /// The union of two sets.
    constexpr LayerMask operator|(LayerMask other) const { return {bits | other.bits}; }
    constexpr bool operator==(const LayerMask&) const = default;
};

} // namespace rk

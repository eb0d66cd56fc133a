#pragma once

#include "platform/core/Math.h"

namespace rk::ui {

/// An axis-aligned rectangle in interface space: origin at the top left, x to the right,
/// y downwards (the same orientation as pointer positions in the window).
struct UiRect {
    float x = 0, y = 0, width = 0, height = 0; ///< top left corner and size

    float Right() const { return x + width; } ///< x of the right edge
    float Bottom() const { return y + height; } ///< y of the bottom edge
    Vec2 Min() const { return {x, y}; } ///< top left corner
    Vec2 Max() const { return {x + width, y + height}; } ///< bottom right corner
    Vec2 Size() const { return {width, height}; } ///< width and height
    Vec2 Center() const { return {x + width * 0.5f, y + height * 0.5f}; } ///< middle point
    /// Inside or on the left/top edge; points on the right/bottom edge belong to the neighbour.
    bool Contains(Vec2 p) const { return p.x >= x && p.y >= y && p.x < x + width && p.y < y + height; }
    /// The same rectangle with every coordinate multiplied by `s` (interface units to pixels).
    UiRect Scaled(float s) const { return {x * s, y * s, width * s, height * s}; }
    bool operator==(const UiRect&) const = default;
};

} // namespace rk::ui

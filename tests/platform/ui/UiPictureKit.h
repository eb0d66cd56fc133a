#pragma once

#include "platform/core/Math.h"
#include "platform/ui/UiRect.h"

#include <algorithm>
#include <cmath>
#include <cstdint>
#include <map>
#include <vector>

namespace rk::test {

/// Relative luminance of an sRGB colour given in 0..255 (the contrast formula's).
inline double Luminance(const std::uint8_t* p) {
    const auto linear = [](std::uint8_t v) {
        const double c = v / 255.0;
        return c <= 0.03928 ? c / 12.92 : std::pow((c + 0.055) / 1.055, 2.4);
    };
    return 0.2126 * linear(p[0]) + 0.7152 * linear(p[1]) + 0.0722 * linear(p[2]);
}
inline double Contrast(double a, double b) { return (std::max(a, b) + 0.05) / (std::min(a, b) + 0.05); }

/// A picture read back from the framebuffer, RGBA rows from the top.
struct Frame {
    int width = 0, height = 0;
    std::vector<std::uint8_t> rgba;
    const std::uint8_t* At(int x, int y) const { return &rgba[(static_cast<size_t>(y) * width + x) * 4]; }
    bool Near(Vec2 p, Rgba c, int tolerance = 12) const {
        const std::uint8_t* px = At(static_cast<int>(p.x), static_cast<int>(p.y));
        const float want[3] = {c.r * 255, c.g * 255, c.b * 255};
        for (int i = 0; i < 3; ++i)
            if (std::fabs(px[i] - want[i]) > tolerance) return false;
        return true;
    }
};

/// What a text's rectangle shows: the share of pixels that differ from its background (the
/// most common colour there) and the contrast of the strongest of them against it.
struct Ink {
    double coverage = 0;
    double contrast = 1;
};
inline Ink InkOf(const Frame& f, const ui::UiRect& r) {
    std::map<std::uint32_t, int> counts;
    const int x0 = std::max(0, static_cast<int>(r.x)), y0 = std::max(0, static_cast<int>(r.y));
    const int x1 = std::min(f.width, static_cast<int>(r.Right())), y1 = std::min(f.height, static_cast<int>(r.Bottom()));
    for (int y = y0; y < y1; ++y)
        for (int x = x0; x < x1; ++x) {
            const std::uint8_t* p = f.At(x, y);
            ++counts[(p[0] << 16) | (p[1] << 8) | p[2]];
        }
    const auto background = std::max_element(counts.begin(), counts.end(), [](auto& a, auto& b) { return a.second < b.second; })->first;
    const std::uint8_t bg[3] = {static_cast<std::uint8_t>(background >> 16), static_cast<std::uint8_t>(background >> 8),
                                static_cast<std::uint8_t>(background)};
    const double bgLum = Luminance(bg);
    Ink ink;
    int inked = 0, total = 0;
    for (int y = y0; y < y1; ++y)
        for (int x = x0; x < x1; ++x, ++total) {
            const double c = Contrast(Luminance(f.At(x, y)), bgLum);
            if (c > 1.5) ++inked;
            ink.contrast = std::max(ink.contrast, c);
        }
    ink.coverage = total ? static_cast<double>(inked) / total : 0;
    return ink;
}

} // namespace rk::test

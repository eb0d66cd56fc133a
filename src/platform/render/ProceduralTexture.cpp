/*
 * Computes repeating patterns from a handful of parameters, one colour per texture coordinate, and
 * fills pixel buffers with them. Generate sizes the buffer and hands all its rows to GenerateRows,
 * which asks Sample for the colour at each pixel's centre. Sample keeps no state between calls, so
 * a pixel depends only on its coordinate and the struct's fields. The irregular patterns draw
 * their variation from an integer hash that wraps at the repeat's edge, which keeps opposite
 * borders matching.
 */
#include "platform/render/ProceduralTexture.h"

#include "platform/data/TypeDescription.h"

#include <algorithm>
#include <cmath>

namespace rk {

namespace {

// Uses floor rather than truncation, so negative input keeps repeating the same way: -0.25 gives
// 0.75.
float Fract(float x) { return x - std::floor(x); }

/// Hash of a lattice point into 0..1, periodic in `period` cells.
float LatticeValue(int x, int y, int period, int seed) {
    // % keeps the sign of a negative operand, hence the second wrap: with period 8, -1 becomes 7
    // and 8 becomes 0. The period must not be zero.
    x = ((x % period) + period) % period;
    y = ((y % period) + period) % period;
    // The mixing relies on unsigned wrap-around; the same products in signed int would overflow,
    // which is undefined.
    std::uint32_t h = static_cast<std::uint32_t>(x) * 374761393u + static_cast<std::uint32_t>(y) * 668265263u +
        static_cast<std::uint32_t>(seed) * 2246822519u;
    h = (h ^ (h >> 13)) * 1274126177u;
    h ^= h >> 16;
    // Keeps 24 bits because a float holds every such integer exactly; both 0 and 1 can come out.
    return static_cast<float>(h & 0xffffffu) / static_cast<float>(0xffffffu);
}

/// Smooth value noise, tiling every `period` cells.
float ValueNoise(float x, float y, int period, int seed) {
    const int x0 = static_cast<int>(std::floor(x)), y0 = static_cast<int>(std::floor(y));
    float fx = x - static_cast<float>(x0), fy = y - static_cast<float>(y0);
    // Easing flattens the slope at lattice points, so neighbouring cells join without a crease:
    // 0.25 becomes about 0.156.
    fx = fx * fx * (3 - 2 * fx);
    fy = fy * fy * (3 - 2 * fy);
    const float a = LatticeValue(x0, y0, period, seed), b = LatticeValue(x0 + 1, y0, period, seed);
    const float c = LatticeValue(x0, y0 + 1, period, seed), d = LatticeValue(x0 + 1, y0 + 1, period, seed);
    return (a + (b - a) * fx) + ((c + (d - c) * fx) - (a + (b - a) * fx)) * fy;
}

Rgba Mix(const Rgba& a, const Rgba& b, float t) {
    return {a.r + (b.r - a.r) * t, a.g + (b.g - a.g) * t, a.b + (b.b - a.b) * t, a.a + (b.a - a.a) * t};
}

} // namespace

Rgba ProceduralTexture::Sample(Vec2 uv) const {
    // At least one cell, since n becomes the modulus in LatticeValue and a divisor below.
    const int n = std::max(1, cells);
    const float u = Fract(uv.x) * static_cast<float>(n), v = Fract(uv.y) * static_cast<float>(n);
    switch (pattern) {
    case TexturePattern::None:
        return colorA;
    case TexturePattern::Checker:
        return ((static_cast<int>(std::floor(u)) + static_cast<int>(std::floor(v))) & 1) ? colorB : colorA;
    case TexturePattern::Grid: {
        // Half the line lies on each side of a cell border, so two neighbours together draw the
        // full width: 0.08 gives 0.04 in each.
        const float half = lineWidth * 0.5f;
        const float fu = Fract(u), fv = Fract(v);
        const bool line = fu < half || fu > 1 - half || fv < half || fv > 1 - half;
        return line ? colorB : colorA;
    }
    case TexturePattern::Stripes:
        return Fract(u) < lineWidth ? colorB : colorA;
    case TexturePattern::Planks: {
        // Each board has its own shade and one end joint at its own place along v; a fine
        // grain runs along it. The gaps and joints take colorB.
        const int board = static_cast<int>(std::floor(u));
        const float across = Fract(u);
        const float joint = LatticeValue(board, 0, n, seed);
        const float along = Fract(uv.y - joint);
        const float half = lineWidth * 0.5f;
        // The joint is measured along the whole repeat, not within one cell, so dividing by n
        // makes it as thick as the gaps: 0.04 with 8 boards becomes 0.005.
        const float jointHalf = half / static_cast<float>(n);
        if (across < half || across > 1 - half || along < jointHalf || along > 1 - jointHalf) return colorB;
        const float shade = LatticeValue(board, 1, n, seed + 1);
        // The grain spans 24 lattice cells along v and has period 24, so it meets itself at the
        // repeat's edge.
        const float grain = ValueNoise(across * 3, Fract(uv.y) * 24, 24, seed + board);
        return Mix(colorA, colorB, 0.08f + 0.22f * shade + 0.18f * grain);
    }
    case TexturePattern::Tread: {
        // One raised bar per cell, turned +45 or -45 degrees like its neighbours' opposite; its
        // lit top takes colorB, its flank shades back to colorA.
        const int i = static_cast<int>(std::floor(u)), j = static_cast<int>(std::floor(v));
        const float x = Fract(u) - 0.5f, y = Fract(v) - 0.5f;
        const float turn = ((i + j) & 1) ? 1.0f : -1.0f;
        const float a = (x + turn * y) * 0.70710678f, b = (turn * x - y) * 0.70710678f;
        // Distance in an ellipse with half-axes 0.36 and 0.09, where 1 is the rim. Turned by 45
        // degrees it reaches about 0.26 from the centre, so it stays inside its cell.
        const float d = std::sqrt((a / 0.36f) * (a / 0.36f) + (b / 0.09f) * (b / 0.09f));
        if (d >= 1) return colorA;
        // Full colorB from the centre out to d = 0.6, then a ramp down to the rim.
        return Mix(colorA, colorB, std::clamp((1 - d) * 2.5f, 0.0f, 1.0f));
    }
    case TexturePattern::Noise: {
        // Three octaves, each tiling at the repeat's edge.
        float value = 0, amplitude = 0.5f, total = 0;
        int period = n;
        for (int octave = 0; octave < 3; ++octave) {
            // Coordinates and period double together: 8 cells give periods 8, 16 and 32.
            const float scale = static_cast<float>(period) / static_cast<float>(n);
            value += ValueNoise(u * scale, v * scale, period, seed + octave) * amplitude;
            total += amplitude;
            amplitude *= 0.5f;
            period *= 2;
        }
        // Dividing by the summed amplitudes, 0.875, brings the result back to 0..1.
        return Mix(colorA, colorB, std::clamp(value / total, 0.0f, 1.0f));
    }
    }
    return colorA;
}

void ProceduralTexture::Generate(int size, std::vector<std::uint8_t>& rgba) const {
    rgba.resize(static_cast<size_t>(size) * static_cast<size_t>(size) * 4);
    GenerateRows(size, 0, size, rgba.data());
}

void ProceduralTexture::GenerateRows(int size, int firstRow, int endRow, std::uint8_t* rgba) const {
    const auto toByte = [](float x) { return static_cast<std::uint8_t>(std::lround(std::clamp(x, 0.0f, 1.0f) * 255.0f)); };
    for (int y = firstRow; y < endRow; ++y)
        for (int x = 0; x < size; ++x) {
            const Rgba c = Sample(
                {(static_cast<float>(x) + 0.5f) / static_cast<float>(size), (static_cast<float>(y) + 0.5f) / static_cast<float>(size)});
            // Indexed by the absolute row, so a band's caller passes the start of the whole
            // picture, not of its band.
            std::uint8_t* p = &rgba[(static_cast<size_t>(y) * static_cast<size_t>(size) + static_cast<size_t>(x)) * 4];
            p[0] = toByte(c.r);
            p[1] = toByte(c.g);
            p[2] = toByte(c.b);
            p[3] = toByte(c.a);
        }
}

void ProceduralTexture::Describe(TypeBuilder<ProceduralTexture>& t) {
    t.Field("pattern", &ProceduralTexture::pattern)
        .Field("colorA", &ProceduralTexture::colorA)
        .Field("colorB", &ProceduralTexture::colorB)
        .Field("cells", &ProceduralTexture::cells)
        .Field("lineWidth", &ProceduralTexture::lineWidth)
        .Field("seed", &ProceduralTexture::seed);
}

} // namespace rk

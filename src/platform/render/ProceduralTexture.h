#pragma once

#include "platform/core/Math.h"
#include "platform/render/RenderEnums.h"

#include <cstdint>
#include <vector>

namespace rk {

template <class T>
class TypeBuilder;

/// A texture made from a few numbers instead of an image file. One repeat of it covers the
/// texture coordinates 0..1 and tiles seamlessly, so materials can repeat it freely.
/// Authored inside a material: { "pattern": "Checker", "colorA": [..], "colorB": [..], "cells": 8 }.
struct ProceduralTexture {
    TexturePattern pattern = TexturePattern::None; ///< None: no texture (plain colour)
    Rgba colorA{1, 1, 1, 1}; ///< base colour of the pattern
    Rgba colorB{0.5f, 0.5f, 0.5f, 1}; ///< second colour (squares, lines, stripes, noise peaks, gaps, studs)
    /// Squares, grid cells or stripes per repeat; noise frequency; Planks: boards side by side
    /// (across u, each running along v with one staggered end joint per repeat); Tread: studs
    /// per row and column (raised bars turned alternately either way, as on a metal floor plate).
    int cells = 8;
    float lineWidth = 0.08f; ///< Grid, Stripes and Planks: share of a cell (a board) covered by colorB
    int seed = 1; ///< Noise and Planks: which noise field (the boards' grain and shades)

    /// The colour at texture coordinate `uv` (any value; the pattern repeats every unit).
    Rgba Sample(Vec2 uv) const;
    /// `size` × `size` RGBA pixels, 8 bits per channel, row 0 at v = 0.
    void Generate(int size, std::vector<std::uint8_t>& rgba) const;
    /// Rows `firstRow` up to (not including) `endRow` of the same pixels, into `rgba`, which
    /// holds the whole `size` × `size` picture (so several threads may each make a band).
    void GenerateRows(int size, int firstRow, int endRow, std::uint8_t* rgba) const;

    bool operator==(const ProceduralTexture&) const = default;

    static void Describe(TypeBuilder<ProceduralTexture>& t);
};

} // namespace rk

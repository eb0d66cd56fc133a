#pragma once

#include "platform/core/Math.h"
#include "platform/ui/UiRect.h"

#include <cstdint>
#include <vector>

namespace rk::ui {

class Sprite;

/// One corner of interface geometry, in window pixels (origin top left, y down).
struct UiVertex {
    float x, y, u, v; ///< position in pixels, texture coordinate
    std::uint8_t r, g, b, a; ///< straight (not premultiplied) colour
    /// 0: colour × sprite texel; 1: colour with alpha × font atlas coverage.
    float textMode;
};

/// A run of triangles that share one sprite texture (the font atlas is bound beside it).
struct UiBatch {
    const Sprite* sprite = nullptr; ///< nullptr: plain white
    std::uint32_t firstIndex = 0; ///< into Indices()
    std::uint32_t indexCount = 0;
};

/// The interface of one frame as triangles, in drawing order, GL-free: the layout pass fills
/// it and a renderer uploads it. Cleared and refilled every frame; its buffers keep their
/// capacity, so a steady interface allocates nothing.
class UiDrawList {
public:
    /// Empties the list, keeping its buffers.
    void Clear();

    /// A rectangle of `sprite` (nullptr: plain colour) with texture corners uv0 (top left) and uv1.
    void AddQuad(const UiRect& rect, Vec2 uv0, Vec2 uv1, Rgba color, const Sprite* sprite);
    /// A glyph quad sampling the font atlas.
    void AddGlyph(const UiRect& rect, Vec2 uv0, Vec2 uv1, Rgba color);
    /// A convex polygon (a fan from its first point), texture coordinates per point.
    void AddConvex(const Vec2* points, const Vec2* uvs, int count, Rgba color, const Sprite* sprite);
    /// The four edges of `rect`, `thickness` pixels wide, inside it.
    void AddFrame(const UiRect& rect, float thickness, Rgba color);

    /// The corners, the triangles (three indices each) and their runs per texture.
    const std::vector<UiVertex>& Vertices() const { return vertices_; }
    const std::vector<std::uint32_t>& Indices() const { return indices_; } ///< see Vertices
    const std::vector<UiBatch>& Batches() const { return batches_; } ///< see Vertices

private:
    void Use(const Sprite* sprite);
    std::uint32_t Push(Vec2 p, Vec2 uv, Rgba color, float textMode);
    void PushQuad(const UiRect& r, Vec2 uv0, Vec2 uv1, Rgba color, float textMode);

    std::vector<UiVertex> vertices_;
    std::vector<std::uint32_t> indices_;
    std::vector<UiBatch> batches_;
};

} // namespace rk::ui

/*
 * Collects quads, glyphs and convex fans into one vertex list and one index list, cut into batches
 * by sprite. Sprite shapes first pick their batch with Use, then append corners and indices, and
 * the last batch's indexCount grows by the same number of indices. Batches therefore cover the
 * index list in order without gaps, and triangles keep the order in which they were added.
 */
#include "platform/ui/UiDrawList.h"

#include <algorithm>
#include <cmath>

namespace rk::ui {

namespace {
// Clamps before scaling, and the added 0.5 rounds to the nearest step: 0.5 gives 127.5 + 0.5 =
// 128, and 1.5 gives 255.
std::uint8_t Channel(float v) { return static_cast<std::uint8_t>(std::clamp(v, 0.0f, 1.0f) * 255.0f + 0.5f); }
} // namespace

void UiDrawList::Clear() {
    vertices_.clear();
    indices_.clear();
    batches_.clear();
}

// Only the last batch is compared, so returning to an earlier sprite opens a new batch; extending
// the earlier one would change the drawing order.
void UiDrawList::Use(const Sprite* sprite) {
    if (batches_.empty() || batches_.back().sprite != sprite) {
        // Text quads ignore the sprite unit, so a batch of text takes whatever sprite follows.
        if (!batches_.empty() && batches_.back().indexCount == 0) batches_.back().sprite = sprite;
        else batches_.push_back({sprite, static_cast<std::uint32_t>(indices_.size()), 0});
    }
}

std::uint32_t UiDrawList::Push(Vec2 p, Vec2 uv, Rgba c, float textMode) {
    vertices_.push_back({p.x, p.y, uv.x, uv.y, Channel(c.r), Channel(c.g), Channel(c.b), Channel(c.a), textMode});
    return static_cast<std::uint32_t>(vertices_.size() - 1);
}

// Needs an open batch, since it extends the last one. Corners run clockwise on screen from the top
// left; with 8 vertices present the triangles are 8, 9, 10 and 8, 10, 11.
void UiDrawList::PushQuad(const UiRect& r, Vec2 uv0, Vec2 uv1, Rgba color, float textMode) {
    const std::uint8_t cr = Channel(color.r), cg = Channel(color.g), cb = Channel(color.b), ca = Channel(color.a);
    const auto a = static_cast<std::uint32_t>(vertices_.size());
    vertices_.push_back({r.x, r.y, uv0.x, uv0.y, cr, cg, cb, ca, textMode});
    vertices_.push_back({r.x + r.width, r.y, uv1.x, uv0.y, cr, cg, cb, ca, textMode});
    vertices_.push_back({r.x + r.width, r.y + r.height, uv1.x, uv1.y, cr, cg, cb, ca, textMode});
    vertices_.push_back({r.x, r.y + r.height, uv0.x, uv1.y, cr, cg, cb, ca, textMode});
    const std::uint32_t quad[6] = {a, a + 1, a + 2, a, a + 2, a + 3};
    indices_.insert(indices_.end(), quad, quad + 6);
    batches_.back().indexCount += 6;
}

void UiDrawList::AddQuad(const UiRect& r, Vec2 uv0, Vec2 uv1, Rgba color, const Sprite* sprite) {
    if (color.a <= 0 || r.width <= 0 || r.height <= 0) return;
    Use(sprite);
    PushQuad(r, uv0, uv1, color, 0);
}

// Glyphs join whatever batch is open, so text between two quads of one sprite does not split their
// run.
void UiDrawList::AddGlyph(const UiRect& r, Vec2 uv0, Vec2 uv1, Rgba color) {
    if (color.a <= 0) return;
    if (batches_.empty()) batches_.push_back({nullptr, 0, 0});
    PushQuad(r, uv0, uv1, color, 1);
}

void UiDrawList::AddConvex(const Vec2* points, const Vec2* uvs, int count, Rgba color, const Sprite* sprite) {
    if (color.a <= 0 || count < 3) return;
    Use(sprite);
    const std::uint32_t first = Push(points[0], uvs[0], color, 0);
    for (int i = 1; i < count; ++i) Push(points[i], uvs[i], color, 0);
    // Five points give i = 1 to 3: three triangles, nine indices, all sharing the first point.
    for (int i = 1; i + 1 < count; ++i) {
        indices_.insert(indices_.end(), {first, first + static_cast<std::uint32_t>(i), first + static_cast<std::uint32_t>(i + 1)});
        batches_.back().indexCount += 3;
    }
}

// The side bars fit between the top and bottom ones, so a translucent colour is not blended twice
// in the corners: height 40 and thickness 2 leave side bars 36 high.
void UiDrawList::AddFrame(const UiRect& r, float t, Rgba color) {
    AddQuad({r.x, r.y, r.width, t}, {0, 0}, {1, 1}, color, nullptr);
    AddQuad({r.x, r.Bottom() - t, r.width, t}, {0, 0}, {1, 1}, color, nullptr);
    AddQuad({r.x, r.y + t, t, r.height - 2 * t}, {0, 0}, {1, 1}, color, nullptr);
    AddQuad({r.Right() - t, r.y + t, t, r.height - 2 * t}, {0, 0}, {1, 1}, color, nullptr);
}

} // namespace rk::ui

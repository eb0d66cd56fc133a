#include "platform/ui/UiDrawList.h"

#include <algorithm>
#include <cmath>

namespace rk::ui {

namespace {
std::uint8_t Channel(float v) { return static_cast<std::uint8_t>(std::lround(std::clamp(v, 0.0f, 1.0f) * 255.0f)); }
} // namespace

void UiDrawList::Clear() {
    vertices_.clear();
    indices_.clear();
    batches_.clear();
}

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

void UiDrawList::AddQuad(const UiRect& r, Vec2 uv0, Vec2 uv1, Rgba color, const Sprite* sprite) {
    if (color.a <= 0 || r.width <= 0 || r.height <= 0) return;
    Use(sprite);
    const std::uint32_t a = Push({r.x, r.y}, uv0, color, 0);
    const std::uint32_t b = Push({r.Right(), r.y}, {uv1.x, uv0.y}, color, 0);
    const std::uint32_t c = Push({r.Right(), r.Bottom()}, uv1, color, 0);
    const std::uint32_t d = Push({r.x, r.Bottom()}, {uv0.x, uv1.y}, color, 0);
    indices_.insert(indices_.end(), {a, b, c, a, c, d});
    batches_.back().indexCount += 6;
}

void UiDrawList::AddGlyph(const UiRect& r, Vec2 uv0, Vec2 uv1, Rgba color) {
    if (color.a <= 0) return;
    if (batches_.empty()) batches_.push_back({nullptr, 0, 0});
    const std::uint32_t a = Push({r.x, r.y}, uv0, color, 1);
    const std::uint32_t b = Push({r.Right(), r.y}, {uv1.x, uv0.y}, color, 1);
    const std::uint32_t c = Push({r.Right(), r.Bottom()}, uv1, color, 1);
    const std::uint32_t d = Push({r.x, r.Bottom()}, {uv0.x, uv1.y}, color, 1);
    indices_.insert(indices_.end(), {a, b, c, a, c, d});
    batches_.back().indexCount += 6;
}

void UiDrawList::AddConvex(const Vec2* points, const Vec2* uvs, int count, Rgba color, const Sprite* sprite) {
    if (color.a <= 0 || count < 3) return;
    Use(sprite);
    const std::uint32_t first = Push(points[0], uvs[0], color, 0);
    for (int i = 1; i < count; ++i) Push(points[i], uvs[i], color, 0);
    for (int i = 1; i + 1 < count; ++i) {
        indices_.insert(indices_.end(), {first, first + static_cast<std::uint32_t>(i), first + static_cast<std::uint32_t>(i + 1)});
        batches_.back().indexCount += 3;
    }
}

void UiDrawList::AddFrame(const UiRect& r, float t, Rgba color) {
    AddQuad({r.x, r.y, r.width, t}, {0, 0}, {1, 1}, color, nullptr);
    AddQuad({r.x, r.Bottom() - t, r.width, t}, {0, 0}, {1, 1}, color, nullptr);
    AddQuad({r.x, r.y + t, t, r.height - 2 * t}, {0, 0}, {1, 1}, color, nullptr);
    AddQuad({r.Right() - t, r.y + t, t, r.height - 2 * t}, {0, 0}, {1, 1}, color, nullptr);
}

} // namespace rk::ui

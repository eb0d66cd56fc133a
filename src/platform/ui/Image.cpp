/*
 * Turns an image into quads or one radial outline for the draw list. Draw first fits the rectangle
 * to the sprite's proportions if asked, then takes one path: nine cells for a sliced sprite, a
 * cropped quad for a linear fill, an outline around the centre for a partial radial fill, or else
 * a single quad. Texture coordinates of partial fills come from positions in the fitted rectangle,
 * so a fill uncovers the picture instead of squeezing it.
 */
#include "platform/ui/Image.h"

#include "platform/data/TypeDescription.h"
#include "platform/ui/Sprite.h"
#include "platform/ui/UiCodecs.h"
#include "platform/ui/UiDrawList.h"

#include <algorithm>
#include <array>
#include <cmath>
#include <numbers>

namespace rk::ui {

namespace {
constexpr float kTwoPi = 2.0f * std::numbers::pi_v<float>;

// Maps a point to 0..1 across the rectangle, which must not be empty: with x 20 and width 100, a
// point at 70 gives 0.5.
Vec2 UvOf(const UiRect& r, Vec2 p) { return {(p.x - r.x) / r.width, (p.y - r.y) / r.height}; }

/// Where a ray from the rectangle's centre at `angle` (y down) leaves it.
Vec2 EdgePoint(const UiRect& r, float angle) {
    const float c = std::cos(angle), s = std::sin(angle);
    const float hw = r.width * 0.5f, hh = r.height * 0.5f;
    // The ray leaves through the side it reaches first. A side it runs nearly parallel to counts
    // as infinitely far, which avoids dividing by almost zero. At angle 0 in a 100×50 rectangle tx
    // is 50 and ty infinite, so the point lies 50 to the right of the centre.
    const float tx = std::fabs(c) > 1e-6f ? hw / std::fabs(c) : INFINITY;
    const float ty = std::fabs(s) > 1e-6f ? hh / std::fabs(s) : INFINITY;
    const float t = std::min(tx, ty);
    return r.Center() + Vec2{c * t, s * t};
}
} // namespace

void Image::Draw(UiDrawList& list, const UiRect& rectIn, Rgba drawColor, float scale) {
    UiRect rect = rectIn;
    if (preserveAspect && sprite && sprite->Width() > 0 && sprite->Height() > 0 && imageType != ImageType::Sliced) {
        const float aspect = static_cast<float>(sprite->Width()) / static_cast<float>(sprite->Height());
        // Too wide for the sprite: the height stays and the width shrinks. A square sprite in
        // 200×100 gets a width of 100, moved 50 to the right.
        if (rect.width / rect.height > aspect) {
            const float w = rect.height * aspect;
            rect = {rect.x + (rect.width - w) * 0.5f, rect.y, w, rect.height};
        } else {
            const float h = rect.width / aspect;
            rect = {rect.x, rect.y + (rect.height - h) * 0.5f, rect.width, h};
        }
    }
    // Returning here keeps the divisions by width and height in UvOf away from zero.
    if (rect.width <= 0 || rect.height <= 0) return;
    if (imageType == ImageType::Sliced && sprite) {
        DrawSliced(list, rect, drawColor, scale);
        return;
    }
    // A sliced image without a sprite also ends up here and draws as one quad.
    if (imageType != ImageType::Filled) {
        list.AddQuad(rect, {0, 0}, {1, 1}, drawColor, sprite);
        return;
    }
    const float amount = std::clamp(fillAmount, 0.0f, 1.0f);
    if (amount <= 0) return;
    switch (fillMethod) {
    case FillMethod::Horizontal: {
        const float w = rect.width * amount;
        const bool fromRight = fillOrigin == 1;
        // With width 200 and amount 0.25 from the right, the part starts 150 in and shows u from
        // 0.75 to 1. An origin other than 1 fills from the left.
        const UiRect part{fromRight ? rect.Right() - w : rect.x, rect.y, w, rect.height};
        list.AddQuad(part, UvOf(rect, part.Min()), UvOf(rect, part.Max()), drawColor, sprite);
        break;
    }
    case FillMethod::Vertical: {
        const float h = rect.height * amount;
        const bool fromTop = fillOrigin == 1;
        const UiRect part{rect.x, fromTop ? rect.y : rect.Bottom() - h, rect.width, h};
        list.AddQuad(part, UvOf(rect, part.Min()), UvOf(rect, part.Max()), drawColor, sprite);
        break;
    }
    case FillMethod::Radial360:
        // At a full turn the start and end points would coincide, so the whole quad is drawn
        // instead.
        if (amount >= 1) list.AddQuad(rect, {0, 0}, {1, 1}, drawColor, sprite);
        else DrawRadial(list, rect, drawColor, amount);
        break;
    }
}

void Image::DrawRadial(UiDrawList& list, const UiRect& rect, Rgba drawColor, float amount) const {
    // Angles are measured on screen (y down), so increasing angles turn clockwise.
    static constexpr float kStart[4] = {std::numbers::pi_v<float> * 0.5f, 0.0f, -std::numbers::pi_v<float> * 0.5f,
                                        std::numbers::pi_v<float>};
    const float start = kStart[std::clamp(fillOrigin, 0, 3)];
    const float sign = fillClockwise ? 1.0f : -1.0f;
    const float sweep = amount * kTwoPi;

    // Eight slots are enough: the centre, the start, at most four corners and the end make seven.
    std::array<Vec2, 8> points;
    std::array<Vec2, 8> uvs;
    int count = 0;
    const auto add = [&](Vec2 p) {
        points[count] = p;
        uvs[count] = UvOf(rect, p);
        ++count;
    };
    add(rect.Center());
    add(EdgePoint(rect, start));
    // The corners passed on the way, in sweep order.
    std::array<float, 4> offsets{};
    int corners = 0;
    const float cornerAngles[4] = {std::atan2(rect.height, rect.width), std::atan2(rect.height, -rect.width),
                                   std::atan2(-rect.height, -rect.width), std::atan2(-rect.height, rect.width)};
    for (float a : cornerAngles) {
        // The distance from the start to this corner along the sweep, brought into one turn; fmod
        // keeps the sign, hence the correction below. In a square, clockwise from the top (-π/2),
        // the corner at π/4 is 3π/4 away, so a half fill passes it.
        float offset = std::fmod((a - start) * sign, kTwoPi);
        if (offset < 0) offset += kTwoPi;
        // Both bounds are strict because the start and end points are added separately.
        if (offset > 0 && offset < sweep) offsets[corners++] = offset;
    }
    // Insertion sort: cornerAngles has a fixed order, but the outline needs the corners in the
    // order the sweep meets them.
    for (int i = 1; i < corners; ++i)
        for (int j = i; j > 0 && offsets[j - 1] > offsets[j]; --j) std::swap(offsets[j - 1], offsets[j]);
    for (int i = 0; i < corners; ++i) add(EdgePoint(rect, start + sign * offsets[i]));
    add(EdgePoint(rect, start + sign * sweep));
    list.AddConvex(points.data(), uvs.data(), count, drawColor, sprite);
}

void Image::DrawSliced(UiDrawList& list, const UiRect& r, Rgba drawColor, float scale) const {
    // The border is read in the order left, top, right, bottom.
    const int* b = sprite->Border();
    const float sw = static_cast<float>(sprite->Width()), sh = static_cast<float>(sprite->Height());
    // Border sizes on screen: sprite pixels × canvas scale, shrunk together when the
    // rectangle is too small to hold both borders.
    float l = b[0] * scale, t = b[1] * scale, rr = b[2] * scale, bb = b[3] * scale;
    // Left and right borders of 30 each in a width of 40 are scaled by 2/3 to 20 each, leaving a
    // middle column of zero width rather than overlapping.
    if (l + rr > r.width && l + rr > 0) {
        const float k = r.width / (l + rr);
        l *= k;
        rr *= k;
    }
    if (t + bb > r.height && t + bb > 0) {
        const float k = r.height / (t + bb);
        t *= k;
        bb *= k;
    }
    const float xs[4] = {r.x, r.x + l, r.Right() - rr, r.Right()};
    const float ys[4] = {r.y, r.y + t, r.Bottom() - bb, r.Bottom()};
    // Texture cuts use the unscaled border, so shrinking the borders on screen still shows the
    // whole border artwork.
    const float us[4] = {0, b[0] / sw, 1 - b[2] / sw, 1};
    const float vs[4] = {0, b[1] / sh, 1 - b[3] / sh, 1};
    for (int row = 0; row < 3; ++row)
        for (int col = 0; col < 3; ++col) {
            const UiRect cell{xs[col], ys[row], xs[col + 1] - xs[col], ys[row + 1] - ys[row]};
            list.AddQuad(cell, {us[col], vs[row]}, {us[col + 1], vs[row + 1]}, drawColor, sprite);
        }
}

void Image::Describe(TypeBuilder<Image>& t) {
    t.Base<Graphic>()
        .Field("sprite", &Image::sprite)
        .Field("imageType", &Image::imageType)
        .Field("fillMethod", &Image::fillMethod)
        .Field("fillOrigin", &Image::fillOrigin)
        .Field("fillAmount", &Image::fillAmount)
        .Field("fillClockwise", &Image::fillClockwise)
        .Field("preserveAspect", &Image::preserveAspect);
}

} // namespace rk::ui

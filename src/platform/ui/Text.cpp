/*
 * Draws a string as glyph quads and lays it out again only when something the layout depends on
 * has changed. Measure and Draw both go through Refresh, which compares the current inputs with
 * copies kept from the last layout. Glyph positions are relative to the rectangle's top left, so
 * moving, scrolling or recolouring the text reuses the layout.
 */
#include "platform/ui/Text.h"

#include "platform/data/TypeDescription.h"
#include "platform/ui/Canvas.h"
#include "platform/ui/Font.h"
#include "platform/ui/UiCodecs.h"
#include "platform/ui/UiDrawList.h"

#include <algorithm>
#include <cmath>

namespace rk::ui {

void Text::Refresh(const UiRect& rect, float scale) {
    Font& font = Font::Default();
    // Whole pixels, at least 1: font size 14 at scale 1.5 gives 21.
    const int size = std::max(1, static_cast<int>(std::lround(fontSize * scale)));
    // The generation is compared because glyphs hold atlas coordinates, which go stale when the
    // atlas starts over. A new layout parameter needs its own copy and test here, or changing it
    // would show no effect.
    if (size == laidSize_ && rect.width == laidWidth_ && rect.height == laidHeight_ && alignment == laidAlignment_ && wrap == laidWrap_ &&
        lineSpacing == laidSpacing_ && text == laidText_ && layout_.atlasGeneration == font.AtlasGeneration())
        return;
    TextLayoutParams params;
    params.pixelSize = size;
    params.boxWidth = rect.width;
    params.boxHeight = rect.height;
    params.alignment = alignment;
    params.wrap = wrap;
    params.lineSpacing = lineSpacing;
    LayOutText(font, text, params, layout_);
    laidText_ = text;
    laidSize_ = size;
    laidWidth_ = rect.width;
    laidHeight_ = rect.height;
    laidAlignment_ = alignment;
    laidWrap_ = wrap;
    laidSpacing_ = lineSpacing;
}

const TextLayout& Text::Measure() {
    const Canvas* canvas = LaidOutCanvas();
    Refresh(ScreenRect(), canvas ? canvas->ScaleFactor() : 1.0f);
    return layout_;
}

void Text::Draw(UiDrawList& list, const UiRect& rect, Rgba drawColor, float scale) {
    Refresh(rect, scale);
    const float ox = std::round(rect.x - scroll_), oy = std::round(rect.y);
    for (const PlacedGlyph& g : layout_.glyphs) {
        UiRect quad{ox + g.x, oy + g.y, g.width, g.height};
        Vec2 uv0 = g.uv0, uv1 = g.uv1;
        if (clip_) {
            // Cut the quad to the rectangle, moving its atlas corners in proportion.
            const float left = std::max(quad.x, rect.x), right = std::min(quad.Right(), rect.Right());
            if (right <= left) continue;
            const float du = (uv1.x - uv0.x) / quad.width;
            // Both atlas corners move before quad.x and quad.width change, as they need the uncut
            // edges. A quad 10 wide at x = -4, cut at 0, with u from 0.2 to 0.3, starts at u =
            // 0.24 and is 6 wide.
            uv0.x += (left - quad.x) * du;
            uv1.x -= (quad.Right() - right) * du;
            quad.x = left;
            quad.width = right - left;
        }
        list.AddGlyph(quad, uv0, uv1, drawColor);
    }
}

void Text::Describe(TypeBuilder<Text>& t) {
    t.Base<Graphic>()
        .Field("text", &Text::text)
        .Field("fontSize", &Text::fontSize)
        .Field("alignment", &Text::alignment)
        .Field("wrap", &Text::wrap)
        .Field("lineSpacing", &Text::lineSpacing);
}

} // namespace rk::ui

#pragma once

#include "platform/core/Math.h"
#include "platform/ui/UiEnums.h"

#include <cstdint>
#include <string_view>
#include <vector>

namespace rk::ui {

class Font;

/// One glyph placed by a layout: its quad in pixels relative to the box's top left, where its
/// coverage lies in the font atlas, and which code point of the text it shows.
struct PlacedGlyph {
    float x = 0, y = 0, width = 0, height = 0; ///< quad, pixels from the box's top left
    Vec2 uv0{0, 0}, uv1{0, 0}; ///< atlas corners
    std::uint32_t index = 0; ///< code point index in the text
};

/// One line of a layout: the code points it holds [first, end), its top, its left edge and width.
struct LaidLine {
    std::uint32_t first = 0, end = 0; ///< code points [first, end), a closing break included
    float top = 0, left = 0, width = 0; ///< pixels; width without trailing spaces
};

/// Text laid out in a box: glyph quads, lines, and the caret position before every code point
/// (and after the last), for editing and hit tests. Reused between layouts, so laying the same
/// amount of text out again allocates nothing.
struct TextLayout {
    std::vector<PlacedGlyph> glyphs; ///< glyphs with ink, in text order
    std::vector<LaidLine> lines; ///< at least one, even for empty text
    std::vector<Vec2> caret; ///< top of the caret before code point i (size: count + 1)
    std::vector<std::uint32_t> caretLine; ///< line of each caret position
    float lineHeight = 0; ///< pixels between line tops
    /// Glyphs with no glyph of their own in the font (they show as boxes).
    int missingGlyphs = 0;
    std::uint32_t atlasGeneration = 0; ///< the font atlas generation the uvs belong to

    /// The caret index nearest to `point` (pixels, relative to the box's top left).
    std::uint32_t CaretIndexAt(Vec2 point) const;
};

/// How to lay text out.
struct TextLayoutParams {
    int pixelSize = 14; ///< font size in pixels
    float boxWidth = 0, boxHeight = 0; ///< the box, pixels
    TextAlignment alignment = TextAlignment::UpperLeft; ///< place of the lines in the box
    bool wrap = true; ///< break lines at spaces to fit the box's width (long words break anywhere)
    float lineSpacing = 1; ///< multiple of the font's line height
};

/// Lays `text` (UTF-8; "\n" breaks a line) out into `out`, rasterising the glyphs it needs.
void LayOutText(Font& font, std::string_view text, const TextLayoutParams& params, TextLayout& out);

} // namespace rk::ui

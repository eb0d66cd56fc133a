/*
 * Breaks a string into lines, aligns them in a box and places a quad for each visible glyph and a
 * caret for each code point. LayOutText decodes the text, fetches the glyphs, cuts the lines and
 * then walks them to set positions, all indexed by code point rather than byte. There is one caret
 * more than code points, for the end of the text, and at least one line even for empty text.
 * CaretIndexAt reads the result back to turn a point into a caret index.
 */
#include "platform/ui/TextLayout.h"

#include "platform/ui/Font.h"
#include "platform/ui/Utf8.h"

#include <cmath>

namespace rk::ui {

namespace {
// Working buffers shared by all calls to save allocations; they hold one call's data, so layouts
// must not overlap or run on two threads.
struct Scratch {
    std::vector<char32_t> codePoints;
    std::vector<GlyphInfo> glyphs;
};
Scratch& TheScratch() {
    static Scratch scratch;
    return scratch;
}
bool IsSpace(char32_t c) { return c == U' ' || c == U'\t'; }
} // namespace

std::uint32_t TextLayout::CaretIndexAt(Vec2 point) const {
    if (caret.empty()) return 0;
    // The line under the point (clamped to the first and last), then the nearest caret on it.
    std::uint32_t line = 0;
    for (std::uint32_t l = 0; l < lines.size(); ++l)
        if (point.y >= lines[l].top) line = l;
    // A caret at a wrap belongs to the line it starts, so a point past the end of a wrapped line
    // finds the caret before that line's last code point. On a tie the earlier caret wins.
    std::uint32_t best = 0;
    float bestDistance = INFINITY;
    for (std::uint32_t i = 0; i < caret.size(); ++i) {
        if (caretLine[i] != line) continue;
        const float d = std::fabs(caret[i].x - point.x);
        if (d < bestDistance) {
            bestDistance = d;
            best = i;
        }
    }
    return best;
}

void LayOutText(Font& font, std::string_view text, const TextLayoutParams& params, TextLayout& out) {
    Scratch& s = TheScratch();
    s.codePoints.clear();
    s.glyphs.clear();
    for (size_t pos = 0; pos < text.size();) s.codePoints.push_back(NextCodePoint(text, pos));
    const size_t n = s.codePoints.size();
    out.glyphs.clear();
    out.lines.clear();
    out.caret.assign(n + 1, Vec2{0, 0});
    out.caretLine.assign(n + 1, 0);
    out.missingGlyphs = 0;
    // Read before any glyph is fetched, so that the comparison after the loop can notice a restart
    // of the atlas.
    out.atlasGeneration = font.AtlasGeneration();

    const LineMetrics metrics = font.Metrics(params.pixelSize);
    out.lineHeight = std::round(metrics.lineHeight * params.lineSpacing);
    for (char32_t c : s.codePoints) {
        // A newline gets an empty entry, which keeps glyph and code point indices equal.
        GlyphInfo g = c == U'\n' ? GlyphInfo{} : font.Glyph(c, params.pixelSize);
        if (c == U'\t') g.advance = font.Glyph(U' ', params.pixelSize).advance * 4;
        s.glyphs.push_back(g);
    }
    // A glyph fetched later may have started the atlas over; fetch again so every placement
    // belongs to the current generation.
    if (font.AtlasGeneration() != out.atlasGeneration) {
        out.atlasGeneration = font.AtlasGeneration();
        for (size_t i = 0; i < n; ++i)
            if (s.codePoints[i] != U'\n') s.glyphs[i] = font.Glyph(s.codePoints[i], params.pixelSize);
    }

    // Line breaking: greedy, at spaces; a word wider than the box breaks where it overflows.
    const auto emit = [&](std::uint32_t first, std::uint32_t end) {
        // Spaces count only once something visible follows them, so those at a line's end do not
        // shift centred or right-aligned text.
        float width = 0, trailing = 0;
        for (std::uint32_t i = first; i < end; ++i) {
            const char32_t c = s.codePoints[i];
            if (c == U'\n') continue;
            if (IsSpace(c)) trailing += s.glyphs[i].advance;
            else {
                width += trailing + s.glyphs[i].advance;
                trailing = 0;
            }
        }
        out.lines.push_back({first, end, 0, 0, width});
    };
    std::uint32_t lineStart = 0;
    float x = 0;
    std::int64_t breakAt = -1;
    for (std::uint32_t i = 0; i < n; ++i) {
        const char32_t c = s.codePoints[i];
        if (c == U'\n') {
            emit(lineStart, i + 1);
            lineStart = i + 1;
            x = 0;
            breakAt = -1;
            continue;
        }
        const float advance = s.glyphs[i].advance;
        // Spaces may run past the box without causing a break. Testing i > lineStart leaves at
        // least one code point on each wrapped line, even when the box is narrower than a glyph.
        if (params.wrap && !IsSpace(c) && x + advance > params.boxWidth && i > lineStart) {
            if (breakAt >= static_cast<std::int64_t>(lineStart)) {
                // The space stays on the line it ends, and x is summed again for what moves down.
                // With advances of 10 and a box of 50, "abc def" overflows at e: the cut is at 4,
                // the first line is "abc " and x restarts at 10 for the d.
                const auto cut = static_cast<std::uint32_t>(breakAt + 1);
                emit(lineStart, cut);
                lineStart = cut;
                x = 0;
                for (std::uint32_t k = lineStart; k < i; ++k) x += s.glyphs[k].advance;
            } else {
                emit(lineStart, i);
                lineStart = i;
                x = 0;
            }
            breakAt = -1;
        }
        if (IsSpace(c)) breakAt = i;
        x += advance;
    }
    // Runs even with nothing left, so text ending in a newline gets an empty last line for its
    // caret.
    emit(lineStart, static_cast<std::uint32_t>(n));

    const float total = out.lineHeight * static_cast<float>(out.lines.size() - 1) + std::round(metrics.lineHeight);
    // Relies on the alignment values running row by row in threes: 5 gives row 1 and column 2, the
    // middle right.
    const int vertical = static_cast<int>(params.alignment) / 3;
    const int horizontal = static_cast<int>(params.alignment) % 3;
    float top = 0;
    if (vertical == 1) top = (params.boxHeight - total) * 0.5f;
    else if (vertical == 2) top = params.boxHeight - total;
    // Text taller than the box gives a negative top here when centred or at the bottom; nothing is
    // cut off.
    top = std::round(top);

    for (std::uint32_t l = 0; l < out.lines.size(); ++l) {
        LaidLine& line = out.lines[l];
        line.top = top + out.lineHeight * static_cast<float>(l);
        float left = 0;
        if (horizontal == 1) left = (params.boxWidth - line.width) * 0.5f;
        else if (horizontal == 2) left = params.boxWidth - line.width;
        line.left = std::round(left);
        const float baseline = line.top + std::round(metrics.ascender);
        float pen = line.left;
        for (std::uint32_t i = line.first; i < line.end; ++i) {
            out.caret[i] = {pen, line.top};
            out.caretLine[i] = l;
            const char32_t c = s.codePoints[i];
            if (c == U'\n') continue;
            const GlyphInfo& g = s.glyphs[i];
            if (!g.present && !IsSpace(c)) ++out.missingGlyphs;
            // Glyphs without a picture, such as spaces, get no quad but still move the pen. Only
            // the quad's position is rounded, not the pen, so rounding errors do not add up along
            // the line.
            if (g.width > 0 && g.height > 0)
                out.glyphs.push_back({std::round(pen + g.left), baseline + g.top, g.width, g.height, g.uv0, g.uv1, i});
            pen += g.advance;
        }
        // The caret after the text's last code point ends the last line.
        if (l + 1 == out.lines.size()) {
            out.caret[n] = {pen, line.top};
            out.caretLine[n] = l;
        }
    }
}

} // namespace rk::ui

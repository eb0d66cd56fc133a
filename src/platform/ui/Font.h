#pragma once

#include "platform/core/Math.h"

#include <cstdint>
#include <memory>
#include <string>
#include <unordered_map>
#include <vector>

struct FT_LibraryRec_;
struct FT_FaceRec_;

namespace rk::ui {

/// One glyph rasterised at one pixel size: its box relative to the pen on the baseline
/// (x to the right, y downwards), its advance, and where its coverage lies in the atlas.
struct GlyphInfo {
    float advance = 0; ///< pen motion in pixels
    float left = 0, top = 0; ///< box corner relative to the pen: top is negative above the baseline
    float width = 0, height = 0; ///< box size in pixels
    Vec2 uv0{0, 0}, uv1{0, 0}; ///< atlas corners, top left and bottom right
    bool present = false; ///< the face has a real glyph for the code point (not the missing-glyph box)
};

/// Vertical measures of a face at one pixel size, in pixels.
struct LineMetrics {
    float ascender = 0; ///< baseline below the top of a line
    float descender = 0; ///< depth below the baseline (positive)
    float lineHeight = 0; ///< distance between baselines of consecutive lines
};

/// A TrueType face read through FreeType, with its glyphs rasterised on demand into one
/// single-channel coverage atlas (CPU side; a renderer uploads it when its version changes).
/// Works without any window, so headless runs lay text out exactly as windowed ones.
class Font {
public:
    /// Side of the square atlas, in pixels.
    static constexpr int kAtlasSize = 1024;

    /// The interface font (DejaVu Sans, which has Latin and Cyrillic), loaded once. When the
    /// file cannot be read, an error naming it is logged once and a font without glyphs is
    /// returned (text then takes its place in layout but draws nothing).
    static Font& Default();
    /// The path Default() reads.
    static const char* DefaultPath();

    /// Reads the face at `path`; on failure `error` says what is wrong and the font has no glyphs.
    Font(const std::string& path, std::string& error);
    ~Font();
    Font(const Font&) = delete;
    Font& operator=(const Font&) = delete;

    /// True when the face was read.
    bool Loaded() const { return face_ != nullptr; }
    /// True when the face maps `cp` to a glyph of its own.
    bool HasGlyph(char32_t cp) const;
    /// The glyph of `cp` at `pixelSize`, rasterised into the atlas on first use. A code point
    /// the face lacks gives its missing-glyph box with `present` false.
    const GlyphInfo& Glyph(char32_t cp, int pixelSize);
    /// The vertical measures at `pixelSize` (estimates for a font without a face).
    LineMetrics Metrics(int pixelSize);

    /// Coverage atlas, kAtlasSize × kAtlasSize bytes, row 0 at the top.
    const std::vector<std::uint8_t>& AtlasPixels() const { return atlas_; }
    /// Grows whenever glyphs were added to the atlas.
    std::uint32_t AtlasVersion() const { return atlasVersion_; }
    /// Grows when the atlas was full and started over: glyph placements of older generations
    /// are stale and must be fetched again.
    std::uint32_t AtlasGeneration() const { return atlasGeneration_; }

private:
    void SetSize(int pixelSize);
    bool Pack(int w, int h, int& x, int& y);
    void ResetAtlas();

    FT_LibraryRec_* library_ = nullptr;
    FT_FaceRec_* face_ = nullptr;
    int currentSize_ = 0;
    std::unordered_map<std::uint64_t, GlyphInfo> glyphs_;
    std::unordered_map<int, LineMetrics> metrics_;
    std::vector<std::uint8_t> atlas_;
    int shelfX_ = 2, shelfY_ = 1, shelfHeight_ = 0;
    std::uint32_t atlasVersion_ = 1;
    std::uint32_t atlasGeneration_ = 1;
};

} // namespace rk::ui

/*
 * Rasterises glyphs with FreeType on first request and packs them into one shared atlas. Glyph
 * looks in its cache, then sets the size, renders, finds room through Pack and copies the pixels
 * in. When the atlas is full, ResetAtlas empties it together with the glyph cache and raises the
 * generation. Without a face, Glyph and Metrics return estimates in proportion to the pixel size,
 * so layout still works.
 */
#include "platform/ui/Font.h"

#include "platform/core/Log.h"

#include <ft2build.h>
#include FT_FREETYPE_H

#include <algorithm>
#include <cmath>
#include <cstring>

namespace rk::ui {

namespace {
// Empty pixels between neighbours, so filtered sampling at a glyph's edge does not pick up the
// next one.
constexpr int kPadding = 1;
// The size takes the low 16 bits, which is enough because callers clamp it to 1000: code point 65
// at size 32 gives 65 * 65536 + 32 = 4259872.
std::uint64_t GlyphKey(char32_t cp, int size) { return (static_cast<std::uint64_t>(cp) << 16) | static_cast<std::uint16_t>(size); }
} // namespace

const char* Font::DefaultPath() { return "/usr/share/fonts/truetype/dejavu/DejaVuSans.ttf"; }

Font& Font::Default() {
    static const std::unique_ptr<Font> font = [] {
        std::string error;
        auto f = std::make_unique<Font>(DefaultPath(), error);
        if (!error.empty()) Log::Error("interface text: " + error);
        return f;
    }();
    return *font;
}

// A failure leaves the affected handle null, and the other methods test face_ before using it.
Font::Font(const std::string& path, std::string& error) : atlas_(static_cast<size_t>(kAtlasSize) * kAtlasSize, 0) {
    if (FT_Init_FreeType(&library_) != 0) {
        error = "FreeType could not start";
        library_ = nullptr;
        return;
    }
    if (FT_New_Face(library_, path.c_str(), 0, &face_) != 0) {
        error = "cannot read the font " + path + " (install the package fonts-dejavu-core)";
        face_ = nullptr;
        return;
    }
}

Font::~Font() {
    // The face goes first, because closing the library also frees its remaining faces.
    if (face_) FT_Done_Face(face_);
    if (library_) FT_Done_FreeType(library_);
}

bool Font::HasGlyph(char32_t cp) const { return face_ && FT_Get_Char_Index(face_, cp) != 0; }

// The face has a single current size shared by Glyph and Metrics, so both call this before reading
// from it. A width of 0 means the same as the height.
void Font::SetSize(int pixelSize) {
    if (currentSize_ == pixelSize || !face_) return;
    FT_Set_Pixel_Sizes(face_, 0, static_cast<FT_UInt>(pixelSize));
    currentSize_ = pixelSize;
}

LineMetrics Font::Metrics(int pixelSize) {
    pixelSize = std::clamp(pixelSize, 1, 1000);
    if (auto it = metrics_.find(pixelSize); it != metrics_.end()) return it->second;
    LineMetrics m;
    if (face_) {
        SetSize(pixelSize);
        const FT_Size_Metrics& sm = face_->size->metrics;
        // FreeType gives these in 64ths of a pixel, with depth below the baseline negative: a
        // descender of -480 becomes 7.5.
        m.ascender = static_cast<float>(sm.ascender) / 64.0f;
        m.descender = static_cast<float>(-sm.descender) / 64.0f;
        m.lineHeight = static_cast<float>(sm.height) / 64.0f;
    } else {
        m.ascender = pixelSize * 0.93f;
        m.descender = pixelSize * 0.24f;
        m.lineHeight = pixelSize * 1.17f;
    }
    metrics_.emplace(pixelSize, m);
    return m;
}

// The returned reference survives later insertions but not ResetAtlas, which a later call may
// trigger, so copy what must last.
const GlyphInfo& Font::Glyph(char32_t cp, int pixelSize) {
    pixelSize = std::clamp(pixelSize, 1, 1000);
    const std::uint64_t key = GlyphKey(cp, pixelSize);
    if (auto it = glyphs_.find(key); it != glyphs_.end()) return it->second;
    GlyphInfo g;
    if (face_) {
        SetSize(pixelSize);
        const FT_UInt index = FT_Get_Char_Index(face_, cp);
        g.present = index != 0;
        if (FT_Load_Glyph(face_, index, FT_LOAD_TARGET_LIGHT) == 0 && FT_Render_Glyph(face_->glyph, FT_RENDER_MODE_NORMAL) == 0) {
            const FT_GlyphSlot slot = face_->glyph;
            const FT_Bitmap& bm = slot->bitmap;
            g.advance = static_cast<float>(slot->advance.x) / 64.0f;
            g.left = static_cast<float>(slot->bitmap_left);
            // FreeType measures the top upwards from the baseline, while y grows downwards here.
            g.top = -static_cast<float>(slot->bitmap_top);
            g.width = static_cast<float>(bm.width);
            g.height = static_cast<float>(bm.rows);
            int ax = 0, ay = 0;
            // A space has an advance but no pixels, so it takes no room in the atlas.
            if (bm.width > 0 && bm.rows > 0) {
                if (!Pack(static_cast<int>(bm.width), static_cast<int>(bm.rows), ax, ay)) {
                    // Full: start over; text laid out against the old generation fetches again.
                    ResetAtlas();
                    Pack(static_cast<int>(bm.width), static_cast<int>(bm.rows), ax, ay);
                }
                // Rows are copied one at a time because the bitmap's pitch differs from the atlas
                // width.
                for (unsigned row = 0; row < bm.rows; ++row)
                    std::memcpy(&atlas_[static_cast<size_t>(ay + row) * kAtlasSize + ax],
                                bm.buffer + static_cast<ptrdiff_t>(row) * bm.pitch, bm.width);
                ++atlasVersion_;
                const float inv = 1.0f / kAtlasSize;
                g.uv0 = {ax * inv, ay * inv};
                g.uv1 = {(ax + g.width) * inv, (ay + g.height) * inv};
            }
        }
    } else {
        g.advance = pixelSize * 0.6f;
    }
    // The result is cached even when rendering failed, so the attempt is not repeated on every
    // call.
    return glyphs_.emplace(key, g).first->second;
}

bool Font::Pack(int w, int h, int& x, int& y) {
    if (w + 2 * kPadding > kAtlasSize || h + 2 * kPadding > kAtlasSize) return false;
    // Glyphs fill a shelf from left to right. At x 1000 a 30 pixel glyph would need 1031 of 1024,
    // so a new shelf opens below the tallest glyph so far: from y 1 with height 20 to y 22.
    if (shelfX_ + w + kPadding > kAtlasSize) {
        shelfY_ += shelfHeight_ + kPadding;
        shelfX_ = kPadding;
        shelfHeight_ = 0;
    }
    if (shelfY_ + h + kPadding > kAtlasSize) return false;
    x = shelfX_;
    y = shelfY_;
    shelfX_ += w + kPadding;
    shelfHeight_ = std::max(shelfHeight_, h);
    return true;
}

// The cache must go with the pixels, since its coordinates point into them. The generation tells
// text layouts to fetch glyphs again, and the version tells a renderer to upload.
void Font::ResetAtlas() {
    std::fill(atlas_.begin(), atlas_.end(), 0);
    glyphs_.clear();
    shelfX_ = 2;
    shelfY_ = 1;
    shelfHeight_ = 0;
    ++atlasGeneration_;
    ++atlasVersion_;
}

} // namespace rk::ui

#pragma once

#include "platform/ui/Graphic.h"
#include "platform/ui/TextLayout.h"
#include "platform/ui/UiEnums.h"

#include <string>

namespace rk::ui {

/// A run of text in the interface font (DejaVu Sans: Latin and Cyrillic), laid out in its
/// rectangle: `fontSize` in canvas units, aligned, wrapped at spaces when `wrap` is set
/// (otherwise it runs past the rectangle), "\n" breaking lines. Its hit area is its rectangle.
class Text : public Graphic {
public:
    std::string text; ///< UTF-8
    float fontSize = 14; ///< canvas units (pixels at scale 1)
    TextAlignment alignment = TextAlignment::UpperLeft; ///< place of the lines in the rectangle
    bool wrap = true; ///< break lines to the rectangle's width
    float lineSpacing = 1; ///< multiple of the font's line height

    /// The layout of the last draw or Measure (pixels relative to the rectangle's top left).
    const TextLayout& Layout() const { return layout_; }
    /// Lays the text out for its current rectangle and canvas scale now (headless runs
    /// included) and returns the layout.
    const TextLayout& Measure();

    /// Shifts the drawn text left by `pixels` and cuts glyphs to the rectangle (a one-line
    /// input field scrolls its text this way); 0 and false by default.
    void SetScroll(float pixels, bool clip) {
        scroll_ = pixels;
        clip_ = clip;
    }
    float Scroll() const { return scroll_; } ///< see SetScroll

    void Draw(UiDrawList& list, const UiRect& rect, Rgba drawColor, float scale) override;

    static void Describe(TypeBuilder<Text>& t);

private:
    void Refresh(const UiRect& rect, float scale);

    TextLayout layout_;
    std::string laidText_;
    int laidSize_ = -1;
    float laidWidth_ = -1, laidHeight_ = -1, laidSpacing_ = -1;
    TextAlignment laidAlignment_ = TextAlignment::UpperLeft;
    bool laidWrap_ = false;
    float scroll_ = 0;
    bool clip_ = false;
};

} // namespace rk::ui

/*
 * Checks layout and geometry against numbers worked out by hand. The rectangle and fill cases
 * build a canvas in code, let UiSystem lay it out or build its draw list, and read back screen
 * rectangles or vertices; the scale and text cases call Canvas and LayOutText directly, without a
 * scene. Positions and sizes are given in canvas units and come back in pixels, with y growing
 * downward in both.
 */
#include "UiTestKit.h"

#include "platform/ui/Canvas.h"
#include "platform/ui/Font.h"
#include "platform/ui/Image.h"
#include "platform/ui/RectTransform.h"
#include "platform/ui/Text.h"
#include "platform/ui/UiFactory.h"

#include <gtest/gtest.h>

#include <cmath>

namespace rk::test {
namespace {

using namespace rk::ui;

/// Area covered by the triangles of a draw list, in pixels.
float CoveredArea(const UiDrawList& list) {
    float area = 0;
    const auto& v = list.Vertices();
    const auto& idx = list.Indices();
    // Three indices make one triangle.
    for (size_t i = 0; i + 2 < idx.size(); i += 3) {
        const UiVertex &a = v[idx[i]], &b = v[idx[i + 1]], &c = v[idx[i + 2]];
        // Half the cross product of two edges is the triangle's area, and the absolute value makes
        // the winding irrelevant. Overlapping triangles count twice, so the sum is the covered
        // area only for geometry that does not overlap.
        area += std::fabs((b.x - a.x) * (c.y - a.y) - (c.x - a.x) * (b.y - a.y)) * 0.5f;
    }
    return area;
}

TEST(UiLayout, CanvasScalesFromItsReferenceResolution) {
    struct Case {
        const char* name;
        Vec2 screen;
        float match;
        float scale;
    };
    // The cases rely on the default reference of 1920 × 1080. A 3840 × 1080 screen gives a width
    // ratio of 2 and a height ratio of 1; match 0 takes the first and 1 the second. At 0.5 the
    // blend is geometric, sqrt(2 × 1) ≈ 1.414, where a plain average would give 1.5.
    for (const Case c : {Case{"same size", {1920, 1080}, 0.5f, 1}, Case{"two thirds", {1280, 720}, 0.5f, 2.0f / 3},
                         Case{"wider, width only", {3840, 1080}, 0, 2}, Case{"wider, height only", {3840, 1080}, 1, 1},
                         Case{"wider, blended", {3840, 1080}, 0.5f, std::sqrt(2.0f)}}) {
        SCOPED_TRACE(c.name);
        Canvas canvas;
        canvas.matchWidthOrHeight = c.match;
        EXPECT_NEAR(canvas.ComputeScale(c.screen), c.scale, 1e-5);
    }
}

TEST(UiLayout, AnchorsPivotAndSizePlaceRectangles) {
    TestScene ts;
    UiSystem& ui = EnsureUi(ts);
    ui.SetScreenSize({1280, 720});
    Canvas& canvas = MakeCanvas(ts.GetScene(), "Canvas", {1920, 1080}); // two thirds of a pixel per unit
    // The pivot follows the anchor, so the offset is measured from the rectangle's own bottom
    // right corner. In pixels 30 becomes 20 and 300 × 150 becomes 200 × 100, so the left edge is
    // 1280 - 20 - 200 = 1060 and the top 720 - 20 - 100 = 600.
    RectTransform& corner = MakeRect(ts.GetScene(), "Corner", &canvas.Owner(), {1, 1}, {-30, -30}, {300, 150});
    RectTransform& bar = MakeStretched(ts.GetScene(), "Bar", &canvas.Owner(), 0);
    bar.anchorMin = {0, 0};
    bar.anchorMax = {1, 0};
    bar.pivot = {0.5f, 0};
    // Across the stretched axis the size is added to the anchor span: 1920 - 60 = 1860 units, or
    // 1240 pixels. The vertical anchors coincide, so 90 is the height itself, or 60 pixels.
    bar.sizeDelta = {-60, 90};
    bar.anchoredPosition = {0, 15};
    // An inset of 15 units is 10 pixels on each side, which turns 1240 × 60 at (20, 10) into 1220
    // × 40 at (30, 20).
    RectTransform& inner = MakeStretched(ts.GetScene(), "Inner", &bar.Owner(), 15);
    SceneObject& plain = ts.GetScene().CreateObject("Plain", &inner.Owner()); // no RectTransform: fills its parent
    Image& fill = plain.AddComponent<Image>();
    // Layout must run before the table below, which reads the rectangles as it is built.
    ui.UpdateLayout();

    struct Case {
        const char* name;
        UiRect actual, expected;
    };
    for (const Case c : {Case{"pinned to the bottom right by its pivot", corner.ScreenRect(), {1280 - 20 - 200, 720 - 20 - 100, 200, 100}},
                         Case{"stretched along the top", bar.ScreenRect(), {20, 10, 1240, 60}},
                         Case{"inset in its parent", inner.ScreenRect(), {30, 20, 1220, 40}},
                         Case{"no rectangle of its own", fill.ScreenRect(), {30, 20, 1220, 40}}}) {
        SCOPED_TRACE(c.name);
        EXPECT_NEAR(c.actual.x, c.expected.x, 1e-3);
        EXPECT_NEAR(c.actual.y, c.expected.y, 1e-3);
        EXPECT_NEAR(c.actual.width, c.expected.width, 1e-3);
        EXPECT_NEAR(c.actual.height, c.expected.height, 1e-3);
    }
    // Size is in canvas units, so it stays 300 where the screen rectangle is 200 wide.
    EXPECT_NEAR(corner.Size().x, 300, 1e-3);
}

TEST(UiLayout, FilledImagesCoverTheirFillAmount) {
    struct Case {
        const char* name;
        FillMethod method;
        int origin;
        float amount;
    };
    // The radial amounts are multiples of an eighth turn. Each eighth cuts a triangle of 100 × 100
    // / 2 = 5000 pixels from the square, so area and amount agree; an amount such as 0.1 would not
    // cover a tenth of the area.
    for (const Case c :
         {Case{"horizontal half", FillMethod::Horizontal, 0, 0.5f}, Case{"vertical quarter from the top", FillMethod::Vertical, 1, 0.25f},
          Case{"radial half", FillMethod::Radial360, 2, 0.5f}, Case{"radial three quarters", FillMethod::Radial360, 3, 0.75f},
          Case{"radial eighth", FillMethod::Radial360, 1, 0.125f}, Case{"empty", FillMethod::Radial360, 0, 0}}) {
        SCOPED_TRACE(c.name);
        TestScene ts;
        UiSystem& ui = EnsureUi(ts);
        // The reference equals the screen size, so one unit is one pixel and the image covers 200
        // × 200 pixels.
        Canvas& canvas = MakeCanvas(ts.GetScene(), "Canvas", {1280, 720});
        Image& image = MakeImage(ts.GetScene(), "Cooldown", &canvas.Owner(), {0.5f, 0.5f}, {0, 0}, {200, 200}, {1, 1, 1, 1});
        image.imageType = ImageType::Filled;
        image.fillMethod = c.method;
        image.fillOrigin = c.origin;
        image.fillAmount = c.amount;
        ui.BuildDrawList();
        EXPECT_NEAR(CoveredArea(ui.DrawList()), 200 * 200 * c.amount, 1.0);
    }
}

TEST(UiLayout, RadialFillStartsAtItsOriginAndTurnsClockwise) {
    TestScene ts;
    UiSystem& ui = EnsureUi(ts);
    Canvas& canvas = MakeCanvas(ts.GetScene(), "Canvas", {1280, 720});
    Image& image = MakeImage(ts.GetScene(), "Dial", &canvas.Owner(), {0, 0}, {100, 100}, {200, 200}, {1, 1, 1, 1});
    image.imageType = ImageType::Filled;
    image.fillMethod = FillMethod::Radial360;
    image.fillOrigin = 2; // top
    image.fillAmount = 0.25f;
    ui.BuildDrawList();
    // A quarter from the top, clockwise on screen: the top right quadrant only.
    ASSERT_FALSE(ui.DrawList().Vertices().empty());
    // The image spans 100 to 300 on both axes, so its centre is (200, 200). With y growing
    // downward, the top right quadrant has x of at least 200 and y of at most 200.
    for (const UiVertex& v : ui.DrawList().Vertices()) {
        EXPECT_GE(v.x, 200 - 1e-3);
        EXPECT_LE(v.y, 200 + 1e-3);
    }
}

TEST(UiText, LaysOutEnglishAndRussianWithRealGlyphs) {
    Font& font = Font::Default();
    ASSERT_TRUE(font.Loaded()) << Font::DefaultPath();
    struct Case {
        const char* name;
        const char* text;
        float width;
        size_t lines; ///< 0: more than one
    };
    // Where the number of wrapped lines depends on the font's glyph widths, the case asks only for
    // more than one.
    for (const Case c :
         {Case{"English, one line", "Graphics settings", 1000, 1}, Case{"Russian, one line", "Настройки графики", 1000, 1},
          Case{"Russian, wrapped at spaces", "Съешь же ещё этих мягких французских булок", 260, 0},
          Case{"a long word breaks where it overflows", "Достопримечательность", 120, 0}, Case{"line breaks", "Coins:\n12", 1000, 2}}) {
        SCOPED_TRACE(c.name);
        TextLayout layout;
        TextLayoutParams params;
        params.pixelSize = 32;
        params.boxWidth = c.width;
        params.boxHeight = 400;
        LayOutText(font, c.text, params, layout);
        EXPECT_EQ(layout.missingGlyphs, 0);
        if (c.lines > 0) EXPECT_EQ(layout.lines.size(), c.lines);
        else EXPECT_GT(layout.lines.size(), 1u);
        for (const LaidLine& line : layout.lines) EXPECT_LE(line.width, std::max(c.width, 1.0f) + 0.5f);
        EXPECT_FALSE(layout.glyphs.empty());
    }
    // A code point the face lacks is counted, so callers can tell a box from a glyph.
    TextLayout layout;
    // The three bytes are one UTF-8 code point, so the count is 1 and not 3.
    LayOutText(font, "\xE4\xB8\xAD", TextLayoutParams{}, layout);
    EXPECT_EQ(layout.missingGlyphs, 1);
}

TEST(UiText, AlignmentPlacesTheLineInItsRectangle) {
    Font& font = Font::Default();
    struct Case {
        TextAlignment alignment;
        float expectedLeft; // fraction of the free width
    };
    for (const Case c : {Case{TextAlignment::MiddleLeft, 0}, Case{TextAlignment::MiddleCenter, 0.5f}, Case{TextAlignment::LowerRight, 1}}) {
        SCOPED_TRACE(static_cast<int>(c.alignment));
        TextLayout layout;
        TextLayoutParams params;
        params.pixelSize = 20;
        params.boxWidth = 500;
        params.boxHeight = 100;
        params.alignment = c.alignment;
        LayOutText(font, "Играть", params, layout);
        // lines[0] is read next, so the test stops here unless there is exactly one line.
        ASSERT_EQ(layout.lines.size(), 1u);
        const float free = 500 - layout.lines[0].width;
        EXPECT_NEAR(layout.lines[0].left, free * c.expectedLeft, 1.0);
    }
}

} // namespace
} // namespace rk::test

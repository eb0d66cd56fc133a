/*
 * Checks a canvas that fades the graphics marked by alpha components and is switched off once a
 * fade to zero has run its time. A fade to a visible alpha switches the canvas on at once, whereas
 * the switch-off waits in game time. The tests load a prepared scene and reach its objects by
 * path, so the paths have to match that scene.
 */
#include "SettingsUiTestKit.h"

#include "platform/ui/Canvas.h"
#include "platform/ui/Image.h"
#include "platform/ui/Text.h"
#include "settings_ui/AlphaController.h"
#include "settings_ui/OptimizedWorldCanvas.h"

#include <gtest/gtest.h>

namespace rk::test {
namespace {

struct Fades {
    SettingsUiScene s{SettingsUiFixtureDir()};
    // A constructor cannot use the ASSERT macros of GoogleTest, so a failed load is recorded and
    // the test body still runs.
    Fades() { EXPECT_EQ(s.t.Load("Fades"), std::nullopt); }
    // Dereferences the result unchecked, so it is only for paths that exist in the loaded scene.
    SceneObject& At(const char* path) { return *s.S().FindObject(path); }
    OptimizedWorldCanvas& Fader() { return *At("/WorldCanvas").GetComponent<OptimizedWorldCanvas>(); }
    ui::Canvas& Canvas() { return *At("/WorldCanvas").GetComponent<ui::Canvas>(); }
    ui::Image& OwnImage() { return *At("/WorldCanvas/Own").GetComponent<ui::Image>(); }
    ui::Image& ElsewhereImage() { return *At("/Elsewhere").GetComponent<ui::Image>(); }
    ui::Text& ElsewhereText() { return *At("/Elsewhere").GetComponent<ui::Text>(); }
};

TEST(AlphaController, TakesTheGraphicsOfItsOwnObjectOverTheAuthoredOnes) {
    Fades f;
    // "Own" carries an image itself and uses that one. "Pointing" has no graphic of its own, so it
    // falls back to the authored text on another object.
    auto* own = f.At("/WorldCanvas/Own").GetComponent<AlphaController>();
    auto* pointing = f.At("/WorldCanvas/Pointing").GetComponent<AlphaController>();
    EXPECT_EQ(own->Image(), &f.OwnImage());
    EXPECT_EQ(own->Text(), nullptr);
    EXPECT_EQ(pointing->Image(), nullptr);
    EXPECT_EQ(pointing->Text(), &f.ElsewhereText());
}

TEST(OptimizedWorldCanvas, FadesTheMarkedGraphicsOverItsDurationAndSwitchesTheCanvas) {
    Fades f;
    f.s.t.Step(1);
    f.Fader().SetAlpha(0);
    EXPECT_TRUE(f.Canvas().Enabled());
    // Half a second is in the middle of the fade, and the 0.6 added below makes 1.1 seconds, just
    // past its end. The canvas has to stay on until then, or the fade would not be seen.
    f.s.t.Advance(0.5f);
    EXPECT_GT(f.OwnImage().Alpha(), 0);
    EXPECT_LT(f.OwnImage().Alpha(), 1);
    EXPECT_TRUE(f.Canvas().Enabled());
    f.s.t.Advance(0.6f);
    EXPECT_FLOAT_EQ(f.OwnImage().Alpha(), 0);
    EXPECT_FLOAT_EQ(f.ElsewhereText().Alpha(), 0);
    EXPECT_FLOAT_EQ(f.ElsewhereImage().Alpha(), 1); // not marked: the own image replaced it
    EXPECT_FALSE(f.Canvas().Enabled());

    f.Fader().SetAlpha(0.8f);
    EXPECT_TRUE(f.Canvas().Enabled()); // at once
    f.s.t.Advance(1.1f);
    EXPECT_FLOAT_EQ(f.OwnImage().Alpha(), 0.8f);
    EXPECT_TRUE(f.Canvas().Enabled());
}

TEST(OptimizedWorldCanvas, APendingSwitchOffIsNotCancelledByALaterFadeIn) {
    Fades f;
    f.s.t.Step(1);
    f.Fader().SetAlpha(0);
    f.s.t.Advance(0.4f);
    f.Fader().SetAlpha(1);
    EXPECT_TRUE(f.Canvas().Enabled());
    // By now 0.4 + 0.7 = 1.1 seconds have passed since the fade-out but only 0.7 since the
    // fade-in, so the switch-off is timed from the first call.
    f.s.t.Advance(0.7f); // the first delay has run out
    EXPECT_FALSE(f.Canvas().Enabled());
    f.s.t.Advance(1);
    EXPECT_FALSE(f.Canvas().Enabled());
    // Time alone does not bring the canvas back; it takes a new call with a visible alpha.
    f.Fader().SetAlpha(1);
    EXPECT_TRUE(f.Canvas().Enabled());
}

TEST(OptimizedWorldCanvas, TheSwitchOffWaitsInGameTime) {
    Fades f;
    f.s.t.Step(1);
    f.Fader().SetAlpha(0);
    // Time is stopped after the fade was asked for, so both the fade and the pending switch-off
    // have to stand still. Neither catches up on the three seconds: a further 1.1 in normal time
    // are needed.
    f.s.E().GetTime().SetTimeScale(0);
    f.s.t.Advance(3);
    EXPECT_TRUE(f.Canvas().Enabled());
    EXPECT_FLOAT_EQ(f.OwnImage().Alpha(), 1);
    f.s.E().GetTime().SetTimeScale(1);
    f.s.t.Advance(1.1f);
    EXPECT_FALSE(f.Canvas().Enabled());
}

} // namespace
} // namespace rk::test

/*
 * Pins down how a widget controller moves its graphic's alpha towards a clamped target and what it
 * switches off once the graphic is nearly invisible. In each frame the alpha covers a share of the
 * remaining distance, four times the scaled frame time and at most all of it. The optional hidden
 * rule then depends on the kind of graphic: a button stops responding, a lone image deactivates
 * its object and a text stops catching the pointer.
 */
#include "SettingsUiTestKit.h"

#include "platform/ui/Button.h"
#include "platform/ui/Image.h"
#include "platform/ui/Text.h"
#include "settings_ui/UIColorController.h"

#include <gtest/gtest.h>

#include <cmath>

namespace rk::test {
namespace {

// Adds the controller to an object that must already carry its graphics, since they are looked up
// when the object becomes active. The start value serves as both target and initial alpha.
UIColorController& Widget(SceneObject& o, float start, bool disableHidden = false) {
    // Authored fields are in place before creation, as the loader sets them.
    o.SetActive(false);
    auto& w = o.AddComponent<UIColorController>();
    w.currentColorAlpha = start;
    w.disableObjectHidden = disableHidden;
    o.SetActive(true);
    return w;
}

TEST(UIColorController, TargetIsClampedIntoZeroToOne) {
    struct Case {
        const char* name;
        float given, stored;
    };
    for (auto c : {Case{"above one", 1.7f, 1}, Case{"below zero", -0.2f, 0}, Case{"inside", 0.4f, 0.4f}}) {
        SCOPED_TRACE(c.name);
        SettingsUiScene s;
        auto& o = s.Create("W");
        o.AddComponent<ui::Image>();
        auto& w = Widget(o, 0);
        w.SetColorAlpha(c.given);
        EXPECT_FLOAT_EQ(w.currentColorAlpha, c.stored);
    }
}

TEST(UIColorController, AlphaApproachesTheTargetByTheFrameShareOfItsRate) {
    struct Case {
        const char* name;
        float dt;
        float timeScale;
        int frames;
        float expected;
    };
    // In the second case the first frame reaches 0.08 and the next adds 0.08 of the remaining
    // 0.92, giving 0.1536. At 0.3 s the share would be 1.2, so it is capped at 1.
    const Case cases[] = {
        {"one frame at 50 fps covers 4 x 0.02 of the way", 0.02f, 1, 1, 0.08f},
        {"two frames compound", 0.02f, 1, 2, 0.08f + 0.92f * 0.08f},
        {"a frame of 0.25 s lands on the target", 0.25f, 1, 1, 1},
        {"a longer frame never overshoots", 0.3f, 1, 1, 1},
        {"time stopped, nothing moves", 0.02f, 0, 5, 0},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        SettingsUiScene s;
        auto& o = s.Create("W");
        auto& image = o.AddComponent<ui::Image>();
        auto& w = Widget(o, 0);
        EXPECT_FLOAT_EQ(image.Alpha(), 0); // the authored target is the alpha at creation
        w.SetColorAlpha(1);
        s.E().GetTime().SetTimeScale(c.timeScale);
        s.t.Step(c.frames, c.dt);
        EXPECT_NEAR(image.Alpha(), c.expected, 1e-5f);
    }
}

TEST(UIColorController, AWidgetWithoutGraphicRemovesItself) {
    SettingsUiScene s;
    auto& o = s.Create("Empty");
    Widget(o, 1);
    s.t.Step(1);
    EXPECT_EQ(o.GetComponent<UIColorController>(), nullptr);
    // The removed widget must also leave the list of per-frame callbacks, or the scene would keep
    // calling it.
    EXPECT_EQ(s.S().ListedCount(ListedHook::Frame), 0u);
}

TEST(UIColorController, TextBesideAnImageKeepsItsCreationAlphaWhileTheImageFades) {
    SettingsUiScene s;
    auto& o = s.Create("Both");
    // The text is added first, yet the image is the one that fades, so the choice does not follow
    // the order of the components.
    auto& text = o.AddComponent<ui::Text>();
    auto& image = o.AddComponent<ui::Image>();
    auto& w = Widget(o, 0.5f);
    w.SetColorAlpha(0);
    s.t.Step(10);
    EXPECT_FLOAT_EQ(text.Alpha(), 0.5f);
    // The bound allows one frame less than was run: at 0.02 s per frame, ten frames leave about
    // 0.217, below the nine-frame value of about 0.236.
    EXPECT_LT(image.Alpha(), 0.5f * std::pow(0.92f, 9.0f));
}

TEST(UIColorController, ButtonFadesItsTargetImageAndIgnoresPressesOnceHidden) {
    SettingsUiScene s;
    auto& o = s.Create("Button");
    auto& image = o.AddComponent<ui::Image>();
    auto& button = o.AddComponent<ui::Button>();
    button.targetGraphic = Ref<ui::Graphic>(&image);
    int clicks = 0;
    button.onClick.AddListener([&] { ++clicks; });
    auto& w = Widget(o, 1, true);
    w.SetColorAlpha(0);
    s.t.Step(1, 0.2f); // 1 -> 0.2: still shown
    button.Press();
    EXPECT_EQ(clicks, 1);
    s.t.Step(2, 0.2f); // 0.2 -> 0.04 -> 0.008: hidden
    // The object has to stay active for a button, because the controller needs further frames to
    // enable it again.
    EXPECT_TRUE(o.ActiveSelf());
    EXPECT_GT(image.Alpha(), 0); // still drawn at its low alpha
    EXPECT_FALSE(button.Enabled());
    button.Press();
    EXPECT_EQ(clicks, 1);
    w.SetColorAlpha(1);
    // One frame lifts the alpha from 0.008 to about 0.80, well above the hidden limit.
    s.t.Step(1, 0.2f);
    EXPECT_TRUE(button.Enabled());
}

TEST(UIColorController, HiddenImageDeactivatesItsObjectUntilSomethingElseShowsIt) {
    SettingsUiScene s;
    auto& o = s.Create("Image");
    auto& image = o.AddComponent<ui::Image>();
    auto& w = Widget(o, 1, true);
    w.SetColorAlpha(0);
    s.t.Step(1, 0.2f);
    EXPECT_TRUE(o.ActiveSelf());
    s.t.Step(1, 0.2f); // 0.04: at or below the hidden alpha
    EXPECT_FALSE(o.ActiveSelf());
    const float hiddenAlpha = image.Alpha();
    w.SetColorAlpha(1);
    // An inactive object gets no frames, so a new target alone cannot bring the image back; it is
    // only stored until the object is activated.
    s.t.Step(5);
    EXPECT_FALSE(o.ActiveSelf());
    EXPECT_FLOAT_EQ(image.Alpha(), hiddenAlpha);
    o.SetActive(true);
    s.t.Step(1, 0.2f); // the fade resumes from where it stopped
    // The remaining distance is measured from the stopped alpha: from 0.04 the frame covers 0.8 of
    // 0.96 and reaches 0.808.
    EXPECT_NEAR(image.Alpha(), hiddenAlpha + (1 - hiddenAlpha) * 0.8f, 1e-5f);
    EXPECT_TRUE(o.ActiveSelf());
}

TEST(UIColorController, HiddenTextStopsCatchingThePointer) {
    struct Case {
        const char* name;
        float target;
        bool catches;
    };
    // The targets 0.04 and 0.06 enclose the hidden limit from both sides.
    for (auto c : {Case{"faded out", 0, false}, Case{"just below", 0.04f, false}, Case{"just above", 0.06f, true}}) {
        SCOPED_TRACE(c.name);
        SettingsUiScene s;
        auto& o = s.Create("Text");
        auto& text = o.AddComponent<ui::Text>();
        auto& w = Widget(o, 1, true);
        w.SetColorAlpha(c.target);
        s.t.Step(1, 0.25f); // lands on the target
        EXPECT_EQ(text.raycastTarget, c.catches);
        // Text loses only its pointer target, and its object stays active.
        EXPECT_TRUE(o.ActiveSelf());
    }
}

TEST(UIColorController, WithoutTheHiddenRuleNothingIsSwitchedOff) {
    SettingsUiScene s;
    auto& o = s.Create("Image");
    o.AddComponent<ui::Image>();
    auto& w = Widget(o, 1, false);
    w.SetColorAlpha(0);
    s.t.Step(3, 0.25f);
    EXPECT_TRUE(o.ActiveSelf());
}

} // namespace
} // namespace rk::test

/*
 * Observes a panel that fades all graphics below it and disables its canvas some time after a fade
 * to zero. The fades and the delayed switch-off run on engine time and are independent of each
 * other, so a later fade in does not cancel a switch-off. Each test advances time in portions that
 * land before and after the moments of interest.
 */
#include "SettingsUiTestKit.h"

#include "platform/tween/TweenManager.h"
#include "platform/ui/Canvas.h"
#include "platform/ui/Image.h"
#include "platform/ui/Text.h"
#include "settings_ui/UITweenUser.h"

#include <gtest/gtest.h>

namespace rk::test {
namespace {

struct Panel {
    SettingsUiScene s{SettingsUiFixtureDir()};
    // No frame is run here, so a test can watch the starting fade from its beginning.
    Panel() { EXPECT_EQ(s.t.Load("Fades"), std::nullopt); }
    SceneObject& At(const char* path) { return *s.S().FindObject(path); }
    UITweenUser& Fader() { return *At("/Panel").GetComponent<UITweenUser>(); }
    ui::Canvas& Canvas() { return *At("/Panel").GetComponent<ui::Canvas>(); }
    float TitleAlpha() { return At("/Panel/Title").GetComponent<ui::Text>()->Alpha(); }
    float HiddenImageAlpha() { return At("/Panel/Hidden").GetComponent<ui::Image>()->Alpha(); }
    float DeepTextAlpha() { return At("/Panel/Hidden/Deep").GetComponent<ui::Text>()->Alpha(); }
};

TEST(UITweenUser, FadesEverythingBelowToItsStartAlphaInactiveObjectsIncluded) {
    Panel p;
    p.s.t.Advance(0.25f);
    EXPECT_GT(p.TitleAlpha(), 0);
    EXPECT_LT(p.TitleAlpha(), 1);
    // Altogether 0.55 s have passed, and the fade seen partway at 0.25 s has finished.
    p.s.t.Advance(0.3f);
    EXPECT_FLOAT_EQ(p.TitleAlpha(), 1);
    EXPECT_FLOAT_EQ(p.HiddenImageAlpha(), 1);
    EXPECT_FLOAT_EQ(p.DeepTextAlpha(), 1);
    EXPECT_TRUE(p.Canvas().Enabled());
}

TEST(UITweenUser, FadingToZeroSwitchesTheCanvasOffAfterTheDuration) {
    Panel p;
    // Lets the starting fade finish, so that the next one begins from full alpha.
    p.s.t.Advance(0.6f);
    p.Fader().SetAlpha(0);
    p.s.t.Advance(0.4f);
    EXPECT_TRUE(p.Canvas().Enabled());
    p.s.t.Advance(0.2f);
    EXPECT_FALSE(p.Canvas().Enabled());
    EXPECT_FLOAT_EQ(p.TitleAlpha(), 0);
}

TEST(UITweenUser, APendingSwitchOffIsNotCancelledByALaterFadeIn) {
    Panel p;
    p.s.t.Advance(0.6f);
    p.Fader().SetAlpha(0);
    p.s.t.Advance(0.2f);
    p.Fader().SetAlpha(1);
    EXPECT_TRUE(p.Canvas().Enabled());
    // 0.6 s have now passed since the fade out began.
    p.s.t.Advance(0.4f); // the switch-off of the fade out comes due
    EXPECT_FALSE(p.Canvas().Enabled());
    p.s.t.Advance(0.5f);
    EXPECT_FLOAT_EQ(p.TitleAlpha(), 1); // faded in on a canvas that stays off
    EXPECT_FALSE(p.Canvas().Enabled());
}

TEST(UITweenUser, ADestroyedPanelTakesItsPendingSwitchOffWithIt) {
    Panel p;
    p.s.t.Advance(0.6f);
    p.Fader().SetAlpha(0);
    Destroy(p.At("/Panel"));
    p.s.t.Step(2); // well inside the interval
    EXPECT_EQ(p.s.S().FindObject("/Panel"), nullptr);
    // The count covers the running fades as well as the waiting switch-off.
    EXPECT_EQ(p.s.E().Tweens().Count(), 0);
    // Runs past the time when the switch-off would have come due, with its canvas already gone.
    p.s.t.Advance(1);
}

} // namespace
} // namespace rk::test

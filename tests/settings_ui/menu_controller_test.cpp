/*
 * Drives a pause menu with scripted key presses and checks what follows from its state: the time
 * scale, a blur that grows while the menu is open and decays after it closes, and the alpha of the
 * widgets. The menu sets the time scale from its own state, and the blur moves by a fixed share
 * per frame, so it still grows while time stands still. The widgets fade in scaled time and
 * therefore wait until the menu closes. Frame counts matter throughout, because the expected sizes
 * are computed from them.
 */
#include "SettingsUiTestKit.h"

#include "platform/render/ImageEffects.h"
#include "platform/ui/Image.h"
#include "settings_ui/MenuController.h"
#include "settings_ui/UIColorController.h"

#include <gtest/gtest.h>

#include <cmath>

namespace rk::test {
namespace {

// The order of the members matters: they are initialised as declared, and the references are to
// components created in the scene of `s`, which therefore has to come first.
struct Menu {
    SettingsUiScene s;
    Blur& blur;
    UIColorController& widget;
    MenuController& menu;

    Menu() : blur(s.Create("Camera").AddComponent<Blur>()), widget(MakeWidget(s)), menu(s.Create("Menu").AddComponent<MenuController>()) {
        // The blur starts at zero and switched off, so whatever size or enabled state a test sees
        // was set by the menu.
        blur.blurSize = 0;
        blur.SetEnabled(false);
        menu.blur = Ref<Blur>(&blur);
        menu.uiColorControllers = {Ref<UIColorController>(&widget)};
    }
    // Static because the constructor calls it in its initialiser list, before the Menu is
    // complete.
    static UIColorController& MakeWidget(SettingsUiScene& s) {
        auto& o = s.Create("Panel");
        o.AddComponent<ui::Image>();
        return o.AddComponent<UIColorController>();
    }
    float WidgetAlpha() { return widget.Owner().GetComponent<ui::Image>()->Alpha(); }
};

TEST(MenuController, ClosedHoldsTheTimeScaleAtOneWhateverElseSetsIt) {
    Menu m;
    m.s.t.Step(1);
    // A slowed, a stopped and a sped-up value: the closed menu has to put back 1 in the next frame
    // whichever it finds.
    for (float other : {0.05f, 0.0f, 3.0f}) {
        m.s.E().GetTime().SetTimeScale(other);
        m.s.t.Step(1);
        EXPECT_FLOAT_EQ(m.s.TimeScale(), 1);
    }
    EXPECT_FALSE(m.menu.MenuState());
    EXPECT_FALSE(m.blur.Enabled());
}

TEST(MenuController, OpeningStopsTimeGrowsTheBlurAndShowsTheWidgets) {
    Menu m;
    PlayInput(m.s.E(), KeyPresses("Tab", {2}, 12));
    m.s.t.Step(1);
    EXPECT_FALSE(m.menu.MenuState());
    m.s.t.Step(1); // the key went down
    EXPECT_TRUE(m.menu.MenuState());
    // This is the alpha the widget heads for, and it changes at once. The alpha of the image
    // follows in scaled time, which is why it is read separately below.
    EXPECT_FLOAT_EQ(m.widget.currentColorAlpha, 1);
    EXPECT_FLOAT_EQ(m.s.TimeScale(), 0);
    EXPECT_TRUE(m.blur.Enabled());
    // Each open frame closes 5% of the gap to 10, so the first one gives 10 × 0.05 = 0.5.
    EXPECT_NEAR(m.blur.blurSize, 0.5f, 1e-5f);
    const float alphaWhenOpened = m.WidgetAlpha();
    m.s.t.Step(9); // ten open frames: size 10 × (1 − 0.95^10), per frame whatever its length
    EXPECT_NEAR(m.blur.blurSize, 10 * (1 - std::pow(0.95f, 10.0f)), 1e-4f);
    EXPECT_FLOAT_EQ(m.s.TimeScale(), 0);
    EXPECT_FLOAT_EQ(m.WidgetAlpha(), alphaWhenOpened); // scaled time stands still
    EXPECT_TRUE(m.menu.MenuState());
}

TEST(MenuController, ClosingRestartsTimeAndTheBlurDecaysThenSwitchesOff) {
    Menu m;
    // Tab opens the menu in frame 1 and closes it in frame 41, which makes exactly 40 open frames
    // and a size of about 8.71.
    PlayInput(m.s.E(), KeyPresses("Tab", {1, 41}, 400));
    m.s.t.Step(40); // open for 40 frames
    const float openSize = m.blur.blurSize;
    EXPECT_NEAR(openSize, 10 * (1 - std::pow(0.95f, 40.0f)), 1e-3f);
    m.s.t.Step(1); // closed
    EXPECT_FALSE(m.menu.MenuState());
    EXPECT_FLOAT_EQ(m.widget.currentColorAlpha, 0);
    EXPECT_FLOAT_EQ(m.s.TimeScale(), 1);
    // The frame that closes the menu already counts as the first frame of decay.
    EXPECT_NEAR(m.blur.blurSize, openSize * 0.95f, 1e-4f);
    EXPECT_TRUE(m.blur.Enabled());
    // The size reaches 0.01 after n frames with openSize × 0.95^n <= 0.01.
    const int n = static_cast<int>(std::ceil(std::log(0.01f / openSize) / std::log(0.95f)));
    // Here n is 132. With the closing frame counted, n - 2 more frames make 131 decays, one short
    // of the limit. The two steps after that pass it with one frame to spare for rounding.
    m.s.t.Step(n - 2);
    EXPECT_TRUE(m.blur.Enabled());
    EXPECT_GT(m.blur.blurSize, 0.01f);
    m.s.t.Step(2);
    EXPECT_FALSE(m.blur.Enabled());
    EXPECT_EQ(m.blur.blurSize, 0);
    m.s.t.Step(10, 0.25f);
    EXPECT_FLOAT_EQ(m.WidgetAlpha(), 0); // faded out in normal time
}

TEST(MenuController, KeyOnTwoConsecutiveFramesOpensAndClosesWithTheBlurDecayingFromThere) {
    Menu m;
    PlayInput(m.s.E(), KeyPresses("Tab", {1, 2}, 5));
    m.s.t.Step(1);
    EXPECT_TRUE(m.menu.MenuState());
    EXPECT_FLOAT_EQ(m.s.TimeScale(), 0);
    m.s.t.Step(1);
    EXPECT_FALSE(m.menu.MenuState());
    EXPECT_FLOAT_EQ(m.s.TimeScale(), 1);
    // One frame of growth to 0.5, then one of decay: 0.5 × 0.95 = 0.475.
    EXPECT_NEAR(m.blur.blurSize, 0.5f * 0.95f, 1e-6f);
    EXPECT_FLOAT_EQ(m.widget.currentColorAlpha, 0);
}

TEST(MenuController, AnAuthoredKeyReplacesTab) {
    Menu m;
    // Tab is played first to show that it no longer opens the menu. The second PlayInput counts
    // its frames from 1 again.
    m.menu.controllButton = KeyCode::Escape;
    PlayInput(m.s.E(), KeyPresses("Tab", {1}, 3));
    m.s.t.Step(1);
    EXPECT_FALSE(m.menu.MenuState());
    PlayInput(m.s.E(), KeyPresses("Escape", {1}, 3));
    m.s.t.Step(1);
    EXPECT_TRUE(m.menu.MenuState());
}

TEST(MenuController, WithoutBlurTheMenuStillStopsTime) {
    Menu m;
    // The Blur component stays in the scene, but the menu no longer refers to it. The second frame
    // shows that time is still held at zero after the opening.
    m.menu.blur = nullptr;
    PlayInput(m.s.E(), KeyPresses("Tab", {1}, 3));
    m.s.t.Step(2);
    EXPECT_TRUE(m.menu.MenuState());
    EXPECT_FLOAT_EQ(m.s.TimeScale(), 0);
}

} // namespace
} // namespace rk::test

/*
 * Exercises the settings panel on a loaded fixture scene, looking at two separate things: which of
 * the four windows are active and whether the canvas component is enabled. Page operations change
 * both in the same call. Hiding clears the windows at once but leaves the canvas to a delayed
 * switch-off, so the tests advance time to either side of that moment.
 */
#include "SettingsUiTestKit.h"

#include "platform/ui/Button.h"
#include "platform/ui/Canvas.h"
#include "settings_ui/SettingsPanel.h"

#include <gtest/gtest.h>

#include <vector>

namespace rk::test {
namespace {

// Loads and starts a fresh scene for each instance. The constructor uses EXPECT because the ASSERT
// macros return from the function, which a constructor does not allow.
struct Panel {
    SettingsUiScene s{SettingsUiFixtureDir()};
    Panel() {
        EXPECT_EQ(s.t.Load("Settings"), std::nullopt);
        s.t.Step(1);
    }
    SettingsPanel& P() { return *s.S().Find<SettingsPanel>(); }
    bool CanvasOn() { return s.S().FindObject("/SettingsCanvas")->GetComponent<ui::Canvas>()->Enabled(); }
    // Reads the object's own active switch, so a window can count as shown while the canvas is
    // disabled.
    bool Shown(const char* name) { return s.S().FindObject("/SettingsCanvas")->FindChild(name)->ActiveSelf(); }
    /// Buttons, graphics, audio, game.
    std::vector<bool> Windows() { return {Shown("Buttons"), Shown("Graphics"), Shown("Audio"), Shown("Game")}; }
};

using Shown = std::vector<bool>;

TEST(SettingsPanel, EachPageOperationShowsItsPageAndTheButtonsFromAnyState) {
    struct Case {
        const char* name;
        void (SettingsPanel::*open)();
        Shown windows;
    };
    const Case cases[] = {
        {"graphics", &SettingsPanel::SetGraphics, {true, true, false, false}},
        {"audio", &SettingsPanel::SetAudio, {true, false, true, false}},
        {"game", &SettingsPanel::SetGame, {true, false, false, true}},
    };
    for (const Case& from : cases) {
        for (const Case& to : cases) {
            SCOPED_TRACE(std::string(from.name) + " to " + to.name);
            // A new panel for each of the nine pairs keeps one pair's state out of the next;
            // opening the same page twice is among them.
            Panel p;
            (p.P().*from.open)();
            EXPECT_EQ(p.Windows(), from.windows);
            (p.P().*to.open)(); // in the same frame, no transition
            EXPECT_EQ(p.Windows(), to.windows);
            EXPECT_TRUE(p.CanvasOn());
        }
    }
}

TEST(SettingsPanel, AButtonBoundInSceneDataOpensItsPage) {
    Panel p;
    p.P().SetGraphics();
    // The press goes from graphics to audio, so the result can only come from the button's
    // binding.
    p.s.S().FindObject("/SettingsCanvas/Buttons")->GetComponent<ui::Button>()->Press();
    EXPECT_EQ(p.Windows(), (Shown{true, false, true, false}));
}

TEST(SettingsPanel, HideHidesEverythingAtOnceAndTheCanvasAfterItsDuration) {
    Panel p;
    p.P().SetAudio();
    p.P().Hide();
    EXPECT_EQ(p.Windows(), (Shown{false, false, false, false}));
    EXPECT_TRUE(p.CanvasOn());
    // The canvas is still on 0.4 s after hiding and off by 0.6 s.
    p.s.t.Advance(0.4f);
    EXPECT_TRUE(p.CanvasOn());
    p.s.t.Advance(0.2f);
    EXPECT_FALSE(p.CanvasOn());
}

TEST(SettingsPanel, APageOpenedWhileHidingVanishesWhenTheSwitchOffComes) {
    Panel p;
    p.P().SetGraphics();
    p.P().Hide();
    p.s.t.Advance(0.2f);
    p.P().SetGame();
    EXPECT_EQ(p.Windows(), (Shown{true, false, false, true}));
    EXPECT_TRUE(p.CanvasOn());
    // This makes 0.6 s since Hide(), enough for its switch-off to come due.
    p.s.t.Advance(0.4f);
    EXPECT_FALSE(p.CanvasOn()); // the pending switch-off still ran
    EXPECT_EQ(p.Windows(), (Shown{true, false, false, true}));
    p.P().SetAudio(); // a further page operation brings it back
    EXPECT_TRUE(p.CanvasOn());
    p.s.t.Advance(1);
    EXPECT_TRUE(p.CanvasOn());
}

} // namespace
} // namespace rk::test

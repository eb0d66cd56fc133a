/*
 * Drives the accessibility page through its rows and setters and checks the effect in three
 * places: the row's text, the saved keys and the interface system. AccessibilityScene builds an
 * engine, a canvas and the page over a data folder the caller picks. Handing the same folder to a
 * second scene therefore plays the part of a restart. One test writes the store before the page
 * exists, and another hovers a button to read the tint it really gets.
 */
#include "SettingsUiTestKit.h"

#include "platform/prefs/PrefsStore.h"
#include "platform/ui/Button.h"
#include "platform/ui/Canvas.h"
#include "platform/ui/Image.h"
#include "platform/ui/RectTransform.h"
#include "platform/ui/Text.h"
#include "platform/ui/UiFactory.h"
#include "platform/ui/UiSystem.h"
#include "save/SaveKeys.h"
#include "save/SaveSystem.h"
#include "settings_ui/AccessibilityPage.h"

#include <gtest/gtest.h>

#include <cmath>

namespace rk::test {
namespace {

/// The Accessibility page on a canvas of its own, in an engine whose store is in `dataDir`.
struct AccessibilityScene {
    SettingsUiScene s;
    ui::Canvas* canvas = nullptr;
    AccessibilityPage* page = nullptr;
    explicit AccessibilityScene(const std::string& dataDir) : s(FixtureContentDir(), dataDir) {
        canvas = &ui::MakeCanvas(s.S(), "Settings");
        ui::RectTransform& rect = ui::MakeRect(s.S(), "Accessibility", &canvas->Owner(), {0.5f, 0.5f}, {0, 0}, {900, 500});
        page = &rect.Owner().AddComponent<AccessibilityPage>();
        // The page's first frame runs here, before a test reads its rows or what it applied from
        // the store.
        s.t.Step(1);
    }
    // Looked up on each call rather than kept, because the system belongs to a scene: after
    // NewEmptyScene this gives the new scene's one, while `canvas` and `page` were made in the old
    // one.
    ui::UiSystem& Ui() { return *ui::UiSystem::Of(s.S()); }
    static std::string Shown(const SettingsRow& row) { return row.value->text; }
};

// The inner block ends the first engine before the second opens the same folder, so what `next`
// shows can only have come from the saved store.
TEST(AccessibilityPage, EveryChoiceAppliesAtOnceIsSavedAndHoldsAfterARestart) {
    TempDir data;
    {
        AccessibilityScene a(data.Path().string());
        const SaveSystem save(a.s.E().Prefs());
        // Taken before the first press, while the fresh store still means a scale of 100 %, so the
        // first case can expect 1.25 times this value.
        const float fullHd = a.canvas->ComputeScale(a.Ui().ScreenSize());
        struct Case {
            const char* name;
            const SettingsRow& row;
            const char* shown;
            std::function<bool()> applied;
        };
        // The cases run in order on one page and build on each other: the first press of the scale
        // row goes from 100 to 125 %, and only then does the second reach 150 %.
        const Case cases[] = {
            {"a larger interface", a.page->ScaleRow(), "125 %",
             [&] {
                 a.Ui().UpdateLayout();
                 return std::abs(a.canvas->ScaleFactor() - fullHd * 1.25f) < 1e-5f;
             }},
            {"larger still", a.page->ScaleRow(), "150 %", [&] { return save.LoadFloat(SaveKeys::kInterfaceScale) == 1.5f; }},
            {"the colour-safe palette", a.page->PaletteRow(), "On",
             [&] { return a.Ui().ColourSafe() && save.LoadBool(SaveKeys::kColourSafePalette); }},
            {"no camera shake", a.page->ShakeRow(), "Off", [&] { return save.LoadBool(SaveKeys::kCameraShakeOff); }},
            {"no camera roll", a.page->RollRow(), "Off", [&] { return save.LoadBool(SaveKeys::kCameraRollOff); }},
        };
        for (const Case& c : cases) {
            SCOPED_TRACE(c.name);
            c.row.button->Press();
            a.s.t.Step(1);
            EXPECT_EQ(AccessibilityScene::Shown(c.row), c.shown);
            EXPECT_TRUE(c.applied());
        }
        // A new scene's interface starts with the player's choices.
        a.s.E().NewEmptyScene("Next");
        // These values are not set on the new scene by the test; they have to be carried over from
        // the choices made in the old one.
        EXPECT_EQ(a.Ui().InterfaceScale(), 1.5f);
        EXPECT_TRUE(a.Ui().ColourSafe());
    }
    AccessibilityScene next(data.Path().string());
    EXPECT_EQ(next.Ui().InterfaceScale(), 1.5f);
    EXPECT_EQ(AccessibilityScene::Shown(next.page->ScaleRow()), "150 %");
    EXPECT_EQ(AccessibilityScene::Shown(next.page->PaletteRow()), "On");
    EXPECT_EQ(AccessibilityScene::Shown(next.page->ShakeRow()), "Off");
    // From 150 % three steps pass 200 % and end at 100 %.
    for (int i = 0; i < 3; ++i) next.page->NextInterfaceScale();
    EXPECT_EQ(next.Ui().InterfaceScale(), 1) << "after 200 % the steps start over";
}

// A saved 0.2 is raised to 1, 9 is lowered to 2, and 1.75 is kept as it is, so a value inside the
// range is not replaced.
TEST(AccessibilityPage, TheScaleStaysWithin100And200PercentWhateverTheStoreSays) {
    for (auto [saved, used] : {std::pair{0.2f, 1.0f}, {1.75f, 1.75f}, {9.0f, 2.0f}}) {
        SCOPED_TRACE(saved);
        TempDir data;
        {
            // Writes the raw value with no page around to limit it. The block closes this engine
            // before the next one reads the folder.
            SettingsUiScene s(FixtureContentDir(), data.Path().string());
            s.E().Prefs().SetFloat(SaveKeys::kInterfaceScale, saved);
        }
        AccessibilityScene a(data.Path().string());
        EXPECT_EQ(a.Ui().InterfaceScale(), used);
    }
}

// Under the colour-safe palette the states of a control differ in brightness, whatever hues
// the scene gave them: here a hovered button, authored to turn from blue to red.
TEST(AccessibilityPage, TheColourSafePaletteTintsControlStatesByBrightness) {
    struct Case {
        const char* name;
        bool colourSafe;
        Rgba hovered;
    };
    for (auto c : {Case{"authored tints", false, {1, 0.2f, 0.2f, 1}}, Case{"colour-safe", true, {0.8f, 0.8f, 0.8f, 1}}}) {
        SCOPED_TRACE(c.name);
        TempDir data;
        AccessibilityScene a(data.Path().string());
        // Set before the button is made, so the palette has to reach controls created after the
        // switch too.
        a.page->SetColourSafe(c.colourSafe);
        // The button is centred 400 units from the middle and 60 high, so it covers 370 to 430.
        // The page ends at 250, which leaves nothing of it under the pointer.
        ui::Button& b = ui::MakeButton(a.s.S(), "Red", &a.canvas->Owner(), {0.5f, 0.5f}, {0, 400}, {200, 60}, "Go");
        b.colors.highlightedColor = {1, 0.2f, 0.2f, 1};
        // The layout must be up to date before the screen rectangle is read, or the pointer could
        // miss the button.
        a.Ui().UpdateLayout();
        const ui::UiRect r = b.Owner().GetComponent<ui::RectTransform>()->ScreenRect();
        a.Ui().PointerMove(r.Center());
        a.Ui().UpdateLayout();
        EXPECT_EQ(b.targetGraphic->Tint(), c.hovered);
    }
}

} // namespace
} // namespace rk::test

/*
 * Presses the rows of a display settings page and checks that the graphics settings and the row's
 * text change at once, then reads the saved values back through a second engine on the same data
 * directory. It also covers a display mode changed from outside the page, the round of window
 * sizes and a saved size that makes no sense. The saved vertical sync is checked together with the
 * frame-rate component, which takes it into account when it starts.
 */
#include "SettingsUiTestKit.h"

#include "platform/core/Services.h"
#include "platform/render/GraphicsSettings.h"
#include "platform/ui/Button.h"
#include "platform/ui/Canvas.h"
#include "platform/ui/RectTransform.h"
#include "platform/ui/Text.h"
#include "platform/ui/UiFactory.h"
#include "save/SaveKeys.h"
#include "save/SaveSystem.h"
#include "settings_ui/DisplayPage.h"
#include "settings_ui/MaxFPSChanger.h"

#include <gtest/gtest.h>

namespace rk::test {
namespace {

/// The Display page on a canvas of its own, in an engine whose store is in `dataDir`.
struct DisplayScene {
    SettingsUiScene s;
    DisplayPage* page = nullptr;
    explicit DisplayScene(const std::string& dataDir) : s(FixtureContentDir(), dataDir) {
        ui::Canvas& canvas = ui::MakeCanvas(s.S(), "Settings");
        ui::RectTransform& rect = ui::MakeRect(s.S(), "Display", &canvas.Owner(), {0.5f, 0.5f}, {0, 0}, {900, 500});
        page = &rect.Owner().AddComponent<DisplayPage>();
        s.t.Step(1);
    }
    GraphicsSettings& Graphics() { return s.E().GetServices().Graphics(); }
    static std::string Shown(const SettingsRow& row) { return row.value->text; }
};

TEST(DisplayPage, EachRowAppliesAtOnceAndTheNextStartOpensTheWindowSoAndKeepsVSync) {
    TempDir data;
    {
        // This engine ends with the block, before the second one opens the same directory.
        DisplayScene d(data.Path().string());
        EXPECT_EQ(DisplayScene::Shown(d.page->ModeRow()), "Window");
        EXPECT_EQ(DisplayScene::Shown(d.page->SizeRow()), "1280 x 720");
        EXPECT_EQ(DisplayScene::Shown(d.page->VSyncRow()), "On");
        struct Case {
            const char* name;
            const SettingsRow& row;
            DisplayMode mode;
            int vsync;
            const char* shown;
        };
        // The rows build on each other, so their order matters: each press starts from the state
        // the one before it left. Full screen keeps 1280 x 720, the size then steps while in full
        // screen, and the return to a window keeps 1600 x 900.
        const Case cases[] = {
            {"full screen", d.page->ModeRow(), {true, 1280, 720}, 1, "Full screen"},
            {"the next size", d.page->SizeRow(), {true, 1600, 900}, 1, "1600 x 900"},
            {"back to a window", d.page->ModeRow(), {false, 1600, 900}, 1, "Window"},
            {"vertical sync off", d.page->VSyncRow(), {false, 1600, 900}, 0, "Off"},
        };
        for (const Case& c : cases) {
            SCOPED_TRACE(c.name);
            c.row.button->Press();
            // No frame runs between the press and these checks, so the press itself has to apply
            // the change and rewrite the row.
            EXPECT_EQ(d.Graphics().Display(), c.mode);
            EXPECT_EQ(d.Graphics().VSyncCount(), c.vsync);
            EXPECT_EQ(DisplayScene::Shown(c.row), c.shown);
        }
        // A full-screen key changes the mode behind the page's back: the page shows it.
        d.Graphics().SetDisplay({true, 1600, 900});
        // The page picks up the outside change in its next frame. That change is not a choice made
        // on the page: the next start below still finds the window mode saved.
        d.s.t.Step(1);
        EXPECT_EQ(DisplayScene::Shown(d.page->ModeRow()), "Full screen");
    }
    SettingsUiScene next(FixtureContentDir(), data.Path().string());
    const SaveSystem save(next.E().Prefs());
    EXPECT_EQ(DisplayPage::SavedMode(save), (DisplayMode{false, 1600, 900}));
    EXPECT_EQ(DisplayPage::SavedVSync(save), 0);
    // The frame-rate cap of a scene switches vertical sync off at its start, and keeps the
    // player's choice when it is on.
    save.SaveInt(SaveKeys::kDisplayVSync, 1);
    // The component would normally set the count to 0, so the 1 expected here can only come from
    // the saved choice.
    next.Create("Fps").AddComponent<MaxFPSChanger>();
    EXPECT_EQ(next.E().GetServices().Graphics().VSyncCount(), 1);
}

TEST(DisplayPage, TheWindowSizesStepRoundAndABrokenSavedSizeKeepsTheDefault) {
    TempDir data;
    DisplayScene d(data.Path().string());
    std::vector<std::string> seen;
    // One step per size ends where it began. From the default 1280 x 720 the sizes go up to 2560 x
    // 1440, then wrap to the smallest, 960 x 540, and come back.
    for (size_t i = 0; i < DisplayPage::WindowSizes().size(); ++i) {
        d.page->NextWindowSize();
        seen.push_back(DisplayScene::Shown(d.page->SizeRow()));
    }
    EXPECT_EQ(seen, (std::vector<std::string>{"1600 x 900", "1920 x 1080", "2560 x 1440", "960 x 540", "1280 x 720"}));
    const SaveSystem save(d.s.E().Prefs());
    // The bad width alone is enough to discard the saved size: the result is a default
    // DisplayMode, not -5 combined with the saved height.
    save.SaveInt(SaveKeys::kDisplayWidth, -5);
    EXPECT_EQ(DisplayPage::SavedMode(save), DisplayMode{});
}

} // namespace
} // namespace rk::test

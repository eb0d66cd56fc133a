#include "SettingsUiTestKit.h"
#include "platform/ui/UiPictureKit.h"

#include "platform/render/Window.h"
#include "platform/ui/Text.h"
#include "platform/ui/UiModule.h"
#include "platform/ui/UiRenderer.h"
#include "platform/ui/UiSystem.h"

#include <gtest/gtest.h>

namespace rk::test {
namespace {

/// The content folder of the settings pages' fixture scenes (tests/fixtures/settings_pages).
std::string PagesFixtureDir() { return std::string(RK_SOURCE_DIR) + "/tests/fixtures/settings_pages"; }

// Every text of the settings pages and the controls help, at both ends of the interface
// scale, shows ink at a contrast of 4.5:1 or more against what is behind it, and lies within
// the window (a page at 200 % still fits a 1280 × 720 window).
TEST(SettingsPagesPicture, EveryTextReadsAt4point5To1AndFitsTheWindowAtBothEndsOfTheScale) {
    std::string error;
    WindowSettings settings;
    settings.hidden = true;
    settings.allowOffscreen = true;
    auto window = Window::Create(settings, error); // outlives the engines, whose interfaces free GL objects
    ASSERT_TRUE(window) << error;
    for (const char* scene : {"ControlsScreen", "DisplayScreen", "AccessibilityScreen", "HelpScreen"})
        for (float scale : {1.0f, 2.0f}) {
            SCOPED_TRACE(std::string(scene) + " at " + std::to_string(scale));
            SettingsUiScene s(PagesFixtureDir());
            ASSERT_FALSE(s.t.Load(scene));
            ui::UiSystem::Of(s.S())->SetInterfaceScale(scale);
            s.t.Step(2);
            Frame f;
            f.width = window->DrawableWidth();
            f.height = window->DrawableHeight();
            s.E().GetModule<ui::UiModule>()->DrawOverlay(s.E(), f.width, f.height);
            ui::UiRenderer::ReadPixels(f.width, f.height, f.rgba);
            int texts = 0;
            for (ui::Text* text : s.S().FindAll<ui::Text>()) {
                if (text->text.empty() || !text->IsActiveAndEnabled()) continue;
                SCOPED_TRACE(text->Owner().Path() + " \"" + text->text + "\"");
                ++texts;
                const ui::UiRect r = text->ScreenRect();
                EXPECT_TRUE(r.x >= 0 && r.y >= 0 && r.Right() <= f.width && r.Bottom() <= f.height);
                EXPECT_GE(InkOf(f, r).contrast, 4.5);
            }
            EXPECT_GE(texts, 5);
        }
}

} // namespace
} // namespace rk::test

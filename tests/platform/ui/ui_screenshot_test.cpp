#include "UiPictureKit.h"
#include "UiTestKit.h"

#include "app/AppSetup.h"
#include "platform/render/Image.h"
#include "platform/render/RenderModule.h"
#include "platform/render/Window.h"
#include "platform/ui/Dropdown.h"
#include "platform/ui/Font.h"
#include "platform/ui/PerformanceOverlay.h"
#include "platform/ui/RectTransform.h"
#include "platform/ui/Text.h"
#include "platform/ui/UiRenderer.h"
#include "platform/ui/Utf8.h"
#include "support/TestTypes.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <map>
#include <vector>

namespace rk::test {
namespace {

/// Draws the active scene's interface into an offscreen window and reads it back.
Frame Draw(TestScene& ts, Window& window, const std::string& file) {
    Frame f;
    f.width = window.DrawableWidth();
    f.height = window.DrawableHeight();
    auto& module = *ts.GetEngine().GetModule<ui::UiModule>();
    module.DrawOverlay(ts.GetEngine(), f.width, f.height);
    ui::UiRenderer::ReadPixels(f.width, f.height, f.rgba);
    rk::Image picture(f.width, f.height);
    std::copy(f.rgba.begin(), f.rgba.end(), picture.Data());
    EXPECT_FALSE(picture.SavePng(std::string(RK_BINARY_DIR) + "/" + file));
    return f;
}

std::unique_ptr<Window> OffscreenWindow() {
    WindowSettings settings;
    settings.width = 1280;
    settings.height = 720;
    settings.hidden = true;
    settings.allowOffscreen = true;
    std::string error;
    auto window = Window::Create(settings, error);
    EXPECT_TRUE(window) << error;
    return window;
}

TEST(UiScreenshot, OpenListAndEditedFieldDrawOnTop) {
    auto window = OffscreenWindow();
    ASSERT_TRUE(window);
    TestScene ts{TestSceneOptions{UiFixtureDir()}};
    EnsureUi(ts);
    ASSERT_FALSE(ts.Load("UiFixture"));
    ui::UiSystem& ui = *ui::UiSystem::Of(ts.GetScene()); // the loaded scene's own
    ts.Step(2);
    const auto rect = [&](const char* object) {
        ui.UpdateLayout();
        return ts.GetScene().FindObject(object)->GetComponent<ui::RectTransform>()->ScreenRect();
    };
    ui.Click(rect("/Canvas/Name").Center());
    ui.TypeText("Алиса");
    ui.PressKey(KeyCode::LeftArrow, true);
    ui.PressKey(KeyCode::LeftArrow, true); // the last two letters selected
    ui.Click(rect("/Canvas/Quality").Center()); // ends the edit, opens the list over the field
    ui.PressKey(KeyCode::Escape);
    ui.Click(rect("/Canvas/Name").Center());
    ui.PressKey(KeyCode::End);
    ui.PressKey(KeyCode::LeftArrow, true);
    ui.PressKey(KeyCode::LeftArrow, true);
    const Frame edited = Draw(ts, *window, "ui-fixture-editing.png");
    // The selection is drawn behind the last two letters, in the selection colour blended
    // over the field's light background.
    const ui::UiRect field = rect("/Canvas/Name/Text");
    const auto& layout = ts.GetScene().FindObject("/Canvas/Name/Text")->GetComponent<ui::Text>()->Layout();
    const Vec2 selectionStart = layout.caret[3] + field.Min();
    const std::uint8_t* px = edited.At(static_cast<int>(selectionStart.x) + 2, static_cast<int>(selectionStart.y) + 3);
    EXPECT_GT(px[2], px[0] + 10) << "bluish selection expected";

    ui.Click(rect("/Canvas/Quality").Center());
    const Frame open = Draw(ts, *window, "ui-fixture-open-list.png");
    ui.UpdateLayout();
    auto& quality = *ts.GetScene().FindObject("/Canvas/Quality")->GetComponent<ui::Dropdown>();
    ASSERT_TRUE(quality.IsExpanded());
    // The last item lies over the name field and shows its own label there.
    const ui::UiRect last = quality.ListItem(3)->GetComponent<ui::RectTransform>()->ScreenRect();
    const Ink ink = InkOf(open, {last.x + last.height, last.y, last.width - last.height * 1.2f, last.height});
    EXPECT_GT(ink.coverage, 0.02);
    EXPECT_GE(ink.contrast, 4.5);
}

TEST(UiScreenshot, WindowedFrameShowsTheInterfaceOverTheScene) {
    // The windowed loop's way: the renderer draws the scene, then the interface as its overlay,
    // before the frame is read back or presented.
    TypeRegistry types;
    RegisterAllTypes(types);
    RegisterTestTypes(types);
    EngineConfig config;
    config.assetsDir = UiFixtureDir();
    config.headless = false;
    Engine engine(config, types);
    auto window = OffscreenWindow();
    ASSERT_TRUE(window);
    engine.AddModule(std::make_unique<InputModule>());
    auto& render = static_cast<RenderModule&>(engine.AddModule(std::make_unique<RenderModule>(std::move(window))));
    ASSERT_EQ(render.StartError(), "");
    auto& ui = static_cast<ui::UiModule&>(engine.AddModule(std::make_unique<ui::UiModule>()));
    render.SetOverlay([&ui](ModuleHost& host, int width, int height) { ui.DrawOverlay(host, width, height); });
    render.SetKeepFrames(true);
    ASSERT_FALSE(engine.Scenes().LoadNow("UiFixture"));
    engine.RunFrame(1.0f / 60);
    engine.RunFrame(1.0f / 60);

    const rk::Image& frame = render.LastFrame();
    ASSERT_EQ(frame.Width(), 1280);
    const ui::UiRect play = engine.ActiveScene().FindObject("/Canvas/Play")->GetComponent<ui::RectTransform>()->ScreenRect();
    const rk::Image::Pixel p = frame.At(static_cast<int>(play.x + 12), static_cast<int>(play.Center().y));
    EXPECT_NEAR(p.r, 0.16 * 255, 12);
    EXPECT_NEAR(p.g, 0.36 * 255, 12);
    EXPECT_NEAR(p.b, 0.78 * 255, 12);
    EXPECT_FALSE(frame.SavePng(std::string(RK_BINARY_DIR) + "/ui-fixture-windowed.png"));
}

TEST(UiScreenshot, FixtureInterfaceDrawsRealGlyphsWithReadableContrast) {
    // The window (and its GL context) outlives the engine, whose interface frees GL objects.
    auto window = OffscreenWindow();
    ASSERT_TRUE(window);
    Frame f;
    f.width = window->DrawableWidth();
    f.height = window->DrawableHeight();
    ASSERT_EQ(f.width, 1280) << window->Driver();
    TestScene ts{TestSceneOptions{UiFixtureDir()}};
    EnsureUi(ts);
    ASSERT_FALSE(ts.Load("UiFixture"));

    auto& module = *ts.GetEngine().GetModule<ui::UiModule>();
    module.SetScreenSize({static_cast<float>(f.width), static_cast<float>(f.height)});
    // The performance overlay, drawn by the debug overlay pass over the interface.
    auto& monitor = ts.GetScene().CreateObject("Monitor").AddComponent<ui::PerformanceOverlay>();
    monitor.position = {700, 560};
    ts.Step(30);
    module.DrawOverlay(ts.GetEngine(), f.width, f.height);
    ui::UiRenderer::ReadPixels(f.width, f.height, f.rgba);

    rk::Image picture(f.width, f.height);
    std::copy(f.rgba.begin(), f.rgba.end(), picture.Data());
    const std::string path = std::string(RK_BINARY_DIR) + "/ui-fixture.png";
    EXPECT_FALSE(picture.SavePng(path));
    SCOPED_TRACE("picture: " + path + " (" + window->Driver() + ", " + window->GlDescription() + ")");

    // Every text: every code point has a glyph of its own (no boxes), and its rectangle shows
    // ink in a readable contrast against what is behind it.
    int texts = 0;
    for (ui::Text* text : ts.GetScene().FindAll<ui::Text>()) {
        if (text->text.empty() || !text->IsActiveAndEnabled()) continue;
        SCOPED_TRACE(text->Owner().Path() + " \"" + text->text + "\"");
        ++texts;
        for (size_t pos = 0; pos < text->text.size();) {
            const char32_t cp = ui::NextCodePoint(text->text, pos);
            if (cp != U' ') {
                EXPECT_TRUE(ui::Font::Default().HasGlyph(cp)) << static_cast<std::uint32_t>(cp);
            }
        }
        EXPECT_EQ(text->Layout().missingGlyphs, 0);
        const Ink ink = InkOf(f, text->ScreenRect());
        EXPECT_GT(ink.coverage, 0.02);
        EXPECT_LT(ink.coverage, 0.6);
        EXPECT_GE(ink.contrast, 4.5);
    }
    EXPECT_GE(texts, 7);

    const auto rect = [&](const char* object) { return ts.GetScene().FindObject(object)->GetComponent<ui::RectTransform>()->ScreenRect(); };
    // The progress bar is filled to 40 % from the left.
    const ui::UiRect bar = rect("/Canvas/Progress");
    EXPECT_TRUE(f.Near({bar.x + bar.width * 0.2f, bar.Center().y}, {0.3f, 0.8f, 0.4f, 1}));
    EXPECT_TRUE(f.Near({bar.x + bar.width * 0.7f, bar.Center().y}, {0.25f, 0.27f, 0.32f, 1}));
    // The cooldown dial is filled 65 % clockwise from the top: the right side, not the left.
    const ui::UiRect dial = rect("/Canvas/Cooldown");
    EXPECT_TRUE(f.Near({dial.Center().x + dial.width * 0.3f, dial.Center().y}, {0.95f, 0.6f, 0.2f, 1}));
    EXPECT_TRUE(f.Near({dial.Center().x - dial.width * 0.3f, dial.Center().y - 2}, {0.11f, 0.13f, 0.18f, 1}));
    // The overlay's readout shows in the empty part of the window (its digits and graph vary
    // with the measured frame times, so only clear ink is asked for; the empty region has none).
    const Ink readout = InkOf(f, {700, 560, 260, 150});
    EXPECT_GT(readout.coverage, 0.01);
    EXPECT_GE(readout.contrast, 4.5);
    // Buttons in their colour beside their labels.
    const ui::UiRect play = rect("/Canvas/Play");
    EXPECT_TRUE(f.Near({play.x + 12, play.Center().y}, {0.16f, 0.36f, 0.78f, 1}));
}

} // namespace
} // namespace rk::test

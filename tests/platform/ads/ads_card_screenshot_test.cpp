/*
 * Captures the interface before and after an interstitial is shown and judges the card by the
 * pixels read back. Draw turns what the engine would overlay into a Picture, saves it as a PNG and
 * returns it for sampling. The first capture proves that the bright background really is drawn, so
 * the lack of bright pixels in the second one means that the card covers it.
 */
#include "AdsTestKit.h"

#include "platform/render/Image.h"
#include "platform/render/Window.h"
#include "platform/ui/RectTransform.h"
#include "platform/ui/Text.h"
#include "platform/ui/UiModule.h"
#include "platform/ui/UiRenderer.h"
#include "platform/ui/UiSystem.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>

namespace rk::test {
namespace {

struct Picture {
    int width = 0, height = 0;
    std::vector<std::uint8_t> rgba;
    // Rows follow each other with four bytes to a pixel: at width 1280, pixel (640, 360) starts at
    // byte (360 * 1280 + 640) * 4 = 1845760. There is no range check, so callers keep x and y
    // inside the picture.
    const std::uint8_t* At(int x, int y) const { return &rgba[(static_cast<size_t>(y) * width + x) * 4]; }
    float Luma(int x, int y) const {
        const std::uint8_t* p = At(x, y);
        // The weights add up to 1, so the result stays on the 0 to 255 scale that the thresholds
        // below use.
        return 0.2126f * p[0] + 0.7152f * p[1] + 0.0722f * p[2];
    }
};

/// Draws the active scene's interface into the window, saves it next to the build and reads it back.
Picture Draw(TestScene& ts, Window& window, const std::string& file) {
    Picture f;
    f.width = window.DrawableWidth();
    f.height = window.DrawableHeight();
    ts.GetEngine().GetModule<ui::UiModule>()->DrawOverlay(ts.GetEngine(), f.width, f.height);
    ui::UiRenderer::ReadPixels(f.width, f.height, f.rgba);
    rk::Image picture(f.width, f.height);
    std::copy(f.rgba.begin(), f.rgba.end(), picture.Data());
    EXPECT_FALSE(picture.SavePng(std::string(RK_BINARY_DIR) + "/" + file));
    return f;
}

TEST(AdsCardScreenshot, TheCardCoversTheFrameAndItsCountdownIsReadable) {
    WindowSettings settings;
    settings.width = 1280;
    settings.height = 720;
    settings.hidden = true;
    settings.allowOffscreen = true;
    std::string error;
    auto window = Window::Create(settings, error);
    ASSERT_TRUE(window) << error;

    TestScene ts;
    // A bright game interface under the card, which must not show through it.
    ts.LoadObjects(R"([{ "name": "Hud", "components": [ { "type": "Canvas" } ], "children": [
                         { "name": "Sky", "components": [ { "type": "RectTransform", "anchorMin": [0, 0], "anchorMax": [1, 1], "sizeDelta": [0, 0] },
                                                          { "type": "Image", "color": [0.9, 0.95, 1, 1] } ] } ] }])");
    AnswerLog log;
    InitializeAndLoad(ts, log, std::string(kInterstitialPlacement));
    LocalAdsService& ads = LocalAds(ts);
    const Picture game = Draw(ts, *window, "ads-game.png");
    EXPECT_GT(game.Luma(640, 360), 200);

    ads.Show(std::string(kInterstitialPlacement), &log);
    ts.Advance(ads.Options().interstitialSkipAfter + 0.5f);
    const AdsCard& card = *ads.Card();
    ASSERT_TRUE(card.CanSkip());
    const Picture shot = Draw(ts, *window, "ads-card.png");

    // The frame is the card's: no pixel of the bright interface under it is left.
    int bright = 0;
    for (int y = 0; y < shot.height; y += 4)
        for (int x = 0; x < shot.width; x += 4) bright += shot.Luma(x, y) > 235;
    // Sampling every fourth pixel both ways takes a sixteenth of them: 57600 at 1280 by 720, of
    // which fewer than 576, one percent, may be bright. That leaves room for light strokes of the
    // card's own.
    EXPECT_LT(bright, shot.width * shot.height / 16 / 100) << "the game shows through the card";

    // The countdown's digits stand out of their ring: light strokes on the dark backdrop.
    ui::UiSystem::Of(ts.GetScene())->UpdateLayout();
    const ui::UiRect r = card.Countdown()->Owner().GetComponent<ui::RectTransform>()->ScreenRect();
    int ink = 0, total = 0;
    float darkest = 255, lightest = 0;
    // Only the middle of the rectangle is sampled, half its height and two fifths of its width, to
    // measure the digits rather than the ring around them.
    for (int y = static_cast<int>(r.y + r.height * 0.25f); y < static_cast<int>(r.y + r.height * 0.75f); ++y)
        for (int x = static_cast<int>(r.x + r.width * 0.3f); x < static_cast<int>(r.x + r.width * 0.7f); ++x, ++total) {
            const float l = shot.Luma(x, y);
            ink += l > 200;
            darkest = std::min(darkest, l);
            lightest = std::max(lightest, l);
        }
    EXPECT_GT(ink, total / 50) << "no digit in the ring";
    EXPECT_GT(lightest - darkest, 150) << "the digit does not stand out";
    EXPECT_EQ(card.Countdown()->text, std::to_string(card.SecondsLeft()));
}

} // namespace
} // namespace rk::test

#include "RenderFixture.h"

#include "platform/scenes/SceneLoader.h"

namespace rk::test {
namespace {

/// The checkered board (a texture the fixture scene does not use) drawn once its scene is
/// switched to, loaded directly (its texture made as it is first drawn) or over frames (its
/// pixels made on a helper thread while the load finishes); empty when there is no renderer.
Image BoardLoaded(bool overFrames) {
    RenderFixture f;
    if (!f.Problem().empty()) return {};
    SceneLoader& scenes = f.GetEngine().Scenes();
    if (overFrames) {
        auto load = scenes.LoadSceneAsync("Checkered");
        for (int i = 0; i < 10 && !load->IsDone(); ++i) f.Draw();
    } else {
        scenes.LoadScene("Checkered");
        f.Draw();
    }
    EXPECT_EQ(f.GetScene().Name(), "Checkered");
    f.Freeze();
    return f.Snapshot();
}

TEST(TexturesAhead, ATextureMadeWhileItsSceneLoadsLooksAsOneMadeAtItsFirstDraw) {
    const Image direct = BoardLoaded(false);
    if (direct.Empty()) GTEST_SKIP() << "no renderer";
    const Image ahead = BoardLoaded(true);
    EXPECT_EQ(MeanDifference(direct, ahead), 0.0f);
    // The board's squares show: light and dark ones in one picture.
    float darkest = 255, lightest = 0;
    for (int x = 40; x < RenderFixture::kWidth; x += 80) {
        const float luma = Luma(ahead.At(x, RenderFixture::kHeight / 2));
        darkest = std::min(darkest, luma);
        lightest = std::max(lightest, luma);
    }
    EXPECT_GT(lightest - darkest, 60.0f);
}

} // namespace
} // namespace rk::test

/*
 * Draws a fixture scene for real and judges the pixels. A typical test rolls the ball into place,
 * which also stops time, takes a snapshot, changes one thing and takes another; with time stopped,
 * a difference between the two comes from that change. Thresholds are mostly ratios or shares of
 * changed pixels instead of exact colours, while a change that is undone must give back the same
 * picture. Other tests cover drawing statistics, scheduled screenshots, the starting quality level
 * and the overlay.
 */
#include "RenderFixture.h"

#include "platform/data/ContentLibrary.h"
#include "platform/render/ImageEffects.h"
#include "platform/render/Light.h"
#include "platform/render/Material.h"
#include "platform/render/MaterialLibrary.h"
#include "platform/render/MeshRenderer.h"
#include "platform/render/MobilePostProcessing.h"
#include "platform/render/ParticleSystem.h"
#include "platform/render/TrailRenderer.h"
#include "support/TestScene.h"

#include <glm/geometric.hpp>

namespace rk::test {
namespace {

/// Where the ball's shadow falls on the floor (y = 0) along the main light.
Vec3 ShadowOf(Vec3 ball, Vec3 lightDirection) { return ball + lightDirection * (-ball.y / lightDirection.y); }

// Holds the fixture and the helpers that the picture tests share. RollBall comes before the floor
// is sampled, because the sample points assume the ball at x = 0.
class RenderPictureTest : public ::testing::Test {
protected:
    // A fatal failure in SetUp keeps the test body from running, so the tests use the fixture
    // without checking it again.
    void SetUp() override { ASSERT_EQ(fixture.Problem(), ""); }

    /// Rolls the ball from x = -2 to the middle so its trail lies behind it, then stops time
    /// so that the following frames can be compared.
    void RollBall() {
        SceneObject& ball = fixture.Object("/Ball");
        // Draws 31 frames, one for each position, so that the trail can follow: i = 0 gives x =
        // -2, i = 15 gives -1 and i = 30 gives 0.
        for (int i = 0; i <= 30; ++i) {
            ball.SetPosition({-2.0f + 2.0f * static_cast<float>(i) / 30.0f, 0.5f, 0});
            fixture.Draw();
        }
        fixture.Freeze();
    }
    Vec3 LightDirection() { return fixture.Object("/Sun").GetComponent<Light>()->Direction(); }
    /// Brightness of the shadow under the ball and of open floor beside it.
    std::pair<float, float> ShadowAndLitFloor() {
        // The height 0.8 lies above the ball's centre at 0.5, so the sample falls further out
        // along the shadow. With a light direction of (0.5, -1, 0.25) the factor is 0.8 and the
        // point (0.4, 0, 0.2). The direction must not be level, as its y is the divisor.
        const Vec3 shadow = ShadowOf({0, 0.8f, 0}, LightDirection());
        return {Luma(fixture.PixelOf(shadow, 2)), Luma(fixture.PixelOf({3.0f, 0, -1.5f}, 2))};
    }

    RenderFixture fixture;
    LogCapture log;
};

TEST_F(RenderPictureTest, FixtureSceneShowsBallLitFloorShadowSkyParticlesAndTrail) {
    RollBall();
    fixture.Keep("fixture");
    const Image& frame = fixture.Render().LastFrame();
    ASSERT_EQ(frame.Width(), RenderFixture::kWidth);
    ASSERT_EQ(frame.Height(), RenderFixture::kHeight);

    const Image::Pixel ball = fixture.PixelOf({0, 0.5f, 0}, 2);
    EXPECT_GT(ball.r, 90) << "the ball is red where it is";
    // Comparing channels tests the hue and not just the brightness: a red of 120 passes with a
    // green of 59 but not with 60.
    EXPECT_GT(ball.r, 2 * ball.g);
    EXPECT_GT(ball.r, 2 * ball.b);

    const auto [shadow, lit] = ShadowAndLitFloor();
    EXPECT_GT(lit, 120) << "the floor is lit";
    // With a lit floor at 160, the shadow has to stay below 120.
    EXPECT_LT(shadow, lit * 0.75f) << "the ball's shadow is darker than the lit floor";

    // Averages a patch in the middle column close to the top edge, above the ball and the floor.
    const Image::Pixel sky = frame.Mean(RenderFixture::kWidth / 2, 6, 4);
    EXPECT_GT(sky.b, sky.r) << "the sky is blue above";

    // The trail lies where the ball came from, blue over the grey floor.
    const Image::Pixel trail = fixture.PixelOf({-0.8f, 0.5f, 0}, 1);
    // The ball passed x = -0.8 at step 18 of the roll and now rests at 0, so it no longer covers
    // this point.
    EXPECT_GT(trail.b, trail.r + 15);

    // Yellow sparks above their emitter.
    const Vec3 s = fixture.GetCamera().WorldToScreenPoint({-2.2f, 0.9f, 1.0f});
    // Counts over a square of 61 by 61 pixels around the projected point, since no single pixel is
    // sure to hold a spark.
    int yellow = 0;
    for (int y = -30; y <= 30; ++y)
        for (int x = -30; x <= 30; ++x) {
            const Image::Pixel p = frame.At(static_cast<int>(s.x) + x, static_cast<int>(s.y) + y);
            // Yellow means strong red and green with clearly less blue: (220, 200, 90) counts,
            // while white fails because 255 is not below 205.
            if (p.r > 150 && p.g > 120 && p.b < p.g - 50) ++yellow;
        }
    EXPECT_GT(yellow, 10) << "particles show";
    EXPECT_EQ(fixture.Render().GlErrorCount(), 0);
}

TEST_F(RenderPictureTest, BlurredFrameDiffersFromSharpAndFollowsItsSize) {
    RollBall();
    const Image sharp = fixture.Snapshot();
    auto& blur = fixture.Object("/Camera").AddComponent<Blur>();
    blur.blurSize = 3;
    const Image blurred = fixture.Snapshot();
    fixture.Keep("blurred");
    EXPECT_GT(ChangedShare(sharp, blurred), 0.02f);
    // If the sharp frame measures 10, size 3 must come out below 7; if that gives 6, size 10 must
    // come out below 4.8.
    EXPECT_LT(Sharpness(blurred), Sharpness(sharp) * 0.7f);
    blur.blurSize = 10;
    EXPECT_LT(Sharpness(fixture.Snapshot()), Sharpness(blurred) * 0.8f) << "a larger size blurs more";

    blur.blurSize = 0;
    EXPECT_EQ(ChangedShare(sharp, fixture.Snapshot(), 0), 0.0f) << "size 0 leaves the picture sharp";
    // The size goes back to a visible value first, so that the next check proves the effect of
    // disabling and not that of size 0.
    blur.blurSize = 3;
    blur.SetEnabled(false);
    EXPECT_EQ(ChangedShare(sharp, fixture.Snapshot(), 0), 0.0f) << "a disabled blur leaves the picture sharp";
}

TEST_F(RenderPictureTest, SwitchingToTheMobileFamilyChangesThePictureAndDropsTheShadow) {
    RollBall();
    const Image desktop = fixture.Snapshot();
    std::vector<MeshRenderer*> renderers = fixture.GetScene().FindAll<MeshRenderer>();
    // The family is set on each renderer's own copy, which leaves the library's materials as they
    // are. The same pointers serve to switch back further down.
    for (MeshRenderer* r : renderers) r->GetMaterial().shader = ShaderFamily::Mobile;
    const Image mobile = fixture.Snapshot();
    fixture.Keep("mobile");
    EXPECT_GT(ChangedShare(desktop, mobile), 0.003f);
    // Sampled after the mobile snapshot and before the switch back, so that it judges the mobile
    // picture.
    const auto [shadow, lit] = ShadowAndLitFloor();
    EXPECT_GT(shadow, lit * 0.9f) << "per-vertex lighting casts no shadow";
    const Image::Pixel ball = fixture.PixelOf({0, 0.5f, 0}, 2);
    EXPECT_GT(ball.r, 2 * ball.g) << "the ball keeps its colour";

    for (MeshRenderer* r : renderers) r->GetMaterial().shader = ShaderFamily::Desktop;
    EXPECT_EQ(ChangedShare(desktop, fixture.Snapshot(), 0), 0.0f) << "switching back restores the picture";
    EXPECT_EQ(fixture.Render().GlErrorCount(), 0);
}

TEST_F(RenderPictureTest, EveryQualityLevelDrawsAndLowDropsShadows) {
    RollBall();
    GraphicsSettings& graphics = fixture.Render().Graphics();
    std::vector<Image> frames;
    for (int level = 0; level < static_cast<int>(graphics.Levels().size()); ++level) {
        SCOPED_TRACE(graphics.Levels()[static_cast<size_t>(level)].name);
        // The level is set before the snapshot, so each stored frame and the floor samples after
        // it belong to this level.
        graphics.SetQualityLevel(level);
        frames.push_back(fixture.Snapshot());
        fixture.Keep("quality-" + graphics.Levels()[static_cast<size_t>(level)].name);
        const auto [shadow, lit] = ShadowAndLitFloor();
        // Level 0 is the one without shadows: the shadow point must be nearly as bright as open
        // floor. With a floor at 160 it needs more than 144 here and less than 120 on the other
        // levels.
        if (level == 0) EXPECT_GT(shadow, lit * 0.9f);
        else EXPECT_LT(shadow, lit * 0.75f);
    }
    EXPECT_GT(ChangedShare(frames.front(), frames.back()), 0.005f) << "Low and Ultra look different";
    EXPECT_EQ(fixture.Render().GlErrorCount(), 0);
    EXPECT_FALSE(log.Contains("GL error"));
}

TEST_F(RenderPictureTest, EachImageEffectChangesThePicture) {
    // Looking low, towards a low sun, so that the sun shafts have a sun to stream from; a
    // checkered floor gives depth of field detail to soften.
    fixture.Object("/Sun").SetRotation(QuatFromEuler({12, 200, 0}));
    fixture.Object("/Camera").SetPositionAndRotation({0, 1.6f, -7}, QuatFromEuler({2, 0, 0}));
    fixture.Object("/Floor").GetComponent<MeshRenderer>()->SetMaterial(
        fixture.GetEngine().Content().Shared<MaterialLibrary>().Get("Checker"));
    // Comes after the sun, camera and floor are arranged, so that the base picture already
    // contains them and later differences are due to the effects.
    RollBall();
    const Image base = fixture.Snapshot();
    struct Case {
        const char* name;
        // Returns the base type, so that one loop can disable and destroy effects of different
        // classes.
        std::function<Component&(SceneObject&)> add;
        float share; ///< least share of pixels it visibly changes here
    };
    // The lambdas spell out their return type because a deduced one would drop the reference and
    // return a copy of the component.
    const Case cases[] = {
        {"ambient obscurance", [](SceneObject& o) -> Component& { return o.AddComponent<AmbientObscurance>(); }, 0.003f},
        {"depth of field", [](SceneObject& o) -> Component& { return o.AddComponent<DepthOfField>(); }, 0.01f},
        {"sun shafts", [](SceneObject& o) -> Component& { return o.AddComponent<SunShafts>(); }, 0.02f},
        {"bloom", [](SceneObject& o) -> Component& { return o.AddComponent<Bloom>(); }, 0.01f},
        {"colour correction", [](SceneObject& o) -> Component& { return o.AddComponent<ColorCorrection>(); }, 0.2f},
        {"mobile post-processing", [](SceneObject& o) -> Component& { return o.AddComponent<MobilePostProcessing>(); }, 0.1f},
    };
    // Effects are tried one at a time: add, compare, disable, compare with the base again,
    // destroy. Each case therefore starts from a camera without the earlier effects.
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        Component& effect = c.add(fixture.Object("/Camera"));
        const Image with = fixture.Snapshot();
        fixture.Keep(std::string("effect-") + c.name);
        EXPECT_GT(ChangedShare(base, with), c.share);
        // Disabling is checked before destruction, as destroying the effect would hide a disabled
        // one that still draws.
        effect.SetEnabled(false);
        EXPECT_EQ(ChangedShare(base, fixture.Snapshot(), 0), 0.0f) << "switched off, the effect is gone";
        fixture.GetScene().Destroy(effect);
    }
    EXPECT_EQ(fixture.Render().GlErrorCount(), 0);
}

TEST_F(RenderPictureTest, MobileBloomSwitchAddsGlow) {
    // Added before the first snapshot, so that the two pictures differ by the bloom switch and not
    // by the rest of the effect.
    auto& mobile = fixture.Object("/Camera").AddComponent<MobilePostProcessing>();
    RollBall();
    const Image plain = fixture.Snapshot();
    mobile.SetBloom(true);
    const Image glowing = fixture.Snapshot();
    fixture.Keep("mobile-bloom");
    EXPECT_GT(ChangedShare(plain, glowing, 2), 0.002f);
    // The glow spills around the bright lamp.
    const Vec3 lamp = fixture.GetCamera().WorldToScreenPoint({2.4f, 0.4f, 1.5f});
    // Looks 18 pixels to the side of the lamp's projected centre, to measure light that has spread
    // instead of the lamp itself.
    const int x = static_cast<int>(lamp.x) + 18, y = static_cast<int>(lamp.y);
    EXPECT_GT(Luma(glowing.Mean(x, y, 2)), Luma(plain.Mean(x, y, 2)) + 2);
}

TEST_F(RenderPictureTest, MobileEffectLastInTheChainLooksAsThroughTheFinalPass) {
    auto& mobile = fixture.Object("/Camera").AddComponent<MobilePostProcessing>();
    mobile.SetBloom(true);
    RollBall();
    const Image direct = fixture.Snapshot();
    // Read now, because the statistics are read again after the next snapshot, when they describe
    // another frame.
    const int directPasses = fixture.Render().Stats().postPasses;
    // A blur too small to see comes after the mobile effect, which then draws into a target
    // that the final pass maps to the window.
    fixture.Object("/Camera").AddComponent<Blur>().blurSize = 0.002f;
    const Image throughFinal = fixture.Snapshot();
    // If the direct frame took 5 passes, this one must take at least 8, which proves that the
    // longer route was really used.
    EXPECT_GT(fixture.Render().Stats().postPasses, directPasses + 2);
    EXPECT_EQ(ChangedShare(direct, throughFinal, 2), 0.0f);
    EXPECT_EQ(fixture.Render().GlErrorCount(), 0);
}

TEST_F(RenderPictureTest, SmallSphereIsDrawnWithFewerTriangles) {
    RollBall();
    SceneObject& ball = fixture.Object("/Ball");
    ball.SetLocalScale({3, 3, 3});
    fixture.Draw();
    // Counts the whole frame. With time stopped only the ball's scale changes, so the difference
    // between the two counts belongs to the ball.
    const long long large = fixture.Render().Stats().triangles;
    ball.SetLocalScale({0.05f, 0.05f, 0.05f});
    fixture.Draw();
    const long long small = fixture.Render().Stats().triangles;
    // A drop of 768 takes 960 triangles down to 192.
    EXPECT_LE(small, large - 768) << "a ball a few pixels wide needs no 960 triangles";
}

TEST_F(RenderPictureTest, LightColourAndIntensityDrivenAtRunTimeShowInTheNextFrame) {
    RollBall();
    const float before = Luma(fixture.PixelOf({3.0f, 0, -1.5f}, 2));
    Light& sun = *fixture.Object("/Sun").GetComponent<Light>();
    sun.intensity = 0.2f;
    // A single frame lies between the change and the reading, so a light value kept from an
    // earlier frame would fail here.
    fixture.Draw();
    const float dimmed = Luma(fixture.PixelOf({3.0f, 0, -1.5f}, 2));
    EXPECT_LT(dimmed, before - 20);
    // The intensity is raised again so that the floor is bright enough for its tint to show; the
    // light's blue is five times its red.
    sun.intensity = 1.2f;
    sun.color = {0.2f, 0.3f, 1.0f, 1};
    fixture.Draw();
    const Image::Pixel blueLit = fixture.PixelOf({3.0f, 0, -1.5f}, 2);
    EXPECT_GT(blueLit.b, blueLit.r + 20);
}

TEST_F(RenderPictureTest, ScreenshotSavesTheRequestedFrameAndAsksToQuit) {
    TempDir dir;
    const std::string file = dir.File("shot.png");
    // Due at the third frame from now: two frames must leave it pending and the engine running,
    // and the next one completes both.
    fixture.Render().ScheduleScreenshot(file, 3);
    fixture.Draw(2);
    EXPECT_FALSE(fixture.Render().ScreenshotDone());
    EXPECT_FALSE(fixture.GetEngine().QuitRequested());
    fixture.Draw();
    EXPECT_TRUE(fixture.Render().ScreenshotDone());
    EXPECT_EQ(fixture.Render().ScreenshotError(), std::nullopt);
    EXPECT_TRUE(fixture.GetEngine().QuitRequested());
    // Asserted first, because file_size throws for a file that does not exist. The size then rules
    // out an empty file.
    ASSERT_TRUE(std::filesystem::exists(file));
    EXPECT_GT(std::filesystem::file_size(file), 1000u);
}

TEST_F(RenderPictureTest, StartsAtHighOnAGpuAndAtMediumOnACpuRasteriser) {
    // The expected level depends on the machine running the test, so the renderer is asked which
    // kind it has.
    const bool software = fixture.Render().GetWindow()->SoftwareRenderer();
    EXPECT_EQ(fixture.Render().Graphics().CurrentLevel().name, software ? "Medium" : "High");
}

TEST_F(RenderPictureTest, OverlayDrawsEveryFrameOverTheFinishedPicture) {
    int calls = 0, width = 0, height = 0;
    // The callback writes to this test's locals by reference, so it must not be called once the
    // test body has ended.
    fixture.Render().SetOverlay([&](ModuleHost& host, int w, int h) {
        EXPECT_EQ(&host.ActiveScene(), &fixture.GetEngine().ActiveScene());
        ++calls;
        width = w;
        height = h;
    });
    fixture.Draw(3);
    EXPECT_EQ(calls, 3);
    EXPECT_EQ(width, RenderFixture::kWidth);
    EXPECT_EQ(height, RenderFixture::kHeight);
}

TEST_F(RenderPictureTest, ScreenshotIntoAMissingFolderReportsWhy) {
    // Due at the very next frame, so one draw is enough to make the write fail.
    fixture.Render().ScheduleScreenshot("/nonexistent-folder/shot.png", 1);
    fixture.Draw();
    ASSERT_TRUE(fixture.Render().ScreenshotError().has_value());
    EXPECT_NE(fixture.Render().ScreenshotError()->find("/nonexistent-folder/shot.png"), std::string::npos);
}

} // namespace
} // namespace rk::test

/*
 * Covers colour gradients and the trail that uses them. Gradients are evaluated at chosen times
 * against values worked out by hand, with colour and alpha interpolated from separate lists of
 * keys. Trails are driven by moving an object and stepping a headless run, then reading back the
 * points kept, newest first. Distance, age and a maximum count each limit those points, and the
 * tests set the fields so that one limit at a time decides.
 */
#include "HeadlessRender.h"

#include "platform/render/Gradient.h"
#include "platform/render/TrailRenderer.h"

#include <gtest/gtest.h>

#include <cmath>

namespace rk::test {
namespace {

/// The trail colour the ball's look builds: one colour, fading in from the ball, opaque halfway,
/// fading out at the far end.
Gradient FadeInOut(Rgba color) {
    Gradient g;
    // The alpha inside the colour is not used: with 0.9 there, a quarter of the way still
    // evaluates to 0.5, halfway between the alpha keys 0 and 1.
    g.SetKeys({{color, 0}, {color, 0.5f}, {color, 1}}, {{0, 0}, {1, 0.5f}, {0, 1}});
    return g;
}

TEST(GradientTest, EvaluatesColourAndAlphaKeysSeparately) {
    Gradient twoColours;
    // Time 0.5 is halfway between the colour keys at 0.2 and 0.8, giving half red and half blue,
    // and the alpha keys give 0.5. Outside the colour keys the nearest colour holds, while alpha
    // goes on changing.
    twoColours.SetKeys({{{1, 0, 0, 1}, 0.2f}, {{0, 0, 1, 0.3f}, 0.8f}}, {{1, 0}, {0, 1}});
    struct Case {
        const char* name;
        // A reference, so the gradients are named locals that outlive the table.
        const Gradient& gradient;
        float time;
        Rgba expected;
    };
    const Gradient fade = FadeInOut({0.2f, 0.4f, 0.6f, 0.9f});
    // Without keys a gradient evaluates to opaque white.
    const Gradient empty;
    for (const Case& c : {
             Case{"start of the fade", fade, 0, {0.2f, 0.4f, 0.6f, 0}},
             Case{"quarter of the fade", fade, 0.25f, {0.2f, 0.4f, 0.6f, 0.5f}},
             Case{"middle of the fade", fade, 0.5f, {0.2f, 0.4f, 0.6f, 1}},
             Case{"end of the fade", fade, 1, {0.2f, 0.4f, 0.6f, 0}},
             Case{"before the first colour key", twoColours, 0, {1, 0, 0, 1}},
             Case{"between colour keys", twoColours, 0.5f, {0.5f, 0, 0.5f, 0.5f}},
             Case{"after the last colour key", twoColours, 1, {0, 0, 1, 0}},
             Case{"no keys", empty, 0.3f, {1, 1, 1, 1}},
         }) {
        SCOPED_TRACE(c.name);
        const Rgba got = c.gradient.Evaluate(c.time);
        EXPECT_NEAR(got.r, c.expected.r, 1e-5f);
        EXPECT_NEAR(got.g, c.expected.g, 1e-5f);
        EXPECT_NEAR(got.b, c.expected.b, 1e-5f);
        EXPECT_NEAR(got.a, c.expected.a, 1e-5f);
    }
}

TEST(GradientTest, KeysInAnyOrderReadTheSame) {
    Gradient sorted, shuffled;
    sorted.SetKeys({{{0, 0, 0, 1}, 0}, {{1, 1, 1, 1}, 1}}, {{0, 0}, {1, 1}});
    shuffled.SetKeys({{{1, 1, 1, 1}, 1}, {{0, 0, 0, 1}, 0}}, {{1, 1}, {0, 0}});
    // Compared exactly, without a tolerance, so the order in which keys are given may not even
    // affect rounding.
    for (float t : {0.0f, 0.3f, 0.7f, 1.0f}) EXPECT_EQ(sorted.Evaluate(t), shuffled.Evaluate(t));
}

TEST(TrailTest, StartColourIsTheGradientAtTheBall) {
    HeadlessRender run;
    auto& trail = run.Create("Ball").AddComponent<TrailRenderer>();
    trail.SetColorGradient(FadeInOut({1, 0.5f, 0, 1}));
    EXPECT_EQ(trail.StartColor(), (Rgba{1, 0.5f, 0, 0})) << "the fade starts transparent";
    EXPECT_EQ(trail.EndColor(), (Rgba{1, 0.5f, 0, 0}));
    EXPECT_EQ(trail.ColorGradient(), FadeInOut({1, 0.5f, 0, 1}));
    trail.SetColorGradient(Gradient::Solid({0, 1, 0, 1}));
    EXPECT_EQ(trail.StartColor(), (Rgba{0, 1, 0, 1}));
}

TEST(TrailTest, KeepsPointsAsTheObjectMovesAndForgetsOldOnes) {
    HeadlessRender run;
    SceneObject& ball = run.Create("Ball");
    auto& trail = ball.AddComponent<TrailRenderer>();
    trail.time = 0.5f;
    trail.minVertexDistance = 0.1f;
    // Each move of 0.2 exceeds the minimum distance of 0.1, so each of the ten steps keeps a
    // point, the last at x = 1.8.
    for (int i = 0; i < 10; ++i) {
        ball.SetPosition({0.2f * static_cast<float>(i), 0, 0});
        run.Step();
    }
    EXPECT_EQ(trail.PointCount(), 10u);
    EXPECT_NEAR(trail.Point(0).position.x, 1.8f, 1e-5f) << "newest first";
    EXPECT_NEAR(trail.AlongOf(trail.Point(0)), 0, 1e-5f);
    // The oldest point is nine steps old. Its 0.18 s means 0.02 s a step, and 0.18 / 0.5 = 0.36.
    EXPECT_NEAR(trail.AlongOf(trail.Point(9)), 0.36f, 1e-3f) << "an age of 0.18 s of 0.5 s";

    // Small moves keep no point; standing still, the points age out.
    ball.SetPosition({1.85f, 0, 0});
    // The move from 1.8 to 1.85 is only 0.05, below the minimum distance.
    run.Step();
    EXPECT_EQ(trail.PointCount(), 10u);
    // Thirty steps are 0.6 s, longer than the trail's 0.5 s.
    run.Step(30);
    EXPECT_EQ(trail.PointCount(), 1u) << "at rest, the old points age out and only the latest place remains";
}

TEST(TrailTest, NotEmittingKeepsNoNewPointsAndTheRingHasAFixedSize) {
    HeadlessRender run;
    SceneObject& ball = run.Create("Ball");
    // The object is inactive while the fields are set, so the trail becomes active with its
    // maximum already in place.
    ball.SetActive(false);
    auto& trail = ball.AddComponent<TrailRenderer>();
    trail.maxPoints = 8;
    // Twenty steps take 0.4 s, so no point ages out and only the maximum removes points.
    trail.time = 100;
    ball.SetActive(true);
    for (int i = 0; i < 20; ++i) {
        ball.SetPosition({static_cast<float>(i), 0, 0});
        run.Step();
    }
    EXPECT_EQ(trail.PointCount(), 8u);
    // Positions 0 to 19 were visited and the last eight kept, so index 0 holds 19 and index 7
    // holds 12.
    EXPECT_EQ(trail.Point(7).position, Vec3(12, 0, 0)) << "the oldest went first";
    trail.emitting = false;
    ball.SetPosition({50, 0, 0});
    run.Step();
    // The newest point is still the one from before the jump to 50.
    EXPECT_EQ(trail.Point(0).position, Vec3(19, 0, 0));
    trail.Clear();
    EXPECT_EQ(trail.PointCount(), 0u);
}

} // namespace
} // namespace rk::test

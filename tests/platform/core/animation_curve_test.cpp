/*
 * Checks curve evaluation against values worked out by hand, then reading curves from JSON. Points
 * or keys go in, are kept in order of time, and Evaluate interpolates between neighbours using
 * their slopes. Outside the keys the nearest end value holds.
 */
#include "platform/data/AnimationCurve.h"
#include "platform/data/ContentLibrary.h"
#include "platform/data/TypeDescription.h"

#include <gtest/gtest.h>

#include <array>

namespace rk {
namespace {

TEST(AnimationCurve, LinearTangentsGiveStraightSegmentsAndHoldPastTheEnds) {
    const std::array<Vec2, 3> points{Vec2{0, 0}, Vec2{1, 2}, Vec2{3, 1}};
    const AnimationCurve curve = AnimationCurve::FromPoints(points, CurveTangents::Linear);
    struct Case {
        float time, value;
    };
    // The segments have slopes 2 and -0.5: time 0.25 gives 0.25 * 2 = 0.5, and time 2 gives 2 -
    // 0.5 = 1.5.
    for (const Case& c : {Case{-1, 0}, Case{0, 0}, Case{0.25f, 0.5f}, Case{1, 2}, Case{2, 1.5f}, Case{3, 1}, Case{10, 1}}) {
        SCOPED_TRACE(c.time);
        EXPECT_NEAR(curve.Evaluate(c.time), c.value, 1e-5f);
    }
    EXPECT_EQ(curve.LastKey().time, 3);
}

TEST(AnimationCurve, SmoothTangentsPassThroughTheKeysWithoutCorners) {
    const std::array<Vec2, 3> points{Vec2{2, 1}, Vec2{0, 0}, Vec2{1, 1}}; // any order
    const AnimationCurve curve = AnimationCurve::FromPoints(points, CurveTangents::Smooth);
    EXPECT_EQ(curve.Keys().front().time, 0);
    EXPECT_NEAR(curve.Evaluate(1), 1, 1e-6f);
    // Flat at the first key, slope 0.5 (from neighbour to neighbour) at the middle one.
    EXPECT_NEAR(curve.Evaluate(0.5f), 0.5f - 0.125f * 0.5f, 1e-5f) << "eases in below the straight line";
    // Both sides of the middle key share its slope: no corner.
    const float left = (curve.Evaluate(1) - curve.Evaluate(1 - 1e-3f)) / 1e-3f;
    // Slopes are measured over a step of 0.001 on each side of the key, hence the tolerance of
    // 0.01.
    const float right = (curve.Evaluate(1 + 1e-3f) - curve.Evaluate(1)) / 1e-3f;
    EXPECT_NEAR(left, 0.5f, 0.01f);
    EXPECT_NEAR(right, 0.5f, 0.01f);
    // Both keys have value 1, but the curve leaves the first with slope 0.5 and arrives flat, so
    // it bulges by 0.125 * 0.5 = 0.0625.
    EXPECT_NEAR(curve.Evaluate(1.5f), 1.0625f, 1e-5f);
}

TEST(AnimationCurve, EmptyAndSingleKeyCurves) {
    AnimationCurve empty;
    EXPECT_TRUE(empty.Empty());
    EXPECT_EQ(empty.Evaluate(3), 0);
    AnimationCurve one({Keyframe{1, 4, 0, 0}});
    EXPECT_EQ(one.Evaluate(-5), 4);
    EXPECT_EQ(one.Evaluate(5), 4);
    // Added last but earlier in time, so it must move to the front.
    one.AddKey({0.5f, 2, 0, 0});
    EXPECT_EQ(one.Keys().front().value, 2);
}

struct CurveHolder {
    AnimationCurve curve;
    static void Describe(TypeBuilder<CurveHolder>& t) { t.Field("curve", &CurveHolder::curve); }
};

TEST(AnimationCurve, AuthoredFormsAndErrors) {
    TypeRegistry types;
    ContentLibrary content(std::string(RK_SOURCE_DIR) + "/tests/fixtures/content", types);
    struct Case {
        const char* json;
        float at, value;
    };
    // In the four-number form the slopes follow time and value, incoming before outgoing. Here the
    // outgoing 2 and incoming 2 match the straight line, giving 1 at 0.5; swapped, they would ease
    // in and give 0.625.
    for (const Case& c :
         {Case{R"([[0, 0], [2, 4]])", 1, 2}, Case{R"({"tangents": "Linear", "keys": [[0, 0], [2, 4]]})", 0.5f, 1},
          Case{R"([[0, 0, 0, 2], [2, 4, 2, 0]])", 0.5f, 1}, Case{R"([{"time": 0, "value": 1}, {"time": 1, "value": 1}])", 0.5f, 1}}) {
        SCOPED_TRACE(c.json);
        ReadContext context(content, "curve.json");
        AnimationCurve curve;
        FieldCodec<AnimationCurve>::Read(Json::parse(c.json), curve, context);
        EXPECT_NEAR(curve.Evaluate(c.at), c.value, 1e-5f);
    }
    // Refused are a text instead of keys, a key without a value in either form, an unknown field
    // and an unknown tangent name, the last even with no keys to apply it to.
    for (const char* bad :
         {R"("up")", R"([[0]])", R"({"keys": [[0, 1]], "wrap": 1})", R"({"tangents": "Wobbly", "keys": []})", R"([{"time": 0}])"}) {
        SCOPED_TRACE(bad);
        ReadContext context(content, "curve.json");
        AnimationCurve curve;
        EXPECT_THROW(FieldCodec<AnimationCurve>::Read(Json::parse(bad), curve, context), ContentError);
    }
}

} // namespace
} // namespace rk

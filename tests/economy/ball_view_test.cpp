/*
 * Checks that the look picked in the market reaches the ball of a level through the preferences.
 * Material, particle colour and trail colour are saved by one scene and read by the next, and a
 * saved material is looked up by its name.
 */
#include "economy/MarketScene.h"

#include "platform/core/Log.h"
#include "platform/render/MeshRenderer.h"
#include "platform/render/ParticleSystem.h"
#include "platform/render/TrailRenderer.h"

namespace rk::test {
namespace {

// Compares red, green and blue but leaves out alpha, which the trail varies along its length and
// which is checked separately.
void ExpectColor(Rgba got, Rgba want) {
    EXPECT_NEAR(got.r, want.r, 1e-5f);
    EXPECT_NEAR(got.g, want.g, 1e-5f);
    EXPECT_NEAR(got.b, want.b, 1e-5f);
}

TEST(BallView, TheLookChosenInTheMarketIsWornByTheNextScenesBall) {
    MarketScene s;
    // Marks the three items as bought before the market loads, so the clicks below put them on
    // instead of asking for a purchase.
    for (const char* key : {"MarketBallMaterialRuby", "MarketParticlesColorBlue", "MarketTrailColorRed"}) s.Prefs().SetInt(key, 1);
    s.Load("Market");
    s.ClickItem("Ruby");
    s.ClickItem("Blue");
    s.ClickItem("Red");
    EXPECT_EQ(s.Prefs().GetString("BallMaterial"), "Ruby (Instance)");

    s.Load("Level");
    EXPECT_EQ(s.At<MeshRenderer>("/Ball").GetMaterial().Name(), "Ruby (Instance)");
    const Rgba blue{0, 0.3f, 1, 1};
    ExpectColor(s.At<ParticleSystem>("/Ball/Move").startColor, blue);
    ExpectColor(s.At<ParticleSystem>("/Ball/Hit").startColor, blue);
    const Gradient& trail = s.At<TrailRenderer>("/Ball/Trail").ColorGradient();
    ExpectColor(trail.Evaluate(0.5f), {1, 0, 0, 1});
    EXPECT_NEAR(trail.Evaluate(0).a, 0.0f, 1e-5f); // fades in from the ball
    EXPECT_NEAR(trail.Evaluate(0.5f).a, 1.0f, 1e-5f);
    EXPECT_NEAR(trail.Evaluate(1).a, 0.0f, 1e-5f);
}

TEST(BallView, ASavedMaterialNameIsFoundAgainOrLeavesTheAuthoredLook) {
    struct Case {
        const char* name;
        const char* saved;
        const char* worn;
        bool logged;
    };
    // A name is found with or without the renderer's suffix. Without a saved name the ball wears
    // Plain, while a name that matches nothing keeps the authored material and logs one line.
    for (const Case& c : {Case{"a renderer's copy", "Gold (Instance)", "Gold (Instance)", false},
                          Case{"the plain name", "Ruby", "Ruby (Instance)", false}, Case{"nothing saved", "", "Plain (Instance)", false},
                          Case{"a material no longer there", "Emerald (Instance)", "Authored (Instance)", true}}) {
        SCOPED_TRACE(c.name);
        MarketScene s;
        if (*c.saved) s.Prefs().SetString("BallMaterial", c.saved);
        // Capturing starts before the load, since the line about the missing material is written
        // while the level starts.
        LogCapture log;
        s.Load("Level");
        EXPECT_EQ(s.At<MeshRenderer>("/Ball").GetMaterial().Name(), c.worn);
        size_t lines = 0;
        for (const auto& line : log.Lines()) lines += line.text.find("Emerald") != std::string::npos;
        EXPECT_EQ(lines, c.logged ? 1u : 0u);
        EXPECT_FALSE(s.Prefs().HasKey("TrailColor")); // colours are saved as four components only
        ExpectColor(s.At<TrailRenderer>("/Ball/Trail").ColorGradient().Evaluate(0.5f), {1, 1, 1, 1}); // white without a saved trail
    }
}

} // namespace
} // namespace rk::test

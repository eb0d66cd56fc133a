/*
 * Covers the quality, sync and frame rate settings as plain objects, then the same settings
 * reached through a running engine, and last the pacer that turns a target rate into frame start
 * times. Setters correct values out of range instead of refusing them, so the tests read back what
 * was kept. The pacer remembers its schedule between calls, which makes the order of calls in its
 * test matter.
 */
#include "HeadlessRender.h"

#include "platform/render/FramePacer.h"
#include "platform/render/GraphicsSettings.h"

#include <gtest/gtest.h>

namespace rk::test {
namespace {

TEST(GraphicsSettingsTest, NamedQualityLevelsAreListedReadAndSet) {
    GraphicsSettings g;
    EXPECT_EQ(g.LevelNames(), (std::vector<std::string>{"Low", "Medium", "High", "Ultra"}));
    EXPECT_EQ(g.QualityLevelIndex(), 2);
    EXPECT_EQ(g.CurrentLevel().name, "High");

    struct Case {
        int asked;
        int expected;
        const char* name;
    };
    // Requests outside 0..3 land on the nearest end: -4 gives level 0 and 9 gives level 3.
    for (const Case& c : {Case{0, 0, "Low"}, Case{3, 3, "Ultra"}, Case{1, 1, "Medium"}, Case{-4, 0, "Low"}, Case{9, 3, "Ultra"}}) {
        SCOPED_TRACE(c.asked);
        g.SetQualityLevel(c.asked);
        EXPECT_EQ(g.QualityLevelIndex(), c.expected);
        EXPECT_EQ(g.CurrentLevel().name, c.name);
        // Called without a second argument, the setter also applies the costly part of the change,
        // so multisampling matches the level at once.
        EXPECT_EQ(g.MsaaSamples(), g.CurrentLevel().msaaSamples);
    }
}

TEST(GraphicsSettingsTest, LevelsGrowRicherAndLowDrawsNoShadows) {
    GraphicsSettings g;
    const auto& levels = g.Levels();
    EXPECT_EQ(levels.front().shadowMapSize, 0);
    EXPECT_FALSE(levels.front().postEffects);
    for (size_t i = 1; i < levels.size(); ++i) {
        SCOPED_TRACE(levels[i].name);
        // Shadow maps must grow strictly from level to level, while neighbouring levels may share
        // a sample count.
        EXPECT_GT(levels[i].shadowMapSize, levels[i - 1].shadowMapSize);
        EXPECT_GE(levels[i].msaaSamples, levels[i - 1].msaaSamples);
        EXPECT_TRUE(levels[i].postEffects);
    }
}

TEST(GraphicsSettingsTest, CheapChangeKeepsMultisamplingUntilAnExpensiveOne) {
    GraphicsSettings g;
    g.SetQualityLevel(3);
    const int ultra = g.MsaaSamples();
    // False holds back the sample count and nothing else checked here: the level reads as Low
    // while multisampling stays at Ultra's value. Asking for the same level again with true must
    // still apply what was held back.
    g.SetQualityLevel(0, false);
    EXPECT_EQ(g.CurrentLevel().name, "Low");
    EXPECT_EQ(g.MsaaSamples(), ultra);
    g.SetQualityLevel(0, true);
    EXPECT_EQ(g.MsaaSamples(), 0);
}

TEST(GraphicsSettingsTest, VSyncTargetFrameRateAndRefreshRate) {
    GraphicsSettings g;
    EXPECT_EQ(g.VSyncCount(), 1);
    EXPECT_EQ(g.TargetFrameRate(), -1);
    // The count is kept within 0..4, so 7 becomes 4 and -1 becomes 0.
    for (auto [asked, kept] : {std::pair{0, 0}, std::pair{2, 2}, std::pair{7, 4}, std::pair{-1, 0}}) {
        g.SetVSyncCount(asked);
        EXPECT_EQ(g.VSyncCount(), kept);
    }
    g.SetTargetFrameRate(90);
    EXPECT_EQ(g.TargetFrameRate(), 90);
    EXPECT_EQ(g.ScreenRefreshRate(), 0) << "unknown until a window reports it";
    g.SetScreenRefreshRate(144);
    EXPECT_EQ(g.ScreenRefreshRate(), 144);
    g.SetScreenRefreshRate(-5);
    EXPECT_EQ(g.ScreenRefreshRate(), 0);
}

TEST(GraphicsSettingsTest, GameCodeReachesTheSettingsOfItsEngine) {
    HeadlessRender run;
    GraphicsSettings& g = run.GetEngine().Graphics();
    // Engine and render module must hand out one and the same object; with a copy, a change made
    // by game code would not reach the renderer.
    EXPECT_EQ(&g, &run.Render().Graphics());
    g.SetQualityLevel(1);
    EXPECT_EQ(run.GetEngine().Graphics().QualityLevelIndex(), 1);
    EXPECT_EQ(g.ScreenRefreshRate(), 0) << "a headless run has no screen";

    HeadlessRender other;
    other.GetEngine().Graphics().SetTargetFrameRate(30);
    EXPECT_NE(&other.GetEngine().Graphics(), &g) << "each engine has settings of its own";
    EXPECT_NE(g.TargetFrameRate(), 30);
}

TEST(FramePacerTest, FramesStartNoMoreOftenThanTheTargetAllows) {
    FramePacer pacer;
    // 50 frames per second: slots every 0.02 s; a frame that ends early waits for its slot.
    EXPECT_DOUBLE_EQ(pacer.NextFrameStart(1.000, 50), 1.000);
    // The last start was 1.000, so the next slot is 1.000 + 1/50 = 1.020.
    EXPECT_DOUBLE_EQ(pacer.NextFrameStart(1.005, 50), 1.020);
    // The time is 0.001 s past the slot at 1.020, yet the answer is the following slot, not an
    // immediate start.
    EXPECT_DOUBLE_EQ(pacer.NextFrameStart(1.021, 50), 1.040);
    // A long frame: the next one starts at once, and the schedule goes on from there.
    EXPECT_DOUBLE_EQ(pacer.NextFrameStart(1.200, 50), 1.200);
    // Slots now count from 1.200. Those missed during the long frame are dropped, so no run of
    // hurried frames follows to catch up.
    EXPECT_DOUBLE_EQ(pacer.NextFrameStart(1.201, 50), 1.220);
    // No target: never a wait.
    EXPECT_DOUBLE_EQ(pacer.NextFrameStart(1.202, 0), 1.202);
    EXPECT_DOUBLE_EQ(pacer.NextFrameStart(1.203, -1), 1.203);
}

} // namespace
} // namespace rk::test

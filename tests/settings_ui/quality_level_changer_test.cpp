/*
 * Drives the quality settings from both of their controls, a dropdown in the settings and a column
 * of debug buttons, and reads the outcome back from Graphics(). A test builds its own
 * GraphicsScene and must load it before looking up objects by path. Dropdown positions, level
 * indices and button order all have to follow the same level list, which is what ties the two
 * controls together.
 */
#include "GraphicsScene.h"

#include <gtest/gtest.h>

namespace rk::test {
namespace {

TEST(QualityLevelChanger, ListsTheLevelsInOrderAndShowsTheCurrentOne) {
    GraphicsScene g;
    g.Load();
    auto& dropdown = g.On<ui::Dropdown>("/Quality");
    EXPECT_EQ(dropdown.options, g.Graphics().LevelNames());
    EXPECT_EQ(dropdown.Value(), g.Graphics().QualityLevelIndex());
}

TEST(QualityLevelChanger, ChoosingALevelAppliesItWithItsExpensiveChanges) {
    GraphicsScene g;
    g.Load();
    auto& dropdown = g.On<ui::Dropdown>("/Quality");
    const auto& levels = g.Graphics().Levels();
    for (int i = 0; i < static_cast<int>(levels.size()); ++i) {
        SCOPED_TRACE(levels[static_cast<size_t>(i)].name);
        dropdown.SetValue(i);
        EXPECT_EQ(g.Graphics().QualityLevelIndex(), i);
        // Comparing the sample count as well as the index catches a change that moves the index
        // without applying that level's settings.
        EXPECT_EQ(g.Graphics().MsaaSamples(), levels[static_cast<size_t>(i)].msaaSamples);
    }
}

TEST(QualityLevelChangerDebug, AColumnOfLevelButtonsCentredInAScreenWideRow) {
    GraphicsScene g;
    g.Load();
    ui::DebugGui& gui = ui::GetDebugGui(g.On<Component>("/Debug"));
    gui.SetTracing(true);
    // Tracing was switched on after loading, so a frame has to run before the trace holds the
    // panel's calls.
    g.s.t.Step(1);
    // The graphics switches' row comes first (same object, earlier component), then this panel.
    std::vector<std::string> expected{"BeginHorizontal",
                                      "Button UpdatePostProcessing",
                                      "Button DisabelBloom",
                                      "Button UpdateParticels",
                                      "Button LowShader",
                                      "EndHorizontal",
                                      "BeginHorizontal " + std::to_string(static_cast<int>(gui.ScreenWidth())),
                                      "FlexibleSpace",
                                      "BeginVertical 150"};
    for (const auto& level : g.Graphics().Levels()) expected.push_back("Button " + level.name);
    for (const char* line : {"EndVertical", "FlexibleSpace", "EndHorizontal"}) expected.emplace_back(line);
    // The performance overlay, brought up by the scene, draws before both.
    const auto& trace = gui.Trace();
    // This has to stop the test on failure: the next line steps back expected.size() entries from
    // the end, which would leave a shorter vector.
    ASSERT_GE(trace.size(), expected.size());
    EXPECT_EQ(std::vector<std::string>(trace.end() - static_cast<std::ptrdiff_t>(expected.size()), trace.end()), expected);

    g.PressDebug("Low");
    // The expected indices 0 and 3 rest on the fixture's level order.
    EXPECT_EQ(g.Graphics().QualityLevelIndex(), 0);
    g.PressDebug("Ultra");
    EXPECT_EQ(g.Graphics().QualityLevelIndex(), 3);
}

} // namespace
} // namespace rk::test

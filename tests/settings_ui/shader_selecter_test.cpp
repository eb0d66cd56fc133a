/*
 * Follows the choice between desktop and mobile shaders from the saved number through the selector
 * to the material an object draws with, the toggle and back to the store. A value saved before
 * loading is picked up when the scene starts, and later changes come through the toggle or a debug
 * button. Both must leave selector, store and drawn material in agreement.
 */
#include "GraphicsScene.h"

#include "settings_ui/ShaderSelecter.h"

#include <gtest/gtest.h>

namespace rk::test {
namespace {

TEST(ShaderSelecter, WithNothingSavedTheMobileMaterialsAreUsedAndZeroIsWritten) {
    GraphicsScene g;
    g.Load();
    EXPECT_FALSE(g.On<ShaderSelecter>("/Shaders").IsPC());
    EXPECT_EQ(g.DrawnMaterial("/Course"), "CourseMobile (Instance)");
    ASSERT_TRUE(g.Store().HasKey("UsePCShaders"));
    EXPECT_EQ(g.Store().GetInt("UsePCShaders"), 0);
    EXPECT_FALSE(g.On<ui::Toggle>("/Shaders").IsOn());
}

TEST(ShaderSelecter, TheSavedChoiceIsAppliedAndShownByTheToggle) {
    struct Case {
        const char* name;
        int stored;
        bool pc;
        const char* material;
    };
    // Only exactly 1 selects desktop. A stored 2 is treated as mobile and is also rewritten, so
    // the store holds 0 after loading.
    for (auto c : {Case{"desktop", 1, true, "CourseDesktop (Instance)"}, Case{"mobile", 0, false, "CourseMobile (Instance)"},
                   Case{"only 1 means desktop", 2, false, "CourseMobile (Instance)"}}) {
        SCOPED_TRACE(c.name);
        GraphicsScene g;
        // The value has to be in the store before Load(), because the selector applies it as the
        // scene starts.
        g.Store().SetInt("UsePCShaders", c.stored);
        g.Load();
        EXPECT_EQ(g.On<ShaderSelecter>("/Shaders").IsPC(), c.pc);
        EXPECT_EQ(g.DrawnMaterial("/Course"), c.material);
        EXPECT_EQ(g.On<ui::Toggle>("/Shaders").IsOn(), c.pc);
        EXPECT_EQ(g.Store().GetInt("UsePCShaders"), c.pc ? 1 : 0);
    }
}

TEST(ShaderSelecter, TheToggleChoosesAndPersistsAndInactiveObjectsKeepTheirMaterial) {
    GraphicsScene g;
    g.Load();
    // Remembers the inactive object's material so that the check after the switch does not depend
    // on its name.
    const std::string storedBefore = g.DrawnMaterial("/Stored");
    g.On<ui::Toggle>("/Shaders").SetIsOn(true);
    EXPECT_TRUE(g.On<ShaderSelecter>("/Shaders").IsPC());
    EXPECT_EQ(g.Store().GetInt("UsePCShaders"), 1);
    EXPECT_EQ(g.DrawnMaterial("/Course"), "CourseDesktop (Instance)");
    EXPECT_EQ(g.DrawnMaterial("/Stored"), storedBefore);

    // The store outlives the scene, so the second load finds the 1 written by the toggle.
    g.Load(); // a later scene starts with the desktop shaders
    EXPECT_EQ(g.DrawnMaterial("/Course"), "CourseDesktop (Instance)");
    EXPECT_TRUE(g.On<ui::Toggle>("/Shaders").IsOn());
}

TEST(ShaderSelecter, TheDebugLowShaderButtonPersistsTheMobileChoiceAsTheToggleWould) {
    GraphicsScene g;
    g.Store().SetInt("UsePCShaders", 1);
    g.Load();
    g.PressDebug("LowShader");
    EXPECT_FALSE(g.On<ShaderSelecter>("/Shaders").IsPC());
    EXPECT_EQ(g.Store().GetInt("UsePCShaders"), 0);
    EXPECT_EQ(g.DrawnMaterial("/Course"), "CourseMobile (Instance)");
}

} // namespace
} // namespace rk::test

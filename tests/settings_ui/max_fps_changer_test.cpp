/*
 * Checks which frame rate a component asks for when it starts, and that it switches vertical sync
 * off. The first test sets its fields by hand in a small scene, the second loads the settings
 * scene and takes the component as authored there.
 */
#include "GraphicsScene.h"

#include "settings_ui/MaxFPSChanger.h"

#include <gtest/gtest.h>

namespace rk::test {
namespace {

TEST(MaxFPSChanger, SwitchesVSyncOffAndTargetsTheScreenOrTheAuthoredRate) {
    struct Case {
        const char* name;
        bool setCurrent;
        int current;
        int refresh;
        int target;
    };
    // Without setCurrentFPS the screen's refresh rate wins, and the authored rate is used only
    // when the refresh rate is 0, meaning unknown. With the flag set the authored rate wins either
    // way.
    const Case cases[] = {
        {"unknown refresh rate", false, 60, 0, 60},
        {"a 90 Hz screen", false, 60, 90, 90},
        {"a 144 Hz screen", false, 30, 144, 144},
        {"authored rate over the screen's", true, 30, 144, 30},
        {"authored rate on an unknown screen", true, 120, 0, 120},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        SettingsUiScene s;
        GraphicsSettings& graphics = s.E().Graphics();
        graphics.SetScreenRefreshRate(c.refresh);
        auto& o = s.Create("FrameRate");
        // The object is inactive while the fields are filled in, so the component starts with the
        // values of the case. Activating it applies them without a frame being run.
        o.SetActive(false);
        auto& changer = o.AddComponent<MaxFPSChanger>();
        changer.setCurrentFPS = c.setCurrent;
        changer.currentFPS = c.current;
        o.SetActive(true);
        EXPECT_EQ(graphics.VSyncCount(), 0);
        EXPECT_EQ(graphics.TargetFrameRate(), c.target);
    }
}

TEST(MaxFPSChanger, AppliesAtTheStartOfTheSettingsScene) {
    GraphicsScene g;
    g.Load();
    EXPECT_EQ(g.Graphics().VSyncCount(), 0);
    EXPECT_EQ(g.Graphics().TargetFrameRate(), 60); // headless: no refresh rate known
}

} // namespace
} // namespace rk::test

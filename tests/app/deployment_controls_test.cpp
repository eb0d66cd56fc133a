/*
 * Loads Level0 once per table row with two environment settings applied, then checks what the
 * loaded scene made of them. A row that expects an error ends at the failed load; the others run
 * two frames and compare the ball's control scheme and the enabled state of the touch canvas.
 */
#include "app/GameDriver.h"

#include "ball/BallUserControl.h"
#include "platform/ui/Canvas.h"
#include "save/SaveKeys.h"

#include <gtest/gtest.h>

#include <optional>
#include <string>

namespace rk::test {

// The controls a build plays with are a deployment setting: the keyboard and gamepad, or the
// on-screen stick and jump button (shown only then); a value that is neither is refused.
TEST(DeploymentControls, TheSettingChoosesTheControlsAndTheirOnScreenPart) {
    struct Case {
        const char* name;
        std::optional<std::string> type, touch;
        ControlsType controls;
        bool touchShown;
        // Empty for a row whose scene must load; otherwise a fragment that the load error has to
        // contain, naming the template, object, field and setting at fault.
        std::string error;
    };
    const Case cases[] = {
        {"as shipped", std::nullopt, std::nullopt, ControlsType::PC, false, ""},
        {"a touch build", "Mobile", "true", ControlsType::Mobile, true, ""},
        {"an unknown kind", "Tablet", std::nullopt, ControlsType::PC, false,
         "templates/Ball.json: /Ball BallUserControl.controls: expected one of PC, Mobile in setting:controls.type, got \"Tablet\""},
        {"a switch that is no switch", std::nullopt, "yes", ControlsType::PC, false,
         "templates/LevelRig.json: /LevelRig/Touch Canvas.enabled: expected true or false in setting:controls.touchControls, got \"yes\""},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        // Both variables are declared before the game, so they are in place when it loads the
        // scene, and they outlive it, since locals are destroyed in reverse order.
        ScopedEnv type(ContentLibrary::SettingVariable("controls.type"), c.type);
        ScopedEnv touch(ContentLibrary::SettingVariable("controls.touchControls"), c.touch);
        GameDriver game;
        game.Prefs().SetString(SaveKeys::kPlayerName, "Ann");
        const std::optional<std::string> error = game.Test().Load("Level0");
        if (!c.error.empty()) {
            ASSERT_TRUE(error.has_value());
            EXPECT_NE(error->find(c.error), std::string::npos) << *error;
            continue;
        }
        ASSERT_EQ(error, std::nullopt);
        game.Idle(2);
        EXPECT_EQ(game.At<BallUserControl>("/Ball").controls, c.controls);
        EXPECT_EQ(game.At<ui::Canvas>("/Rig/Touch").Enabled(), c.touchShown);
    }
}

} // namespace rk::test

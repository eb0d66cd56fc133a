/*
 * Loads a level with a chosen ability saved in the preferences and checks what the ability does to
 * the ball, the time scale and its button. The id has to be stored before the scene loads, which
 * the helper's constructor takes care of. A button ability then runs through effect, cooldown and
 * ready again, driven by presses and by advancing the clock. The higher jump works from loading
 * on, without a press.
 */
#include "economy/MarketScene.h"

#include "ball/Ball.h"
#include "platform/core/Time.h"
#include "platform/engine/Engine.h"
#include "platform/input/InputTestSupport.h"
#include "platform/ui/Sprite.h"
#include "settings_ui/SettingsUiTestKit.h"

#include <functional>

namespace rk::test {
namespace {

struct Level {
    MarketScene s;
    explicit Level(int abilityId, const char* scene = "Level") {
        // Id 0 writes nothing, so the scene loads as for a player who never chose an ability.
        if (abilityId) s.Prefs().SetInt("AbilityId", abilityId);
        s.Load(scene);
    }
    Ball& GetBall() { return s.At<Ball>("/Ball"); }
    ui::Button& Button() { return s.At<ui::Button>("/Hud/Ability"); }
    ui::Image& Image() { return s.At<ui::Image>("/Hud/Ability"); }
    float TimeScale() { return s.Test().GetEngine().GetTime().TimeScale(); }
    void Press() {
        Button().Press();
        // The frame after the press lets its effect reach the ball, the clock and the image before
        // a test reads them.
        s.Test().Step();
    }
};

TEST(AbilityInitializer, TheButtonAbilitiesRunTheirWholeCycle) {
    struct Case {
        const char* name;
        int id;
        const char* icon;
        Rgba active;
        std::function<bool(Level&)> effectOn;
    };
    // Each effect is read where it acts: move power goes from 10 to 15, the time scale from 1 to
    // 0.05.
    const Case cases[] = {
        {"speed boost", 3, "Checkmark", {0, 1, 0, 1}, [](Level& l) { return l.GetBall().movePower == 15.0f; }},
        {"slow motion", 1, "Circle", {1, 0.8f, 0, 1}, [](Level& l) { return l.TimeScale() == 0.05f; }},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        Level l(c.id);
        EXPECT_TRUE(l.Button().Owner().ActiveSelf());
        EXPECT_EQ(l.Image().sprite->Name(), c.icon);
        const Rgba normal = l.Image().color;
        ASSERT_FALSE(c.effectOn(l));

        l.Press();
        EXPECT_TRUE(c.effectOn(l));
        EXPECT_EQ(l.Image().color.g, c.active.g);
        l.s.Test().Advance(5);
        l.Press(); // during the effect: nothing
        EXPECT_TRUE(c.effectOn(l));
        // Counted in slowed time, the slow motion would last 10 / 0.05 = 200 seconds instead of
        // ten.
        l.s.Test().Advance(5); // ten seconds of the player's time, whatever the time scale
        EXPECT_FALSE(c.effectOn(l));
        EXPECT_EQ(l.GetBall().movePower, 10.0f);
        EXPECT_EQ(l.TimeScale(), 1.0f);
        EXPECT_EQ(l.Image().color.g, normal.g);

        l.s.Test().Advance(5);
        // Five of the cooldown's ten seconds have passed, hence half full.
        EXPECT_NEAR(l.Image().fillAmount, 0.5f, 0.01f); // the cooldown fills the button
        l.Press(); // during the cooldown: nothing
        EXPECT_FALSE(c.effectOn(l));
        l.s.Test().Advance(5.1f);
        EXPECT_NEAR(l.Image().fillAmount, 1.0f, 1e-6f);
        l.Press(); // ready again
        EXPECT_TRUE(c.effectOn(l));
    }
}

TEST(AbilityInitializer, TheAbilityKeyPressesTheButton) {
    Level l(3);
    PlaySpans(l.s.Test().GetEngine(), R"({"format":"rollkey-input","spans":[{"at":1,"hold":["E"]}]})");
    l.s.Test().Step(2);
    EXPECT_EQ(l.GetBall().movePower, 15.0f) << "E starts the speed boost as a click on its button does";
}

TEST(AbilityInitializer, TheHigherJumpWorksFromTheStartWithoutTheButton) {
    Level l(2);
    EXPECT_EQ(l.GetBall().jumpPower, 3.0f);
    // The icon is still set on the hidden button, as the next check shows.
    EXPECT_FALSE(l.Button().Owner().ActiveSelf());
    EXPECT_EQ(l.Image().sprite->Name(), "Arrow");
}

TEST(AbilityInitializer, NoOrAnUnknownAbilityLeavesTheButtonAsAuthored) {
    // 0 stands for no saved choice and 7 for a saved id that matches no ability; both must keep
    // move power 10 and jump power 2.
    for (int id : {0, 7}) {
        SCOPED_TRACE(id);
        Level l(id);
        EXPECT_FALSE(l.Button().Owner().ActiveSelf());
        EXPECT_EQ(l.Image().sprite, nullptr);
        EXPECT_EQ(l.GetBall().movePower, 10.0f);
        EXPECT_EQ(l.GetBall().jumpPower, 2.0f);
    }
}

TEST(AbilityInitializer, ThePauseMenusTimeScaleOverridesTheSlowMotionAndPausingKeepsItsTime) {
    Level l(1, "MenuLevel");
    l.Press();
    l.s.Test().Step();
    EXPECT_EQ(l.TimeScale(), 1.0f); // the closed menu writes 1 every frame
    // The time scale no longer shows whether the slow motion runs, so the button's colour is read
    // instead.
    EXPECT_EQ(l.Image().color.g, 0.8f);

    PlayInput(l.s.Test().GetEngine(), KeyPresses("Tab", {1}, 1));
    l.s.Test().Step();
    EXPECT_EQ(l.TimeScale(), 0.0f);
    // Thirty seconds is three times the effect's length, so a timer that ran on during the pause
    // would have ended it.
    l.s.Test().Advance(30); // paused: the slow motion's seconds are not used up
    EXPECT_EQ(l.Image().color.g, 0.8f);

    PlayInput(l.s.Test().GetEngine(), KeyPresses("Tab", {1}, 1));
    l.s.Test().Advance(10);
    EXPECT_EQ(l.TimeScale(), 1.0f);
    EXPECT_EQ(l.Image().color, Rgba(1, 1, 1, 1)); // over: back to its normal colour
}

} // namespace
} // namespace rk::test

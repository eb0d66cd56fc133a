/*
 * Checks the two places where the player reads the key bindings as text: a help panel asked for
 * one action at a time, and a prompt that replaces action names in braces with their keys. Both
 * tests start from the default bindings, hand changed ones to the input with SetPlayerBindings and
 * run a frame before reading the text again. This shows that the components follow the input and
 * do not keep what they saw at creation.
 */
#include "SettingsUiTestKit.h"

#include "platform/ui/Canvas.h"
#include "platform/ui/RectTransform.h"
#include "platform/ui/Text.h"
#include "platform/ui/UiFactory.h"
#include "settings_ui/BindingPrompt.h"
#include "settings_ui/ControlsHelp.h"

#include <gtest/gtest.h>

namespace rk::test {
namespace {

TEST(ControlsHelp, ListsTheBoundKeysAndFollowsARebinding) {
    SettingsUiScene s;
    ui::Canvas& canvas = ui::MakeCanvas(s.S(), "Help");
    ui::RectTransform& rect = ui::MakeRect(s.S(), "Controls", &canvas.Owner(), {0.5f, 0.5f}, {0, 0}, {900, 600});
    auto& help = rect.Owner().AddComponent<ControlsHelp>();
    s.t.Step(1);
    struct Case {
        InputAction action;
        const char* keys;
    };
    for (auto c : {Case{InputAction::RollForward, "W, Up, D-pad up"}, Case{InputAction::Jump, "Space, Pad A"},
                   Case{InputAction::Pause, "Tab, Esc, Pad Start"}}) {
        SCOPED_TRACE(ActionName(c.action));
        EXPECT_EQ(help.Shown(c.action), c.keys);
    }
    InputBindings b = InputBindings::Defaults();
    // By default Jump has one key and one pad button, both in slot 0. Replacing the first and
    // clearing the second leaves a single name, so the separator has to go too: "Space, Pad A"
    // becomes "J".
    b.Set({InputAction::Jump, BindingDevice::Keyboard, 0}, KeyCode::J);
    b.Set({InputAction::Jump, BindingDevice::Gamepad, 0}, KeyCode::None);
    InputOf(s.E()).SetPlayerBindings(b);
    s.t.Step(1);
    EXPECT_EQ(help.Shown(InputAction::Jump), "J");
    // With its last key cleared the action has nothing to list, and the panel says so in words
    // instead of showing an empty text.
    b.Set({InputAction::Jump, BindingDevice::Keyboard, 0}, KeyCode::None);
    InputOf(s.E()).SetPlayerBindings(b);
    s.t.Step(1);
    EXPECT_EQ(help.Shown(InputAction::Jump), "not bound");
    // The full-screen keys are listed among the fixed lines.
    bool fullscreen = false;
    // The conversion to std::string makes this a comparison of characters, even if `keys` is a
    // plain C string.
    for (const auto& [what, keys] : ControlsHelp::FixedLines()) fullscreen = fullscreen || std::string(keys) == "F11, Alt+Enter";
    EXPECT_TRUE(fullscreen);
}

TEST(BindingPrompt, NamesTheBoundKeysOfEachActionItMentions) {
    InputBindings rebound = InputBindings::Defaults();
    rebound.Set({InputAction::Jump, BindingDevice::Keyboard, 0}, KeyCode::J);
    struct Case {
        const char* name;
        const char* format;
        // A reference, so `rebound` has to outlive the table. If Defaults() returns by value, the
        // temporary lives as long as the array, because braces initialise the member directly;
        // giving Case a constructor would end that.
        const InputBindings& bindings;
        const char* shown;
    };
    // The prompt names one key per device where the help panel lists them all: Pause is "Tab / Pad
    // Start" here, without Esc. Text that is not a known name in closed braces comes through
    // unchanged.
    const Case cases[] = {
        {"the defaults", "Press {Jump} to jump", InputBindings::Defaults(), "Press Space / Pad A to jump"},
        {"rebound", "Press {Jump} to jump", rebound, "Press J / Pad A to jump"},
        {"two actions", "{Pause}: menu, {Restart}: again", InputBindings::Defaults(), "Tab / Pad Start: menu, R / Pad Back: again"},
        {"an unknown name stays", "Press {Jmup}", InputBindings::Defaults(), "Press {Jmup}"},
        {"an open brace", "Press {Jump", InputBindings::Defaults(), "Press {Jump"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        EXPECT_EQ(BindingPrompt::Fill(c.format, c.bindings), c.shown);
    }
    // On a text: rewritten when the bindings change.
    SettingsUiScene s;
    ui::Canvas& canvas = ui::MakeCanvas(s.S(), "Hud");
    ui::Text& text = ui::MakeText(s.S(), "Hint", &canvas.Owner(), {0.5f, 0.5f}, {0, 0}, {600, 40}, "", 24, {1, 1, 1, 1});
    auto& prompt = text.Owner().AddComponent<BindingPrompt>();
    // The text was created empty, so the words read after the step come from the prompt.
    prompt.format = "Press {Jump} to jump";
    s.t.Step(1);
    EXPECT_EQ(text.text, "Press Space / Pad A to jump");
    InputOf(s.E()).SetPlayerBindings(rebound);
    s.t.Step(1);
    EXPECT_EQ(text.text, "Press J / Pad A to jump");
}

} // namespace
} // namespace rk::test

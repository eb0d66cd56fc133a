/*
 * Rebinds keys by pressing the buttons of a settings page and playing scripted key presses, then
 * compares what the page shows, what the preferences store holds and what the input uses. A later
 * scene opened on the same data directory plays the part of a restart. The last test needs no
 * page: it checks the text form in which the bindings of one action are stored, and that text
 * which cannot be read changes nothing.
 */
#include "ball/BallSceneSupport.h"
#include "platform/prefs/PrefsStore.h"
#include "platform/ui/Button.h"
#include "platform/ui/Canvas.h"
#include "platform/ui/RectTransform.h"
#include "platform/ui/Text.h"
#include "platform/ui/UiFactory.h"
#include "settings_ui/ControlsPage.h"
#include "settings_ui/SettingsUiTestKit.h"

#include <gtest/gtest.h>

namespace rk::test {
namespace {

// Jump's two keyboard slots. By default the first holds Space and the second is empty, and the
// conflict test relies on that: its swap hands the empty slot's None to the other action.
constexpr BindingSlot kJumpKey{InputAction::Jump, BindingDevice::Keyboard, 0};
constexpr BindingSlot kJumpKey2{InputAction::Jump, BindingDevice::Keyboard, 1};

/// The Controls page on a canvas of its own, in an engine whose store is in `dataDir`.
struct ControlsScene {
    SettingsUiScene s;
    ControlsPage* page = nullptr;
    explicit ControlsScene(const std::string& dataDir) : s(FixtureContentDir(), dataDir) {
        ui::Canvas& canvas = ui::MakeCanvas(s.S(), "Settings");
        ui::RectTransform& rect = ui::MakeRect(s.S(), "Controls", &canvas.Owner(), {0.5f, 0.5f}, {0, 0}, {1200, 600});
        page = &rect.Owner().AddComponent<ControlsPage>();
        s.t.Step(1);
    }
    /// Clicks the button of `slot`, then taps `key` in the next frame.
    void Rebind(BindingSlot slot, const char* key) {
        // The press comes before the key is played, so the page is already listening when the key
        // arrives.
        page->ButtonOf(slot)->Press();
        PlaySpans(s.E(), std::string(R"({"format":"rollkey-input","spans":[{"at":1,"hold":[")") + key + "\"]}]}");
        s.t.Step(2);
    }
    // Reads the store directly and not through the page, so a change that is only shown cannot
    // pass for a saved one.
    std::string Saved(InputAction action) { return s.E().Prefs().GetString(InputBindings::StoreKey(action)); }
};

TEST(ControlsPage, AJumpReboundOnThePageJumpsAfterARestartAndTheOldKeyNoLonger) {
    TempDir data;
    {
        // The inner block ends this engine before the next ones open the same directory, so they
        // can know of the rebinding only through the store. The directory itself is declared
        // outside and outlasts them all.
        ControlsScene c(data.Path().string());
        EXPECT_EQ(c.page->ButtonOf(kJumpKey)->Owner().GetComponentInChildren<ui::Text>()->text, "Space");
        c.Rebind(kJumpKey, "J");
        EXPECT_FALSE(c.page->Listening());
        EXPECT_EQ(c.page->Shown().Get(kJumpKey), KeyCode::J);
        // The stored order is the two keyboard slots, then the two gamepad slots. Slots that were
        // not touched are written as well, with None for an empty one.
        EXPECT_EQ(c.Saved(InputAction::Jump), "J,None,GamepadSouth,None");
        EXPECT_EQ(c.page->ButtonOf(kJumpKey)->Owner().GetComponentInChildren<ui::Text>()->text, "J");
    }
    struct Case {
        const char* name;
        const char* key;
        bool jumps;
    };
    for (auto c : {Case{"the new key jumps", "J", true}, Case{"Space no longer does", "Space", false}}) {
        SCOPED_TRACE(c.name);
        // Each case gets a new scene on the saved bindings, so the jump of the first case cannot
        // disturb the height measured in the second.
        BallScene b({30, 0, 0}, ControlsType::PC, true, TestSceneOptions{FixtureContentDir(), data.Path().string()});
        b.Settle();
        const float rest = b.body->Position().y;
        PlaySpans(b.t.GetEngine(), std::string(R"({"format":"rollkey-input","spans":[{"at":1,"hold":[")") + c.key + "\"]}]}");
        // The rise is taken from the settled height, so the ground's own level does not matter.
        // The two bounds lie far apart, 0.15 for a jump and 0.01 for none, which leaves small
        // movements of a resting ball clear of both.
        const float rise = b.PeakHeight(40, 0.02f) - rest;
        if (c.jumps) EXPECT_GT(rise, 0.15f);
        else EXPECT_LT(rise, 0.01f);
    }
}

TEST(ControlsPage, AConflictIsShownAndNotSavedUntilConfirmedAsASwap) {
    TempDir data;
    ControlsScene c(data.Path().string());
    // W is the first default key of Roll forward. The first tap only reports the clash, and the
    // page goes on listening for a second one.
    c.Rebind(kJumpKey2, "W");
    EXPECT_TRUE(c.page->Listening()) << "still waiting: W rolls forward";
    EXPECT_NE(c.page->StatusText().find("W is already bound to Roll forward"), std::string::npos) << c.page->StatusText();
    EXPECT_EQ(c.page->Shown().Get(kJumpKey2), KeyCode::None);
    // The data directory is new, so the mere presence of the key would mean that the page had
    // written something.
    EXPECT_FALSE(c.s.E().Prefs().HasKey(InputBindings::StoreKey(InputAction::Jump))) << "a conflict was saved";

    // W again confirms: the two bindings swap, so roll forward takes jump's empty second key.
    PlaySpans(c.s.E(), R"({"format":"rollkey-input","spans":[{"at":1,"hold":["W"]}]})");
    c.s.t.Step(2);
    EXPECT_FALSE(c.page->Listening());
    // The swap traced: Jump held Space,None and Roll forward W,UpArrow. W moves into Jump's second
    // slot and that slot's None into Roll forward's first, so both actions change and both have to
    // be saved.
    EXPECT_EQ(c.Saved(InputAction::Jump), "Space,W,GamepadSouth,None");
    EXPECT_EQ(c.Saved(InputAction::RollForward), "None,UpArrow,GamepadDpadUp,None");
    EXPECT_TRUE(c.page->Shown().Conflicts().empty());
    EXPECT_EQ(InputOf(c.s.E()).PlayerBindings(), c.page->Shown()) << "applied to the input at once";

    // Escape cancels a rebinding; the reset puts the defaults back and saves them.
    c.Rebind(kJumpKey, "Escape");
    EXPECT_FALSE(c.page->Listening());
    EXPECT_EQ(c.page->Shown().Get(kJumpKey), KeyCode::Space);
    // No frame is run after this press, so the reset has to be complete when Press returns. Roll
    // forward is the action read back from the store because the swap had changed its saved text.
    c.page->ResetButton()->Press();
    EXPECT_EQ(c.page->Shown(), InputBindings::Defaults());
    EXPECT_EQ(c.Saved(InputAction::RollForward), "W,UpArrow,GamepadDpadUp,None");
}

TEST(InputBindings, TheStoreTextReadsBackAndBadTextKeepsTheDefaults) {
    struct Case {
        const char* name;
        const char* text;
        bool reads;
    };
    // A text reads only if it has four known names and each suits the device of its slot: keyboard
    // keys in the first two, gamepad buttons in the last two.
    const Case cases[] = {
        {"four keys", "J,K,GamepadNorth,None", true},
        {"three keys", "J,K,GamepadNorth", false},
        {"an unknown name", "J,Kay,GamepadNorth,None", false},
        {"a gamepad button on a keyboard slot", "GamepadSouth,None,None,None", false},
        {"a key on a gamepad slot", "J,None,K,None", false},
        {"a mouse button", "Mouse0,None,None,None", false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        InputBindings b = InputBindings::Defaults();
        EXPECT_EQ(b.Decode(InputAction::Jump, c.text), c.reads);
        // Bad text must leave no partial result: in "J,Kay,GamepadNorth,None" the first name is
        // good, but Jump still encodes as its defaults and not with J in front.
        EXPECT_EQ(b.Encode(InputAction::Jump), c.reads ? std::string(c.text) : "Space,None,GamepadSouth,None");
    }
    EXPECT_TRUE(InputBindings::Defaults().Conflicts().empty());
}

} // namespace
} // namespace rk::test

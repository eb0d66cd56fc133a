#include "LiveInputScene.h"
#include "SettingsUiTestKit.h"

#include "platform/core/Time.h"
#include "settings_ui/MenuController.h"

#include <gtest/gtest.h>

namespace rk::test {
namespace {

// A window that loses the focus, or is minimised or hidden, opens the pause menu, so the game
// waits for the player; the focus coming back leaves it open for the player to close.
TEST(FocusPause, LosingTheWindowsFocusOpensThePauseMenuAndStopsTime) {
    struct Case {
        const char* name;
        SDL_WindowEventID event;
    };
    for (auto c : {Case{"another window took the focus", SDL_WINDOWEVENT_FOCUS_LOST}, Case{"minimised", SDL_WINDOWEVENT_MINIMIZED},
                   Case{"hidden", SDL_WINDOWEVENT_HIDDEN}}) {
        SCOPED_TRACE(c.name);
        LiveInputScene live;
        ASSERT_TRUE(live.input->DeviceError().empty()) << live.input->DeviceError();
        auto& menu = live.S().CreateObject("Menu").AddComponent<MenuController>();
        live.Step(2);
        ASSERT_FALSE(menu.MenuState());
        PushWindowEvent(c.event);
        live.Step(1);
        EXPECT_TRUE(menu.MenuState());
        live.Step(1);
        EXPECT_EQ(live.engine->GetTime().TimeScale(), 0);
        PushWindowEvent(SDL_WINDOWEVENT_FOCUS_GAINED);
        PushWindowEvent(c.event); // lost again while open: stays open
        live.Step(3);
        EXPECT_TRUE(menu.MenuState());
    }
}

TEST(FocusPause, ARecordedFocusLossPausesTheReplayWhereTheRunPaused) {
    SettingsUiScene s;
    auto& menu = s.Create("Menu").AddComponent<MenuController>();
    PlayInput(s.E(),
              "{\"format\": \"rollkey-recording\", \"version\": 1}\n{\"dt\": 0.02}\n{\"dt\": 0.02, \"focusLost\": true}\n{\"dt\": 0.02}\n");
    s.t.Step(1);
    EXPECT_FALSE(menu.MenuState());
    s.t.Step(1);
    EXPECT_TRUE(menu.MenuState());
    s.t.Step(1);
    EXPECT_EQ(s.TimeScale(), 0);
}

} // namespace
} // namespace rk::test

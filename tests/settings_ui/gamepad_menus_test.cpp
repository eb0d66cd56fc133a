#include "LiveInputScene.h"

#include "platform/core/Time.h"
#include "platform/ui/Button.h"
#include "platform/ui/Canvas.h"
#include "platform/ui/UiFactory.h"
#include "platform/ui/UiSystem.h"
#include "settings_ui/MenuController.h"

#include <gtest/gtest.h>

#include <map>
#include <string>

namespace rk::test {
namespace {

/// A menu of buttons stacked from the top on a navigable canvas (canvas y grows downward);
/// clicks are counted by name.
struct PadMenu {
    ui::Canvas* canvas = nullptr;
    std::map<std::string, int> clicks;
    std::vector<Subscription> subscriptions;

    PadMenu(Scene& scene, const std::string& name, std::initializer_list<const char*> buttons, int sortOrder) {
        canvas = &ui::MakeCanvas(scene, name, {1920, 1080}, sortOrder);
        canvas->navigation = true;
        float y = -200;
        for (const char* b : buttons) {
            ui::Button& button = ui::MakeButton(scene, b, &canvas->Owner(), {0.5f, 0.5f}, {0, y}, {400, 80}, b);
            subscriptions.push_back(button.SubscribeClick([this, b] { ++clicks[b]; }));
            y += 120;
        }
    }
};

std::string Focused(Scene& scene) {
    const ui::Selectable* s = ui::UiSystem::Of(scene)->Selected();
    return s ? s->Owner().Name() : "(none)";
}

// A pad plugged in mid-game drives the menus: the d-pad and the stick move the focus, the
// south button presses, Start opens the pause menu and the east button goes back out of it;
// unplugged and plugged in again, it still does.
TEST(GamepadMenus, APadPluggedInMidGameNavigatesTheMenuAndThePauseMenuAndPresses) {
    LiveInputScene live;
    ASSERT_TRUE(live.input->DeviceError().empty()) << live.input->DeviceError();
    Scene& scene = live.S();
    PadMenu main(scene, "MainMenu", {"Play", "Settings", "Quit"}, 0);
    live.Step(2);

    auto pad = std::make_unique<VirtualPad>();
    ASSERT_TRUE(pad->joystick) << SDL_GetError();
    live.Step(1); // the input opens the pad it was told about
    const auto tap = [&](SDL_GameControllerButton b) {
        pad->Button(b, true);
        live.Step(1);
        pad->Button(b, false);
        live.Step(1);
    };
    const auto push = [&](Sint16 x, Sint16 y) {
        pad->Stick(x, y);
        live.Step(1);
        pad->Stick(0, 0);
        live.Step(1);
    };
    tap(SDL_CONTROLLER_BUTTON_DPAD_DOWN);
    EXPECT_EQ(Focused(scene), "Play") << "nothing focused: the first control";
    tap(SDL_CONTROLLER_BUTTON_DPAD_DOWN);
    EXPECT_EQ(Focused(scene), "Settings");
    push(0, 30000); // the stick down
    EXPECT_EQ(Focused(scene), "Quit");
    push(0, -30000);
    EXPECT_EQ(Focused(scene), "Settings");
    push(0, -9000); // a nudge inside the stick's threshold moves nothing
    EXPECT_EQ(Focused(scene), "Settings");
    tap(SDL_CONTROLLER_BUTTON_A);
    EXPECT_EQ(main.clicks["Settings"], 1);

    // In play: the pause menu opens on Start, and its canvas's back action closes it.
    main.canvas->Owner().SetActive(false);
    PadMenu pause(scene, "PauseMenu", {"Resume", "Controls"}, 10);
    auto& menu = scene.CreateObject("Menu").AddComponent<MenuController>();
    const ListenerId back = pause.canvas->onBack.AddListener([&menu] { menu.Close(); });
    (void)back;
    live.Step(1);
    tap(SDL_CONTROLLER_BUTTON_START);
    ASSERT_TRUE(menu.MenuState());
    EXPECT_EQ(live.engine->GetTime().TimeScale(), 0);
    tap(SDL_CONTROLLER_BUTTON_DPAD_DOWN);
    EXPECT_EQ(Focused(scene), "Resume") << "the focus left on the hidden main menu starts over";
    tap(SDL_CONTROLLER_BUTTON_DPAD_DOWN);
    EXPECT_EQ(Focused(scene), "Controls");
    tap(SDL_CONTROLLER_BUTTON_A);
    EXPECT_EQ(pause.clicks["Controls"], 1);
    tap(SDL_CONTROLLER_BUTTON_B);
    EXPECT_FALSE(menu.MenuState()) << "back closes the pause menu";
    live.Step(1);
    EXPECT_EQ(live.engine->GetTime().TimeScale(), 1);

    // Unplugged and plugged in again.
    pad.reset();
    live.Step(1);
    pad = std::make_unique<VirtualPad>();
    ASSERT_TRUE(pad->joystick) << SDL_GetError();
    live.Step(1);
    tap(SDL_CONTROLLER_BUTTON_START);
    EXPECT_TRUE(menu.MenuState());
    tap(SDL_CONTROLLER_BUTTON_DPAD_UP);
    EXPECT_EQ(Focused(scene), "Resume");
    tap(SDL_CONTROLLER_BUTTON_A);
    EXPECT_EQ(pause.clicks["Resume"], 1);
}

} // namespace
} // namespace rk::test

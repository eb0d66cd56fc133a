#pragma once

#include "platform/engine/Engine.h"
#include "platform/input/InputModule.h"
#include "platform/input/InputScript.h"

#include <SDL.h>
#include <gtest/gtest.h>

#include <memory>
#include <string>

namespace rk::test {

/// The engine's input module (headless engines add one; an engine built without adds it here).
inline InputModule& InputOf(Engine& engine) {
    if (auto* m = engine.GetModule<InputModule>()) return *m;
    return static_cast<InputModule&>(engine.AddModule(std::make_unique<InputModule>()));
}

/// Plays a hand-written input script (the span form of InputScript) from the next frame on.
inline void PlaySpans(Engine& engine, const std::string& json) {
    InputScript script;
    const auto error = InputScript::Parse(json, "script", script);
    ASSERT_FALSE(error) << *error;
    InputOf(engine).PlayScript(std::move(script));
}

/// A gamepad plugged in through SDL's virtual joystick driver (unplugged when it goes): an
/// input module reading the devices opens it at its next frame.
struct VirtualPad {
    int index = SDL_JoystickAttachVirtual(SDL_JOYSTICK_TYPE_GAMECONTROLLER, SDL_CONTROLLER_AXIS_MAX, SDL_CONTROLLER_BUTTON_MAX, 0);
    SDL_Joystick* joystick = index >= 0 ? SDL_JoystickOpen(index) : nullptr;
    ~VirtualPad() {
        if (joystick) SDL_JoystickClose(joystick);
        if (index >= 0) SDL_JoystickDetachVirtual(index);
    }
    VirtualPad() = default;
    VirtualPad(const VirtualPad&) = delete;
    VirtualPad& operator=(const VirtualPad&) = delete;
    void Stick(Sint16 x, Sint16 y) {
        SDL_JoystickSetVirtualAxis(joystick, SDL_CONTROLLER_AXIS_LEFTX, x);
        SDL_JoystickSetVirtualAxis(joystick, SDL_CONTROLLER_AXIS_LEFTY, y);
    }
    void Button(SDL_GameControllerButton b, bool down) { SDL_JoystickSetVirtualButton(joystick, b, down ? 1 : 0); }
};

/// Queues a window event, as the window would send it.
inline void PushWindowEvent(SDL_WindowEventID id) {
    SDL_Event e{};
    e.type = SDL_WINDOWEVENT;
    e.window.event = static_cast<Uint8>(id);
    SDL_PushEvent(&e);
}

} // namespace rk::test

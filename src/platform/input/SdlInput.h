#pragma once

#include "platform/input/InputState.h"

#include <string>

union SDL_Event;
struct _SDL_GameController;

namespace rk {

class InputBindings;

/// The live devices of a windowed run, read through SDL: keyboard, mouse (and touch, which SDL
/// also reports as the mouse), and the first connected gamepad through SDL's game controller
/// layer. It turns the events of one frame into that frame's InputState.
class SdlInput {
public:
    /// Radial dead zone of the gamepad's left stick, as a fraction of full deflection.
    static constexpr float kStickDeadZone = 0.2f;

    /// Starts SDL's event and game controller subsystems (reference-counted by SDL).
    SdlInput();
    /// Closes the gamepad and stops the subsystems it started.
    ~SdlInput();
    SdlInput(const SdlInput&) = delete;
    SdlInput& operator=(const SdlInput&) = delete;

    /// Empty when SDL started; otherwise SDL's message (input then stays idle).
    const std::string& StartError() const { return startError_; }

    /// Takes what one event says about keys, buttons, the pointer, typed text, gamepads and
    /// window focus (a window that loses focus releases every key). Other events are ignored.
    void HandleEvent(const SDL_Event& event);
    /// Writes the frame's state from the events handled since the last call: held keys,
    /// what went down or came up since `state`'s previous held keys, the axes (keys and the
    /// stick combined), pointer position and motion, wheel and text.
    void Latch(InputState& state, const InputBindings& bindings);
    /// Forgets the edges, motion and text gathered so far (while a script drives the input),
    /// keeping which keys are held and where the pointer is.
    void Discard();

    /// Shows or hides the system pointer and holds it in the window; applied when SDL's video
    /// subsystem is up (now or at a later call of Refresh).
    void SetPointerMode(bool visible, bool locked);
    /// Applies a pointer mode that could not be applied before the window existed.
    void Refresh();

private:
    void Press(int key);
    void Release(int key);
    void OpenFirstController();

    std::string startError_;
    bool started_ = false;
    KeySet held_, down_, up_;
    Vec2 pointer_{0, 0};
    Vec2 delta_{0, 0};
    float scroll_ = 0;
    std::string text_;
    _SDL_GameController* controller_ = nullptr;
    int controllerId_ = -1;
    bool wantVisible_ = true;
    bool wantLocked_ = false;
    bool modePending_ = false;
};

} // namespace rk

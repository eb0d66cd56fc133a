/*
 * Collects SDL events into running input state and hands it over once per frame. HandleEvent
 * translates each event to a KeyCode and passes it through Press or Release, which keep the held
 * set and record edges; motion, wheel and text accumulate beside them. Latch copies all this into
 * the caller's InputState and clears what belongs to one frame, while Discard clears it without
 * reporting. Held keys and the pointer position survive both. The pointer mode is stored
 * separately and applied by Refresh once a window has keyboard focus.
 */
#include "platform/input/SdlInput.h"

#include <SDL.h>

#include <algorithm>

namespace rk {

namespace {

// Starting and stopping use the same flags, because SDL counts references per subsystem and the
// two calls have to balance.
constexpr Uint32 kSubsystems = SDL_INIT_EVENTS | SDL_INIT_GAMECONTROLLER;

// Works on the keycode, which follows the keyboard layout, not on the physical position of the
// key. The consecutive runs are converted by offset first, and the switch handles the rest.
KeyCode FromSdlKey(SDL_Keycode sym) {
    if (sym >= SDLK_a && sym <= SDLK_z) return static_cast<KeyCode>(static_cast<int>(KeyCode::A) + (sym - SDLK_a));
    if (sym >= SDLK_0 && sym <= SDLK_9) return static_cast<KeyCode>(static_cast<int>(KeyCode::Alpha0) + (sym - SDLK_0));
    // F5 lies 4 after F1, so it becomes 52 + 4 = 56, which is KeyCode::F5.
    if (sym >= SDLK_F1 && sym <= SDLK_F12) return static_cast<KeyCode>(static_cast<int>(KeyCode::F1) + (sym - SDLK_F1));
    // SDL orders the keypad digits 1 to 9 and then 0, so the run starts at 1 and 0 has its own
    // case below. Keypad 7 becomes 82 + 6 = 88.
    if (sym >= SDLK_KP_1 && sym <= SDLK_KP_9) return static_cast<KeyCode>(static_cast<int>(KeyCode::Keypad1) + (sym - SDLK_KP_1));
    switch (sym) {
    case SDLK_BACKSPACE:
        return KeyCode::Backspace;
    case SDLK_TAB:
        return KeyCode::Tab;
    case SDLK_RETURN:
        return KeyCode::Return;
    case SDLK_ESCAPE:
        return KeyCode::Escape;
    case SDLK_SPACE:
        return KeyCode::Space;
    case SDLK_DELETE:
        return KeyCode::Delete;
    case SDLK_INSERT:
        return KeyCode::Insert;
    case SDLK_HOME:
        return KeyCode::Home;
    case SDLK_END:
        return KeyCode::End;
    case SDLK_PAGEUP:
        return KeyCode::PageUp;
    case SDLK_PAGEDOWN:
        return KeyCode::PageDown;
    case SDLK_UP:
        return KeyCode::UpArrow;
    case SDLK_DOWN:
        return KeyCode::DownArrow;
    case SDLK_LEFT:
        return KeyCode::LeftArrow;
    case SDLK_RIGHT:
        return KeyCode::RightArrow;
    case SDLK_LSHIFT:
        return KeyCode::LeftShift;
    case SDLK_RSHIFT:
        return KeyCode::RightShift;
    case SDLK_LCTRL:
        return KeyCode::LeftControl;
    case SDLK_RCTRL:
        return KeyCode::RightControl;
    case SDLK_LALT:
        return KeyCode::LeftAlt;
    case SDLK_RALT:
        return KeyCode::RightAlt;
    case SDLK_MINUS:
        return KeyCode::Minus;
    case SDLK_EQUALS:
        return KeyCode::Equals;
    case SDLK_LEFTBRACKET:
        return KeyCode::LeftBracket;
    case SDLK_RIGHTBRACKET:
        return KeyCode::RightBracket;
    case SDLK_SEMICOLON:
        return KeyCode::Semicolon;
    case SDLK_QUOTE:
        return KeyCode::Quote;
    case SDLK_COMMA:
        return KeyCode::Comma;
    case SDLK_PERIOD:
        return KeyCode::Period;
    case SDLK_SLASH:
        return KeyCode::Slash;
    case SDLK_BACKSLASH:
        return KeyCode::Backslash;
    case SDLK_BACKQUOTE:
        return KeyCode::BackQuote;
    case SDLK_KP_0:
        return KeyCode::Keypad0;
    case SDLK_KP_ENTER:
        return KeyCode::KeypadEnter;
    case SDLK_KP_PLUS:
        return KeyCode::KeypadPlus;
    case SDLK_KP_MINUS:
        return KeyCode::KeypadMinus;
    case SDLK_KP_MULTIPLY:
        return KeyCode::KeypadMultiply;
    case SDLK_KP_DIVIDE:
        return KeyCode::KeypadDivide;
    case SDLK_KP_PERIOD:
        return KeyCode::KeypadPeriod;
    // An unmapped key becomes None, which Press and Release drop, so callers need no check.
    default:
        return KeyCode::None;
    }
}

KeyCode FromMouseButton(Uint8 button) {
    switch (button) {
    case SDL_BUTTON_LEFT:
        return KeyCode::Mouse0;
    case SDL_BUTTON_RIGHT:
        return KeyCode::Mouse1;
    case SDL_BUTTON_MIDDLE:
        return KeyCode::Mouse2;
    default:
        return KeyCode::None;
    }
}

// SDL names the face buttons A, B, X and Y after the Xbox layout; they become South, East, West
// and North.
KeyCode FromControllerButton(Uint8 button) {
    switch (button) {
    case SDL_CONTROLLER_BUTTON_A:
        return KeyCode::GamepadSouth;
    case SDL_CONTROLLER_BUTTON_B:
        return KeyCode::GamepadEast;
    case SDL_CONTROLLER_BUTTON_X:
        return KeyCode::GamepadWest;
    case SDL_CONTROLLER_BUTTON_Y:
        return KeyCode::GamepadNorth;
    case SDL_CONTROLLER_BUTTON_BACK:
        return KeyCode::GamepadBack;
    case SDL_CONTROLLER_BUTTON_START:
        return KeyCode::GamepadStart;
    case SDL_CONTROLLER_BUTTON_LEFTSHOULDER:
        return KeyCode::GamepadLeftShoulder;
    case SDL_CONTROLLER_BUTTON_RIGHTSHOULDER:
        return KeyCode::GamepadRightShoulder;
    case SDL_CONTROLLER_BUTTON_DPAD_UP:
        return KeyCode::GamepadDpadUp;
    case SDL_CONTROLLER_BUTTON_DPAD_DOWN:
        return KeyCode::GamepadDpadDown;
    case SDL_CONTROLLER_BUTTON_DPAD_LEFT:
        return KeyCode::GamepadDpadLeft;
    case SDL_CONTROLLER_BUTTON_DPAD_RIGHT:
        return KeyCode::GamepadDpadRight;
    default:
        return KeyCode::None;
    }
}

constexpr KeyCode kGamepadButtons[] = {
    KeyCode::GamepadSouth,   KeyCode::GamepadEast,      KeyCode::GamepadWest,         KeyCode::GamepadNorth,
    KeyCode::GamepadBack,    KeyCode::GamepadStart,     KeyCode::GamepadLeftShoulder, KeyCode::GamepadRightShoulder,
    KeyCode::GamepadDpadUp,  KeyCode::GamepadDpadDown,  KeyCode::GamepadDpadLeft,     KeyCode::GamepadDpadRight,
    KeyCode::GamepadStickUp, KeyCode::GamepadStickDown, KeyCode::GamepadStickLeft,    KeyCode::GamepadStickRight,
};

/// The stick reads as a direction key from this deflection on, and lets go below the lower
/// one, so a stick resting near the threshold does not chatter.
constexpr float kStickPress = 0.5f;
constexpr float kStickRelease = 0.35f;

// SDL's axis runs from -32768 to 32767, so full negative deflection divides to slightly less than
// -1 and the clamp brings it back.
float StickAxis(SDL_GameController* controller, SDL_GameControllerAxis axis) {
    return std::clamp(static_cast<float>(SDL_GameControllerGetAxis(controller, axis)) / 32767.0f, -1.0f, 1.0f);
}

} // namespace

SdlInput::SdlInput() {
    if (SDL_InitSubSystem(kSubsystems) != 0) {
        // Copied into a string at once, because later SDL calls can overwrite the message.
        // started_ stays false, so the destructor will not stop subsystems that were never
        // started.
        startError_ = SDL_GetError();
        return;
    }
    started_ = true;
    text_.reserve(64);
    OpenFirstController();
}

SdlInput::~SdlInput() {
    // The controller must be closed while its subsystem is still running, so this comes before the
    // quit.
    if (controller_) SDL_GameControllerClose(controller_);
    if (started_) SDL_QuitSubSystem(kSubsystems);
}

// Tries the connected devices in order until one opens, skipping joysticks SDL has no controller
// mapping for. Does nothing when a controller is already open.
void SdlInput::OpenFirstController() {
    for (int i = 0; !controller_ && i < SDL_NumJoysticks(); ++i) {
        if (!SDL_IsGameController(i)) continue;
        controller_ = SDL_GameControllerOpen(i);
        // The loop index is only a position in the current device list. Button, axis and removal
        // events carry the instance id, so that is what gets remembered.
        if (controller_) controllerId_ = SDL_JoystickInstanceID(SDL_GameControllerGetJoystick(controller_));
    }
}

// Records a down edge only when the key was not held, so repeated presses count once. A tap that
// starts and ends between two latches leaves held_ clear but both edges set, so it is not lost.
void SdlInput::Press(int key) {
    if (key == 0 || held_[static_cast<size_t>(key)]) return;
    held_.set(static_cast<size_t>(key));
    down_.set(static_cast<size_t>(key));
}

// Ignores a key that is not held, so a late key-up after a focus loss adds no second up edge.
void SdlInput::Release(int key) {
    if (key == 0 || !held_[static_cast<size_t>(key)]) return;
    held_.reset(static_cast<size_t>(key));
    up_.set(static_cast<size_t>(key));
}

// Treats one stick axis as two opposite keys. At -0.6 the negative key sees a push of 0.6 and is
// pressed, while the positive one sees -0.6 and is released. At 0.4 the positive key keeps
// whatever state it had, as that lies between the two thresholds.
void SdlInput::StickKeys(float value, KeyCode negative, KeyCode positive) {
    const auto follow = [this](KeyCode key, float push) {
        if (push >= kStickPress) Press(static_cast<int>(key));
        else if (push < kStickRelease) Release(static_cast<int>(key));
    };
    follow(negative, -value);
    follow(positive, value);
}

void SdlInput::HandleEvent(const SDL_Event& e) {
    switch (e.type) {
    case SDL_KEYDOWN:
        // Press already ignores repeats of a held key; this check also keeps a repeat from
        // pressing again a key that a focus loss has released.
        if (!e.key.repeat) Press(static_cast<int>(FromSdlKey(e.key.keysym.sym)));
        break;
    case SDL_KEYUP:
        Release(static_cast<int>(FromSdlKey(e.key.keysym.sym)));
        break;
    case SDL_MOUSEBUTTONDOWN:
        Press(static_cast<int>(FromMouseButton(e.button.button)));
        pointer_ = {static_cast<float>(e.button.x), static_cast<float>(e.button.y)};
        break;
    case SDL_MOUSEBUTTONUP:
        Release(static_cast<int>(FromMouseButton(e.button.button)));
        pointer_ = {static_cast<float>(e.button.x), static_cast<float>(e.button.y)};
        break;
    case SDL_MOUSEMOTION:
        pointer_ = {static_cast<float>(e.motion.x), static_cast<float>(e.motion.y)};
        // Motion adds up over the frame while the position is overwritten: steps of 3 and 4 give a
        // delta of 7 and the last position.
        delta_ += Vec2{static_cast<float>(e.motion.xrel), static_cast<float>(e.motion.yrel)};
        break;
    case SDL_MOUSEWHEEL:
        // SDL reports reversed values for a flipped wheel, and the sign change undoes that.
        scroll_ += (e.wheel.direction == SDL_MOUSEWHEEL_FLIPPED ? -1.0f : 1.0f) * e.wheel.preciseY;
        break;
    case SDL_TEXTINPUT:
        text_ += e.text.text;
        break;
    case SDL_CONTROLLERBUTTONDOWN:
        if (e.cbutton.which == controllerId_) Press(static_cast<int>(FromControllerButton(e.cbutton.button)));
        break;
    case SDL_CONTROLLERBUTTONUP:
        if (e.cbutton.which == controllerId_) Release(static_cast<int>(FromControllerButton(e.cbutton.button)));
        break;
    case SDL_CONTROLLERAXISMOTION:
        if (e.caxis.which != controllerId_) break;
        if (e.caxis.axis == SDL_CONTROLLER_AXIS_LEFTX)
            StickKeys(e.caxis.value / 32767.0f, KeyCode::GamepadStickLeft, KeyCode::GamepadStickRight);
        // SDL's stick y grows downward.
        if (e.caxis.axis == SDL_CONTROLLER_AXIS_LEFTY)
            StickKeys(e.caxis.value / 32767.0f, KeyCode::GamepadStickUp, KeyCode::GamepadStickDown);
        break;
    case SDL_CONTROLLERDEVICEADDED:
        // An added controller is opened only when none is in use. The added event carries a device
        // index, not an instance id, so the list is scanned again.
        if (!controller_) OpenFirstController();
        break;
    case SDL_CONTROLLERDEVICEREMOVED:
        if (controller_ && e.cdevice.which == controllerId_) {
            SDL_GameControllerClose(controller_);
            controller_ = nullptr;
            controllerId_ = -1;
            // A removed controller can no longer report its buttons coming up, so they are
            // released here and show up as up edges.
            for (KeyCode k : kGamepadButtons) Release(static_cast<int>(k));
            OpenFirstController();
        }
        break;
    case SDL_WINDOWEVENT:
        if (e.window.event == SDL_WINDOWEVENT_FOCUS_LOST || e.window.event == SDL_WINDOWEVENT_MINIMIZED ||
            e.window.event == SDL_WINDOWEVENT_HIDDEN) {
            // Key-up events of keys released while another window has focus never arrive.
            for (int k = 1; k < kKeyCodeCount; ++k) Release(k);
            focusLost_ = true;
        } else if (e.window.event == SDL_WINDOWEVENT_FOCUS_GAINED) {
            // Refresh does nothing without keyboard focus, so regaining it asks for the stored
            // pointer mode to be applied again.
            modePending_ = true;
        }
        break;
    default:
        break;
    }
}

void SdlInput::Latch(InputState& state, const InputBindings& bindings) {
    // state is both input and output: its held set from the last call is needed for the edges
    // below, so it is copied before being overwritten.
    const KeySet previous = state.held;
    state.held = held_;
    // Recorded edges catch taps shorter than a frame; the comparison with the previous set catches
    // changes whose edges were dropped by Discard. A key pressed before a Discard and still held
    // is therefore reported as down at the next Latch.
    state.down = down_ | (held_ & ~previous);
    state.up = up_ | (previous & ~held_);
    down_.reset();
    up_.reset();
    Vec2 stick{0, 0};
    if (controller_) {
        // SDL's stick y grows downward; Vertical is positive forward (stick pushed up).
        stick = ApplyStickDeadZone({StickAxis(controller_, SDL_CONTROLLER_AXIS_LEFTX), -StickAxis(controller_, SDL_CONTROLLER_AXIS_LEFTY)},
                                   kStickDeadZone);
    }
    // The keyboard part reads the held set, not the edges, so a key tapped and released within the
    // frame does not move the axis.
    state.axes[static_cast<size_t>(InputAxis::Horizontal)] = CombineAxes(KeyboardAxis(held_, InputAxis::Horizontal, bindings), stick.x);
    state.axes[static_cast<size_t>(InputAxis::Vertical)] = CombineAxes(KeyboardAxis(held_, InputAxis::Vertical, bindings), stick.y);
    state.pointer = pointer_;
    state.pointerDelta = delta_;
    state.scroll = scroll_;
    // Copied rather than moved, so text_ can keep its buffer for the next frame.
    state.text.assign(text_);
    state.focusLost = focusLost_;
    focusLost_ = false;
    delta_ = {0, 0};
    scroll_ = 0;
    text_.clear();
}

// Leaves held_ and pointer_ alone, since they describe the present state of the devices and no
// later event would restore them.
void SdlInput::Discard() {
    focusLost_ = false;
    down_.reset();
    up_.reset();
    delta_ = {0, 0};
    scroll_ = 0;
    text_.clear();
}

void SdlInput::SetPointerMode(bool visible, bool locked) {
    wantVisible_ = visible;
    wantLocked_ = locked;
    modePending_ = true;
    Refresh();
}

void SdlInput::Refresh() {
    // The request stays pending until the video subsystem is up and one of the program's windows
    // has keyboard focus, so Refresh has to be called again later.
    if (!modePending_ || !SDL_WasInit(SDL_INIT_VIDEO) || !SDL_GetKeyboardFocus()) return;
    SDL_SetRelativeMouseMode(wantLocked_ ? SDL_TRUE : SDL_FALSE);
    // Locking overrides visibility: with both requested, the cursor is hidden.
    SDL_ShowCursor(wantVisible_ && !wantLocked_ ? SDL_ENABLE : SDL_DISABLE);
    modePending_ = false;
}

} // namespace rk

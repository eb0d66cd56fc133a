/*
 * Gives keys the short labels a player reads and reads keys from JSON data. KeyLabel handles keys
 * whose label differs from their name in a switch, then the digits by range, and falls back to
 * KeyName for the rest. The codec goes the other way but through KeyFromName, so data holds names
 * such as "LeftArrow" and not labels such as "Left".
 */
#include "platform/input/KeyCode.h"

#include "platform/data/FieldCodecs.h"
#include "platform/input/InputCodecs.h"

namespace rk {

// Labels are for display and cannot be turned back into keys: None and Minus both give "-". The
// result is a view that owns nothing, so each branch must return text that outlives the call, as
// literals do.
std::string_view KeyLabel(KeyCode key) {
    switch (key) {
    case KeyCode::None:
        return "-";
    case KeyCode::Return:
        return "Enter";
    case KeyCode::Escape:
        return "Esc";
    case KeyCode::PageUp:
        return "Page up";
    case KeyCode::PageDown:
        return "Page down";
    case KeyCode::UpArrow:
        return "Up";
    case KeyCode::DownArrow:
        return "Down";
    case KeyCode::LeftArrow:
        return "Left";
    case KeyCode::RightArrow:
        return "Right";
    case KeyCode::LeftShift:
        return "Left Shift";
    case KeyCode::RightShift:
        return "Right Shift";
    case KeyCode::LeftControl:
        return "Left Ctrl";
    case KeyCode::RightControl:
        return "Right Ctrl";
    case KeyCode::LeftAlt:
        return "Left Alt";
    case KeyCode::RightAlt:
        return "Right Alt";
    case KeyCode::Minus:
        return "-";
    case KeyCode::Equals:
        return "=";
    case KeyCode::LeftBracket:
        return "[";
    case KeyCode::RightBracket:
        return "]";
    case KeyCode::Semicolon:
        return ";";
    case KeyCode::Quote:
        return "'";
    case KeyCode::Comma:
        return ",";
    case KeyCode::Period:
        return ".";
    case KeyCode::Slash:
        return "/";
    case KeyCode::Backslash:
        return "\\";
    case KeyCode::BackQuote:
        return "`";
    case KeyCode::KeypadEnter:
        return "Keypad Enter";
    case KeyCode::KeypadPlus:
        return "Keypad +";
    case KeyCode::KeypadMinus:
        return "Keypad -";
    case KeyCode::KeypadMultiply:
        return "Keypad *";
    case KeyCode::KeypadDivide:
        return "Keypad /";
    case KeyCode::KeypadPeriod:
        return "Keypad .";
    // The numbers run left, right, middle, so Mouse1 is the right button and not the middle one.
    case KeyCode::Mouse0:
        return "Left mouse button";
    case KeyCode::Mouse1:
        return "Right mouse button";
    case KeyCode::Mouse2:
        return "Middle mouse button";
    case KeyCode::GamepadSouth:
        return "Pad A";
    case KeyCode::GamepadEast:
        return "Pad B";
    case KeyCode::GamepadWest:
        return "Pad X";
    case KeyCode::GamepadNorth:
        return "Pad Y";
    case KeyCode::GamepadBack:
        return "Pad Back";
    case KeyCode::GamepadStart:
        return "Pad Start";
    case KeyCode::GamepadLeftShoulder:
        return "Pad LB";
    case KeyCode::GamepadRightShoulder:
        return "Pad RB";
    case KeyCode::GamepadDpadUp:
        return "D-pad up";
    case KeyCode::GamepadDpadDown:
        return "D-pad down";
    case KeyCode::GamepadDpadLeft:
        return "D-pad left";
    case KeyCode::GamepadDpadRight:
        return "D-pad right";
    case KeyCode::GamepadStickUp:
        return "Stick up";
    case KeyCode::GamepadStickDown:
        return "Stick down";
    case KeyCode::GamepadStickLeft:
        return "Stick left";
    case KeyCode::GamepadStickRight:
        return "Stick right";
    // Leaves the switch, not the function: keys without a label of their own go on to the digit
    // ranges and the plain name.
    default:
        break;
    }
    // Fetched before the digit tests because the Alpha case returns a part of it: substr(5) drops
    // the five letters of "Alpha".
    const std::string_view name = KeyName(key);
    // Digits and keypad digits read as what they type: "Alpha1" is "1", "Keypad1" "Keypad 1".
    if (key >= KeyCode::Alpha0 && key <= KeyCode::Alpha9) return name.substr(5);
    // Relies on Keypad0 to Keypad9 having consecutive values in digit order, both for the range
    // test and for the index below.
    if (key >= KeyCode::Keypad0 && key <= KeyCode::Keypad9) {
        // A table, since "Keypad 1" has a space that the name lacks and so is no part of it. Being
        // static, the array stays valid for the returned view.
        static constexpr std::string_view kKeypad[] = {"Keypad 0", "Keypad 1", "Keypad 2", "Keypad 3", "Keypad 4",
                                                       "Keypad 5", "Keypad 6", "Keypad 7", "Keypad 8", "Keypad 9"};
        return kKeypad[static_cast<int>(key) - static_cast<int>(KeyCode::Keypad0)];
    }
    return name;
}

// A value that is no string and a string that names no key end in the same message, and `out`
// keeps what it held before.
void FieldCodec<KeyCode, void>::Read(const Json& value, KeyCode& out, ReadContext& context) {
    if (value.is_string()) {
        if (const auto key = KeyFromName(value.get_ref<const std::string&>())) {
            out = *key;
            return;
        }
    }
    context.Fail("a key name such as \"Space\", \"Tab\", \"R\", \"LeftArrow\", \"Alpha1\", \"Mouse0\" or \"GamepadSouth\"", value);
}

} // namespace rk

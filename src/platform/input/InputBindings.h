#pragma once

#include "platform/input/KeyCode.h"

#include <array>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace rk {

class PrefsStore;

/// What the player does, as opposed to the key that does it: every action has two keyboard
/// keys and two gamepad buttons, any of which may be empty (KeyCode::None).
enum class InputAction : int {
    RollForward = 0,
    RollBack = 1,
    RollLeft = 2,
    RollRight = 3,
    Jump = 4,
    Pause = 5,
    Restart = 6,
    NextLevel = 7,
    Ability = 8,
};
inline constexpr int kInputActionCount = 9;

/// Which device a binding is for.
enum class BindingDevice : int { Keyboard = 0, Gamepad = 1 };
/// Bindings per action and device.
inline constexpr int kBindingSlots = 2;

/// The name of an action as the store and the interface's texts key it ("RollForward").
std::string_view ActionName(InputAction action);
/// The name players read ("Roll forward").
std::string_view ActionLabel(InputAction action);
/// The device a key belongs to: gamepad buttons to the gamepad, every other key (mouse buttons
/// included) to the keyboard.
BindingDevice DeviceOf(KeyCode key);
/// True when `key` may be bound on a keyboard slot: a keyboard key, not a mouse button.
bool BindableOnKeyboard(KeyCode key);

/// One place in the binding table.
struct BindingSlot {
    InputAction action = InputAction::RollForward;
    BindingDevice device = BindingDevice::Keyboard;
    int index = 0; ///< 0 or 1
    bool operator==(const BindingSlot&) const = default;
};

/// The table of bindings: which keys and buttons perform each action. A key may stand in two
/// slots of one action (harmless) but a key bound to two actions is a conflict, which the
/// table reports and never resolves by itself.
class InputBindings {
public:
    /// The bindings a new player starts with: roll on W A S D and the arrows (the d-pad on a
    /// gamepad, the left stick always), jump Space / south button, pause Tab or Escape / Start,
    /// restart R / Back, next level N / right shoulder, ability E / west button.
    static const InputBindings& Defaults();

    KeyCode Get(BindingSlot slot) const;
    /// Puts `key` in `slot` (None empties it); a gamepad button on a keyboard slot, or the
    /// reverse, is a programmer's mistake.
    void Set(BindingSlot slot, KeyCode key);

    /// True when `key` is bound to `action`.
    bool Binds(InputAction action, KeyCode key) const;
    /// True when any key bound to `action` is in `keys`.
    bool Any(InputAction action, const KeySet& keys) const;
    /// The slots of actions other than `action` that hold `key`.
    std::vector<BindingSlot> ConflictsWith(InputAction action, KeyCode key) const;
    /// Every slot whose key is also bound to another action.
    std::vector<BindingSlot> Conflicts() const;

    /// The store's text of one action's bindings: its four key names, keyboard first, joined
    /// by commas ("Space,None,GamepadSouth,None").
    std::string Encode(InputAction action) const;
    /// Reads Encode's text into `action`'s bindings; false (and nothing changed) for text that
    /// does not name four keys of the right devices.
    bool Decode(InputAction action, std::string_view text);

    /// The store key of an action's bindings: "Binding" followed by its name ("BindingJump").
    static std::string StoreKey(InputAction action);
    /// The bindings kept in `store`: each action whose key is present and readable replaces
    /// the default; an unreadable one is logged and keeps the default.
    static InputBindings Load(const PrefsStore& store);

    bool operator==(const InputBindings&) const = default;

private:
    std::array<std::array<std::array<KeyCode, kBindingSlots>, 2>, kInputActionCount> keys_{};
};

} // namespace rk

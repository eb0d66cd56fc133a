/*
 * Keeps the table that maps each action to four keys, two per device, and converts it to and from
 * the store's text. MakeDefaults fills the starting table; Load copies it and lets Decode
 * overwrite one action at a time from text in the layout Encode writes. Input passes the frame's
 * key sets to Any to turn keys into actions. The table accepts one key under two actions;
 * ConflictsWith and Conflicts find such clashes by walking the slots through ForEachSlot.
 */
#include "platform/input/InputBindings.h"

#include "platform/core/Log.h"
#include "platform/prefs/PrefsStore.h"

#include <cassert>

namespace rk {

namespace {

struct ActionInfo {
    std::string_view name;
    std::string_view label;
};
// Rows stand in InputAction's numeric order, since ActionName and ActionLabel index by the enum
// value. The first column is also part of the store key, so changing a name leaves bindings saved
// under the old one unread.
constexpr ActionInfo kActions[kInputActionCount] = {
    {"RollForward", "Roll forward"},
    {"RollBack", "Roll back"},
    {"RollLeft", "Roll left"},
    {"RollRight", "Roll right"},
    {"Jump", "Jump"},
    {"Pause", "Pause"},
    {"Restart", "Restart level"},
    {"NextLevel", "Next level"},
    {"Ability", "Ability"},
};

InputBindings MakeDefaults() {
    InputBindings b;
    struct Row {
        InputAction action;
        KeyCode key0, key1, pad0, pad1;
    };
    const Row rows[] = {
        {InputAction::RollForward, KeyCode::W, KeyCode::UpArrow, KeyCode::GamepadDpadUp, KeyCode::None},
        {InputAction::RollBack, KeyCode::S, KeyCode::DownArrow, KeyCode::GamepadDpadDown, KeyCode::None},
        {InputAction::RollLeft, KeyCode::A, KeyCode::LeftArrow, KeyCode::GamepadDpadLeft, KeyCode::None},
        {InputAction::RollRight, KeyCode::D, KeyCode::RightArrow, KeyCode::GamepadDpadRight, KeyCode::None},
        {InputAction::Jump, KeyCode::Space, KeyCode::None, KeyCode::GamepadSouth, KeyCode::None},
        {InputAction::Pause, KeyCode::Tab, KeyCode::Escape, KeyCode::GamepadStart, KeyCode::None},
        {InputAction::Restart, KeyCode::R, KeyCode::None, KeyCode::GamepadBack, KeyCode::None},
        {InputAction::NextLevel, KeyCode::N, KeyCode::None, KeyCode::GamepadRightShoulder, KeyCode::None},
        {InputAction::Ability, KeyCode::E, KeyCode::None, KeyCode::GamepadWest, KeyCode::None},
    };
    for (const Row& r : rows) {
        b.Set({r.action, BindingDevice::Keyboard, 0}, r.key0);
        b.Set({r.action, BindingDevice::Keyboard, 1}, r.key1);
        b.Set({r.action, BindingDevice::Gamepad, 0}, r.pad0);
        b.Set({r.action, BindingDevice::Gamepad, 1}, r.pad1);
    }
    return b;
}

// Visits slots by action, then device, then index, so conflict lists come out in that order: 9
// actions x 2 devices x 2 slots = 36 calls.
template <class F>
void ForEachSlot(F&& f) {
    for (int a = 0; a < kInputActionCount; ++a)
        for (int d = 0; d < 2; ++d)
            for (int i = 0; i < kBindingSlots; ++i) f(BindingSlot{static_cast<InputAction>(a), static_cast<BindingDevice>(d), i});
}

} // namespace

std::string_view ActionName(InputAction action) { return kActions[static_cast<int>(action)].name; }
std::string_view ActionLabel(InputAction action) { return kActions[static_cast<int>(action)].label; }

BindingDevice DeviceOf(KeyCode key) {
    // Relies on the gamepad buttons being one unbroken range of KeyCode. None falls outside it and
    // counts as keyboard, which is why Set and Decode test for None separately.
    return key >= KeyCode::GamepadSouth && key <= KeyCode::GamepadStickRight ? BindingDevice::Gamepad : BindingDevice::Keyboard;
}

bool BindableOnKeyboard(KeyCode key) {
    return key != KeyCode::None && DeviceOf(key) == BindingDevice::Keyboard && (key < KeyCode::Mouse0 || key > KeyCode::Mouse2);
}

const InputBindings& InputBindings::Defaults() {
    static const InputBindings defaults = MakeDefaults();
    return defaults;
}

KeyCode InputBindings::Get(BindingSlot slot) const {
    return keys_[static_cast<int>(slot.action)][static_cast<int>(slot.device)][slot.index];
}

void InputBindings::Set(BindingSlot slot, KeyCode key) {
    // Checked only in builds with asserts; Decode therefore verifies the device of stored keys
    // itself before it calls Set.
    assert((key == KeyCode::None || DeviceOf(key) == slot.device) && "InputBindings: a key bound on the other device's slot");
    keys_[static_cast<int>(slot.action)][static_cast<int>(slot.device)][slot.index] = key;
}

bool InputBindings::Binds(InputAction action, KeyCode key) const {
    // Empty slots hold None, so without this test an action with a free slot would seem bound to
    // it.
    if (key == KeyCode::None) return false;
    for (const auto& device : keys_[static_cast<int>(action)])
        for (KeyCode k : device)
            if (k == key) return true;
    return false;
}

bool InputBindings::Any(InputAction action, const KeySet& keys) const {
    for (const auto& device : keys_[static_cast<int>(action)])
        for (KeyCode k : device)
            if (k != KeyCode::None && keys[static_cast<size_t>(k)]) return true;
    return false;
}

std::vector<BindingSlot> InputBindings::ConflictsWith(InputAction action, KeyCode key) const {
    std::vector<BindingSlot> found;
    if (key == KeyCode::None) return found;
    ForEachSlot([&](BindingSlot s) {
        if (s.action != action && Get(s) == key) found.push_back(s);
    });
    return found;
}

std::vector<BindingSlot> InputBindings::Conflicts() const {
    std::vector<BindingSlot> found;
    ForEachSlot([&](BindingSlot s) {
        // Both sides of a clash are listed: with E on Jump and on Ability, each of the two slots
        // finds the other. Empty slots drop out because ConflictsWith returns nothing for None.
        if (!ConflictsWith(s.action, Get(s)).empty()) found.push_back(s);
    });
    return found;
}

std::string InputBindings::Encode(InputAction action) const {
    std::string text;
    for (int d = 0; d < 2; ++d)
        for (int i = 0; i < kBindingSlots; ++i) {
            if (!text.empty()) text += ',';
            text += KeyName(Get({action, static_cast<BindingDevice>(d), i}));
        }
    return text;
}

bool InputBindings::Decode(InputAction action, std::string_view text) {
    // Names are collected here first and copied to the table only once all four have passed, so a
    // failure halfway leaves the action's bindings untouched.
    std::array<KeyCode, 2 * kBindingSlots> read{};
    size_t n = 0;
    while (true) {
        const size_t comma = text.find(',');
        const std::string_view name = text.substr(0, comma);
        const auto key = KeyFromName(name);
        // The count is tested before read is written, so a fifth name fails here instead of
        // running past the array.
        if (n >= read.size() || !key) return false;
        const BindingDevice device = n < kBindingSlots ? BindingDevice::Keyboard : BindingDevice::Gamepad;
        // Keyboard positions need the stricter test, because DeviceOf also counts mouse buttons as
        // keyboard.
        if (*key != KeyCode::None && (device == BindingDevice::Keyboard ? !BindableOnKeyboard(*key) : DeviceOf(*key) != device))
            return false;
        read[n++] = *key;
        if (comma == std::string_view::npos) break;
        text.remove_prefix(comma + 1);
    }
    if (n != read.size()) return false;
    // Position gives device and index: k = 1 is keyboard slot 1, k = 2 is gamepad slot 0 and k = 3
    // is gamepad slot 1.
    for (size_t k = 0; k < read.size(); ++k)
        Set({action, k < kBindingSlots ? BindingDevice::Keyboard : BindingDevice::Gamepad, static_cast<int>(k % kBindingSlots)}, read[k]);
    return true;
}

std::string InputBindings::StoreKey(InputAction action) { return "Binding" + std::string(ActionName(action)); }

InputBindings InputBindings::Load(const PrefsStore& store) {
    InputBindings b = Defaults();
    for (int a = 0; a < kInputActionCount; ++a) {
        const auto action = static_cast<InputAction>(a);
        const std::string key = StoreKey(action);
        if (!store.HasKey(key)) continue;
        const std::string text = store.GetString(key);
        // A failed Decode writes nothing, so b still holds this action's defaults and the loop
        // goes on with the others.
        if (!b.Decode(action, text))
            Log::Error("input: the saved bindings \"" + key + "\" = \"" + text +
                       "\" are not four key names (keyboard, keyboard, gamepad, gamepad); the defaults stay");
    }
    return b;
}

} // namespace rk

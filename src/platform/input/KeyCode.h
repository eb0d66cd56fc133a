/*
 * Gives the program one numbering for keys, mouse buttons and gamepad buttons, and turns those
 * values into authored names and back. The enum, the count and the name table describe the same
 * dense range from 0, and a compile-time check ties the table to the count. That check lets
 * KeyName index the table directly, while KeyFromName searches it. The order of the enumerators
 * also matters outside this header: the SDL translation computes letters, digits and function keys
 * by offset from the first of each run.
 */
#pragma once

#include "platform/data/EnumEntries.h"

#include <bitset>
#include <optional>
#include <span>
#include <string_view>

namespace rk {

/// A key, mouse button or gamepad button, as content files and input files name it ("Space",
/// "Tab", "R", "LeftArrow", "Mouse0", "GamepadSouth"). Letters and symbols name the key that
/// types them on the player's keyboard layout. Values are dense from 0, so a set of keys is a
/// bit set indexed by value.
enum class KeyCode : int {
    // Stands for no key. The SDL translation returns it for anything it does not map, and
    // SdlInput's Press and Release ignore it, so bit 0 of the sets they fill stays clear.
    None = 0,
    Backspace = 1, Tab = 2, Return = 3, Escape = 4, Space = 5, Delete = 6, Insert = 7,
    Home = 8, End = 9, PageUp = 10, PageDown = 11,
    UpArrow = 12, DownArrow = 13, LeftArrow = 14, RightArrow = 15,
    // The ten digits must stay consecutive, because FromSdlKey adds the digit to Alpha0: the 7 key
    // gives 16 + 7 = 23, which is Alpha7.
    Alpha0 = 16, Alpha1 = 17, Alpha2 = 18, Alpha3 = 19, Alpha4 = 20,
    Alpha5 = 21, Alpha6 = 22, Alpha7 = 23, Alpha8 = 24, Alpha9 = 25,
    // A to Z must stay consecutive and in alphabetical order for the same kind of offset: C lies 2
    // after A, so it becomes 26 + 2 = 28.
    A = 26, B = 27, C = 28, D = 29, E = 30, F = 31, G = 32, H = 33, I = 34, J = 35, K = 36, L = 37, M = 38,
    N = 39, O = 40, P = 41, Q = 42, R = 43, S = 44, T = 45, U = 46, V = 47, W = 48, X = 49, Y = 50, Z = 51,
    F1 = 52, F2 = 53, F3 = 54, F4 = 55, F5 = 56, F6 = 57, F7 = 58, F8 = 59, F9 = 60, F10 = 61, F11 = 62, F12 = 63,
    LeftShift = 64, RightShift = 65, LeftControl = 66, RightControl = 67, LeftAlt = 68, RightAlt = 69,
    Minus = 70, Equals = 71, LeftBracket = 72, RightBracket = 73, Semicolon = 74, Quote = 75,
    Comma = 76, Period = 77, Slash = 78, Backslash = 79, BackQuote = 80,
    // Keypad1 to Keypad9 are reached by offset from Keypad1. Keypad0 is translated by a case of
    // its own, since SDL places its keypad 0 after 9.
    Keypad0 = 81, Keypad1 = 82, Keypad2 = 83, Keypad3 = 84, Keypad4 = 85,
    Keypad5 = 86, Keypad6 = 87, Keypad7 = 88, Keypad8 = 89, Keypad9 = 90,
    KeypadEnter = 91, KeypadPlus = 92, KeypadMinus = 93, KeypadMultiply = 94, KeypadDivide = 95, KeypadPeriod = 96,
    // Left, right and middle button, in that order, which differs from SDL's numbering of left,
    // middle, right.
    Mouse0 = 97, Mouse1 = 98, Mouse2 = 99,
    GamepadSouth = 100, GamepadEast = 101, GamepadWest = 102, GamepadNorth = 103,
    GamepadBack = 104, GamepadStart = 105, GamepadLeftShoulder = 106, GamepadRightShoulder = 107,
    GamepadDpadUp = 108, GamepadDpadDown = 109, GamepadDpadLeft = 110, GamepadDpadRight = 111,
};

/// Number of KeyCode values (the size of a KeySet).
inline constexpr int kKeyCodeCount = 112;

/// A set of keys (held, went down, came up).
using KeySet = std::bitset<kKeyCodeCount>;

/// The authored name of every key, in value order (entry i has value i).
inline constexpr EnumEntry<KeyCode> kKeyCodeNames[] = {
    {"None", KeyCode::None},
    {"Backspace", KeyCode::Backspace}, {"Tab", KeyCode::Tab}, {"Return", KeyCode::Return}, {"Escape", KeyCode::Escape},
    {"Space", KeyCode::Space}, {"Delete", KeyCode::Delete}, {"Insert", KeyCode::Insert},
    {"Home", KeyCode::Home}, {"End", KeyCode::End}, {"PageUp", KeyCode::PageUp}, {"PageDown", KeyCode::PageDown},
    {"UpArrow", KeyCode::UpArrow}, {"DownArrow", KeyCode::DownArrow}, {"LeftArrow", KeyCode::LeftArrow}, {"RightArrow", KeyCode::RightArrow},
    {"Alpha0", KeyCode::Alpha0}, {"Alpha1", KeyCode::Alpha1}, {"Alpha2", KeyCode::Alpha2}, {"Alpha3", KeyCode::Alpha3},
    {"Alpha4", KeyCode::Alpha4}, {"Alpha5", KeyCode::Alpha5}, {"Alpha6", KeyCode::Alpha6}, {"Alpha7", KeyCode::Alpha7},
    {"Alpha8", KeyCode::Alpha8}, {"Alpha9", KeyCode::Alpha9},
    {"A", KeyCode::A}, {"B", KeyCode::B}, {"C", KeyCode::C}, {"D", KeyCode::D}, {"E", KeyCode::E}, {"F", KeyCode::F},
    {"G", KeyCode::G}, {"H", KeyCode::H}, {"I", KeyCode::I}, {"J", KeyCode::J}, {"K", KeyCode::K}, {"L", KeyCode::L},
    {"M", KeyCode::M}, {"N", KeyCode::N}, {"O", KeyCode::O}, {"P", KeyCode::P}, {"Q", KeyCode::Q}, {"R", KeyCode::R},
    {"S", KeyCode::S}, {"T", KeyCode::T}, {"U", KeyCode::U}, {"V", KeyCode::V}, {"W", KeyCode::W}, {"X", KeyCode::X},
    {"Y", KeyCode::Y}, {"Z", KeyCode::Z},
    {"F1", KeyCode::F1}, {"F2", KeyCode::F2}, {"F3", KeyCode::F3}, {"F4", KeyCode::F4}, {"F5", KeyCode::F5}, {"F6", KeyCode::F6},
    {"F7", KeyCode::F7}, {"F8", KeyCode::F8}, {"F9", KeyCode::F9}, {"F10", KeyCode::F10}, {"F11", KeyCode::F11}, {"F12", KeyCode::F12},
    {"LeftShift", KeyCode::LeftShift}, {"RightShift", KeyCode::RightShift}, {"LeftControl", KeyCode::LeftControl},
    {"RightControl", KeyCode::RightControl}, {"LeftAlt", KeyCode::LeftAlt}, {"RightAlt", KeyCode::RightAlt},
    {"Minus", KeyCode::Minus}, {"Equals", KeyCode::Equals}, {"LeftBracket", KeyCode::LeftBracket},
    {"RightBracket", KeyCode::RightBracket}, {"Semicolon", KeyCode::Semicolon}, {"Quote", KeyCode::Quote},
    {"Comma", KeyCode::Comma}, {"Period", KeyCode::Period}, {"Slash", KeyCode::Slash}, {"Backslash", KeyCode::Backslash},
    {"BackQuote", KeyCode::BackQuote},
    {"Keypad0", KeyCode::Keypad0}, {"Keypad1", KeyCode::Keypad1}, {"Keypad2", KeyCode::Keypad2}, {"Keypad3", KeyCode::Keypad3},
    {"Keypad4", KeyCode::Keypad4}, {"Keypad5", KeyCode::Keypad5}, {"Keypad6", KeyCode::Keypad6}, {"Keypad7", KeyCode::Keypad7},
    {"Keypad8", KeyCode::Keypad8}, {"Keypad9", KeyCode::Keypad9},
    {"KeypadEnter", KeyCode::KeypadEnter}, {"KeypadPlus", KeyCode::KeypadPlus}, {"KeypadMinus", KeyCode::KeypadMinus},
    {"KeypadMultiply", KeyCode::KeypadMultiply}, {"KeypadDivide", KeyCode::KeypadDivide}, {"KeypadPeriod", KeyCode::KeypadPeriod},
    {"Mouse0", KeyCode::Mouse0}, {"Mouse1", KeyCode::Mouse1}, {"Mouse2", KeyCode::Mouse2},
    {"GamepadSouth", KeyCode::GamepadSouth}, {"GamepadEast", KeyCode::GamepadEast}, {"GamepadWest", KeyCode::GamepadWest},
    {"GamepadNorth", KeyCode::GamepadNorth}, {"GamepadBack", KeyCode::GamepadBack}, {"GamepadStart", KeyCode::GamepadStart},
    {"GamepadLeftShoulder", KeyCode::GamepadLeftShoulder}, {"GamepadRightShoulder", KeyCode::GamepadRightShoulder},
    {"GamepadDpadUp", KeyCode::GamepadDpadUp}, {"GamepadDpadDown", KeyCode::GamepadDpadDown},
    {"GamepadDpadLeft", KeyCode::GamepadDpadLeft}, {"GamepadDpadRight", KeyCode::GamepadDpadRight},
};

namespace detail {
// Walks the table with a running index and compares it with each entry's value. A missing,
// repeated or misplaced row shifts the sequence: without the Tab row, Return (3) would sit at
// index 2 and the check would fail.
constexpr bool KeyNamesInValueOrder() {
    int i = 0;
    for (const auto& e : kKeyCodeNames)
        if (static_cast<int>(e.value) != i++) return false;
    // Rows missing at the end shift nothing, so only this comparison with the count notices them.
    return i == kKeyCodeCount;
}
// KeyName relies on this to index without searching. A new key needs its enumerator, its table row
// and a raised kKeyCodeCount together, since the check compares only the table and the count.
static_assert(KeyNamesInValueOrder(), "kKeyCodeNames must list every KeyCode once, in value order");
} // namespace detail

/// The authored name of a key ("Space").
constexpr std::string_view KeyName(KeyCode key) { return kKeyCodeNames[static_cast<int>(key)].name; }

/// The key of an authored name, or nothing for an unknown name (names are case-sensitive).
constexpr std::optional<KeyCode> KeyFromName(std::string_view name) {
    // A linear search with exact comparison, so "space" does not find Space. The name "None" is in
    // the table and yields KeyCode::None, which callers must tell apart from the empty result for
    // an unknown name.
    for (const auto& e : kKeyCodeNames)
        if (e.name == name) return e.value;
    return std::nullopt;
}

} // namespace rk

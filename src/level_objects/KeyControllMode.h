#pragma once

#include "platform/data/EnumEntries.h"

#include <span>

namespace rk {

/// Which state of a key counts as a press for InputEventController.
enum class KeyControllMode : int {
    Key = 0, ///< the key is held in this frame
    KeyDown = 1, ///< the key went down in this frame
    KeyUp = 2, ///< the key came up in this frame
};

inline constexpr EnumEntry<KeyControllMode> kKeyControllModeNames[] = {
    {"Key", KeyControllMode::Key}, {"KeyDown", KeyControllMode::KeyDown}, {"KeyUp", KeyControllMode::KeyUp}};
constexpr std::span<const EnumEntry<KeyControllMode>> EnumEntries(KeyControllMode) { return kKeyControllModeNames; }

} // namespace rk

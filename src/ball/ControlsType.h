#pragma once

#include "platform/data/EnumEntries.h"

#include <span>

namespace rk {

/// Which input steers the ball; level data chooses it per build or scene.
enum class ControlsType : int {
    PC = 0, ///< keyboard (and gamepad) axes, jump on the space key
    Mobile = 1, ///< the on-screen joystick and jump button
};

inline constexpr EnumEntry<ControlsType> kControlsTypeNames[] = {{"PC", ControlsType::PC}, {"Mobile", ControlsType::Mobile}};
constexpr std::span<const EnumEntry<ControlsType>> EnumEntries(ControlsType) { return kControlsTypeNames; }

} // namespace rk

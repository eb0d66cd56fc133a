#pragma once

#include <span>
#include <string_view>

namespace rk {

/// One authored name of an enumeration value. An enumeration becomes usable in content files
/// by declaring, next to it, a function found by argument-dependent lookup:
///
///     enum class ControlsType : int { PC = 0, Mobile = 1 };
///     inline constexpr EnumEntry<ControlsType> kControlsTypeNames[] = {{"PC", ControlsType::PC}, {"Mobile", ControlsType::Mobile}};
///     constexpr std::span<const EnumEntry<ControlsType>> EnumEntries(ControlsType) { return kControlsTypeNames; }
template <class E>
struct EnumEntry {
    std::string_view name;
    E value;
};

} // namespace rk

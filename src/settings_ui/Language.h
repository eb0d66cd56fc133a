#pragma once

#include "platform/data/EnumEntries.h"

#include <span>

namespace rk {

/// An interface language; the value is what the store keeps and what indexes the dropdown.
enum class Language : int { English = 0, Russian = 1 };
inline constexpr EnumEntry<Language> kLanguageNames[] = {{"English", Language::English}, {"Russian", Language::Russian}};
constexpr std::span<const EnumEntry<Language>> EnumEntries(Language) { return kLanguageNames; }

} // namespace rk

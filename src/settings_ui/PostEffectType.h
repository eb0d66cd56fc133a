#pragma once

#include "platform/data/EnumEntries.h"

#include <span>

namespace rk {

/// The post-effect choice; the value names are also the post-effect dropdown's option texts.
enum class PostEffectType : int { Mobile = 0, PC = 1 };
inline constexpr EnumEntry<PostEffectType> kPostEffectTypeNames[] = {{"Mobile", PostEffectType::Mobile}, {"PC", PostEffectType::PC}};
constexpr std::span<const EnumEntry<PostEffectType>> EnumEntries(PostEffectType) { return kPostEffectTypeNames; }

} // namespace rk

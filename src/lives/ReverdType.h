#pragma once

namespace rk {

/// What the rewarded placement pays once its advertisement has been shown.
enum class ReverdType : int { Coins = 0, Heards = 1 };

} // namespace rk

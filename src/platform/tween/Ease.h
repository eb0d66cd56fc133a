#pragma once

#include <cstdint>

namespace rk {

/// Shape of a tween's progress over its duration: maps the linear fraction of time played
/// (0..1) to the fraction of the way covered. Back and elastic shapes leave 0..1 on the way.
enum class Ease : std::uint8_t {
    Linear = 0,
    InQuad = 1,
    OutQuad = 2,
    InOutQuad = 3,
    InCubic = 4,
    OutCubic = 5,
    InOutCubic = 6,
    InSine = 7,
    OutSine = 8,
    InOutSine = 9,
    InBack = 10,
    OutBack = 11,
    InOutBack = 12,
    InElastic = 13,
    OutElastic = 14,
    InOutElastic = 15,
    InBounce = 16,
    OutBounce = 17,
    InOutBounce = 18,
};

/// The ease of every tween that sets none. Sequences are not eased unless asked (Linear),
/// so the timing of their intervals and callbacks stays as built.
inline constexpr Ease kDefaultEase = Ease::OutQuad;

/// The fraction of the way covered after the fraction `t` of the duration; t is clamped to
/// 0..1, and every shape gives exactly 0 at t = 0 and 1 at t = 1.
float EaseValue(Ease ease, float t);

} // namespace rk

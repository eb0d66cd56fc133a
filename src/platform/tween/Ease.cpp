/*
 * Turns a linear fraction of time into an eased one with a closed formula per shape and no stored
 * state. EaseValue settles both ends before it picks a formula. The in-out shapes other than sine
 * use one formula for each half, and the halves meet at 0.5.
 */
#include "platform/tween/Ease.h"

#include <cmath>
#include <numbers>

namespace rk {
namespace {

constexpr float kPi = std::numbers::pi_v<float>;
constexpr float kBackOvershoot = 1.70158f;
constexpr float kBackInOut = kBackOvershoot * 1.525f;
constexpr float kElasticPeriod = 2 * kPi / 3;
constexpr float kElasticInOutPeriod = 2 * kPi / 4.5f;

// Four parabolas that meet at height 1. As n is d squared, the first reaches 1 at t = 1/d; the
// second starts there with t - 1.5/d = -0.5/d, giving 0.25 + 0.75 = 1.
float OutBounceValue(float t) {
    constexpr float n = 7.5625f;
    constexpr float d = 2.75f;
    if (t < 1 / d) return n * t * t;
    if (t < 2 / d) {
        t -= 1.5f / d;
        return n * t * t + 0.75f;
    }
    if (t < 2.5f / d) {
        t -= 2.25f / d;
        return n * t * t + 0.9375f;
    }
    t -= 2.625f / d;
    return n * t * t + 0.984375f;
}

} // namespace

float EaseValue(Ease ease, float t) {
    // The negated test also sends NaN to 0. Settling the ends here makes them exact: the InElastic
    // formula alone would give about -0.0005 at 0.
    if (!(t > 0)) return 0;
    if (t >= 1) return 1;
    switch (ease) {
    case Ease::Linear:
        return t;
    case Ease::InQuad:
        return t * t;
    case Ease::OutQuad:
        return 1 - (1 - t) * (1 - t);
    case Ease::InOutQuad:
        return t < 0.5f ? 2 * t * t : 1 - 2 * (1 - t) * (1 - t);
    case Ease::InCubic:
        return t * t * t;
    case Ease::OutCubic: {
        float u = 1 - t;
        return 1 - u * u * u;
    }
    case Ease::InOutCubic: {
        if (t < 0.5f) return 4 * t * t * t;
        float u = 1 - t;
        return 1 - 4 * u * u * u;
    }
    case Ease::InSine:
        return 1 - std::cos(t * kPi / 2);
    case Ease::OutSine:
        return std::sin(t * kPi / 2);
    case Ease::InOutSine:
        return (1 - std::cos(t * kPi)) / 2;
    case Ease::InBack:
        // Negative until t passes 1.70158 / 2.70158, about 0.63, so the value first backs away
        // from the goal.
        return (kBackOvershoot + 1) * t * t * t - kBackOvershoot * t * t;
    case Ease::OutBack: {
        float u = t - 1;
        return 1 + (kBackOvershoot + 1) * u * u * u + kBackOvershoot * u * u;
    }
    case Ease::InOutBack: {
        if (t < 0.5f) {
            float u = 2 * t;
            return u * u * ((kBackInOut + 1) * u - kBackInOut) / 2;
        }
        float u = 2 * t - 2;
        return (u * u * ((kBackInOut + 1) * u + kBackInOut) + 2) / 2;
    }
    case Ease::InElastic:
        return -std::pow(2.0f, 10 * t - 10) * std::sin((10 * t - 10.75f) * kElasticPeriod);
    case Ease::OutElastic:
        return std::pow(2.0f, -10 * t) * std::sin((10 * t - 0.75f) * kElasticPeriod) + 1;
    case Ease::InOutElastic:
        if (t < 0.5f) return -(std::pow(2.0f, 20 * t - 10) * std::sin((20 * t - 11.125f) * kElasticInOutPeriod)) / 2;
        return std::pow(2.0f, -20 * t + 10) * std::sin((20 * t - 11.125f) * kElasticInOutPeriod) / 2 + 1;
    case Ease::InBounce:
        return 1 - OutBounceValue(1 - t);
    case Ease::OutBounce:
        return OutBounceValue(t);
    case Ease::InOutBounce:
        return t < 0.5f ? (1 - OutBounceValue(1 - 2 * t)) / 2 : (1 + OutBounceValue(2 * t - 1)) / 2;
    }
    // Reached only by a value outside the enumeration, which then plays linearly.
    return t;
}

} // namespace rk

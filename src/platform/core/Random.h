#pragma once

#include <cstdint>
#include <random>

namespace rk {

/// The engine's seedable random numbers: the same seed gives the same sequence on every
/// machine (the distributions are our own, not the standard library's).
class Random {
public:
    explicit Random(std::uint32_t seed = 5489u) : engine_(seed) {}
    void Seed(std::uint32_t seed) { engine_.seed(seed); }

    /// Uniform in [0, 1], both ends included.
    float Value();
    /// Uniform float in [min, max], both ends included.
    float Range(float min, float max);
    /// Uniform integer in [min, maxExclusive); min when the range is empty.
    int Range(int min, int maxExclusive);

private:
    std::mt19937 engine_;
};

} // namespace rk

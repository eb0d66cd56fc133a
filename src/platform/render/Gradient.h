#pragma once

#include "platform/core/Math.h"

#include <vector>

namespace rk {

template <class T>
class TypeBuilder;

/// A colour of a gradient at a time 0..1 (its alpha is not used: alpha has its own keys).
struct GradientColorKey {
    Rgba color{1, 1, 1, 1};
    float time = 0;

    static void Describe(TypeBuilder<GradientColorKey>& t);
};

/// An opacity of a gradient at a time 0..1.
struct GradientAlphaKey {
    float alpha = 1;
    float time = 0;

    static void Describe(TypeBuilder<GradientAlphaKey>& t);
};

/// Colour over a 0..1 range from two sets of keys, colour and alpha, each blended linearly
/// between its neighbouring keys and held flat before the first and after the last key.
/// No colour keys reads white, no alpha keys reads opaque. Keys need not be sorted.
/// Authored as { "colorKeys": [{"color": [1, 0, 0], "time": 0}], "alphaKeys": [{"alpha": 1, "time": 0}] }.
struct Gradient {
    std::vector<GradientColorKey> colorKeys;
    std::vector<GradientAlphaKey> alphaKeys;

    /// Replaces both sets of keys.
    void SetKeys(std::vector<GradientColorKey> colors, std::vector<GradientAlphaKey> alphas);
    /// The colour (rgb from the colour keys, a from the alpha keys) at `time`.
    Rgba Evaluate(float time) const;
    /// A gradient of one colour, opaque or as `color.a` says, everywhere.
    static Gradient Solid(Rgba color);

    bool operator==(const Gradient&) const;
    static void Describe(TypeBuilder<Gradient>& t);
};

} // namespace rk

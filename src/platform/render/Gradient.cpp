/*
 * Evaluates a gradient by blending its colour keys and alpha keys separately at the same time,
 * then joining the two results. Evaluate handles an empty key list itself, because Blend needs at
 * least one key.
 */
#include "platform/render/Gradient.h"

#include "platform/data/TypeDescription.h"

namespace rk {

namespace {

/// Blends the values of the two keys around `time` (keys in any order).
template <class Key, class Get>
auto Blend(const std::vector<Key>& keys, float time, Get get) {
    const Key* below = nullptr;
    const Key* above = nullptr;
    for (const Key& k : keys) {
        // Among keys at the same time the last in the list wins here and the first wins for
        // `above`, so two keys at one time make a hard step.
        if (k.time <= time && (!below || k.time >= below->time)) below = &k;
        if (k.time >= time && (!above || k.time < above->time)) above = &k;
    }
    if (!below) return get(*above);
    // Past the last key or exactly on a key; returning here also keeps the division below from a
    // zero span.
    if (!above || above->time <= below->time) return get(*below);
    // Keys at 0.2 and 0.6 read at 0.3 give t = 0.25, so alpha going from 1 to 0 yields 0.75.
    const float t = (time - below->time) / (above->time - below->time);
    return get(*below) + (get(*above) - get(*below)) * t;
}

} // namespace

void Gradient::SetKeys(std::vector<GradientColorKey> colors, std::vector<GradientAlphaKey> alphas) {
    colorKeys = std::move(colors);
    alphaKeys = std::move(alphas);
}

Rgba Gradient::Evaluate(float time) const {
    Vec3 rgb(1, 1, 1);
    if (!colorKeys.empty()) rgb = Blend(colorKeys, time, [](const GradientColorKey& k) { return Vec3(k.color.r, k.color.g, k.color.b); });
    float alpha = 1;
    if (!alphaKeys.empty()) alpha = Blend(alphaKeys, time, [](const GradientAlphaKey& k) { return k.alpha; });
    return {rgb.r, rgb.g, rgb.b, alpha};
}

Gradient Gradient::Solid(Rgba color) {
    Gradient g;
    // One key is held flat on both sides, so its time does not matter.
    g.colorKeys = {{color, 0}};
    g.alphaKeys = {{color.a, 0}};
    return g;
}

// Compares keys exactly and in list order, so the same keys in another order are not equal.
bool Gradient::operator==(const Gradient& other) const {
    if (colorKeys.size() != other.colorKeys.size() || alphaKeys.size() != other.alphaKeys.size()) return false;
    for (size_t i = 0; i < colorKeys.size(); ++i)
        if (!(colorKeys[i].color == other.colorKeys[i].color) || colorKeys[i].time != other.colorKeys[i].time) return false;
    for (size_t i = 0; i < alphaKeys.size(); ++i)
        if (alphaKeys[i].alpha != other.alphaKeys[i].alpha || alphaKeys[i].time != other.alphaKeys[i].time) return false;
    return true;
}

void GradientColorKey::Describe(TypeBuilder<GradientColorKey>& t) {
    t.Field("color", &GradientColorKey::color).Field("time", &GradientColorKey::time);
}

void GradientAlphaKey::Describe(TypeBuilder<GradientAlphaKey>& t) {
    t.Field("alpha", &GradientAlphaKey::alpha).Field("time", &GradientAlphaKey::time);
}

void Gradient::Describe(TypeBuilder<Gradient>& t) { t.Field("colorKeys", &Gradient::colorKeys).Field("alphaKeys", &Gradient::alphaKeys); }

} // namespace rk

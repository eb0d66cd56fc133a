#pragma once

#include "platform/core/Math.h"
#include "platform/data/EnumEntries.h"

#include <span>
#include <vector>

namespace rk {

/// One key of a curve: a value at a time, and the slopes (value per second) with which the
/// curve arrives at the key and leaves it.
struct Keyframe {
    float time = 0;
    float value = 0;
    float inTangent = 0; ///< slope of the curve just before the key
    float outTangent = 0; ///< slope of the curve just after the key
    bool operator==(const Keyframe&) const = default;
};

/// How the tangents of keys authored without them are chosen.
enum class CurveTangents : int {
    /// Each key's slopes follow its neighbours (flat at the first and last key), so the curve
    /// passes through its keys without corners.
    Smooth = 0,
    /// Straight lines from key to key.
    Linear = 1,
};
inline constexpr EnumEntry<CurveTangents> kCurveTangentsNames[] = {{"Smooth", CurveTangents::Smooth}, {"Linear", CurveTangents::Linear}};
constexpr std::span<const EnumEntry<CurveTangents>> EnumEntries(CurveTangents) { return kCurveTangentsNames; }

/// A float that changes over time, given by keys: between two keys it follows the cubic
/// Hermite segment of their values and tangents; before the first key it holds the first
/// value and past the last key the last value. An empty curve reads 0 everywhere; a curve of
/// one key reads that key's value everywhere. Evaluation allocates nothing.
///
/// Authored either as a list of keys, each [time, value] (smooth tangents) or
/// [time, value, inTangent, outTangent] or {"time":, "value":, "inTangent":, "outTangent":},
/// or as {"tangents": "Smooth" | "Linear", "keys": [...]}; keys are sorted by time.
class AnimationCurve {
public:
    AnimationCurve() = default;
    /// Keys in any order; their tangents are kept as given.
    explicit AnimationCurve(std::vector<Keyframe> keys);
    /// Keys of (time, value) with the tangents of `tangents`.
    static AnimationCurve FromPoints(std::span<const Vec2> points, CurveTangents tangents);

    /// The curve's value at `time` (seconds, or whatever unit its keys use).
    float Evaluate(float time) const;

    /// The keys in time order.
    const std::vector<Keyframe>& Keys() const { return keys_; }
    size_t Length() const { return keys_.size(); }
    bool Empty() const { return keys_.empty(); }
    /// The last key (by time); the curve must not be empty.
    const Keyframe& LastKey() const { return keys_.back(); }

    /// Adds a key, keeping the time order; its tangents are kept as given.
    void AddKey(Keyframe key);
    /// Recomputes the tangents of every key from the key values.
    void SetTangents(CurveTangents tangents);

private:
    void Sort();
    std::vector<Keyframe> keys_;
};

} // namespace rk

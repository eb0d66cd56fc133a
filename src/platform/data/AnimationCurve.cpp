/*
 * Keeps a float curve as a list of keys in time order and reads values between them by cubic
 * Hermite interpolation. Both the search in Evaluate and the neighbour slopes in SetTangents
 * depend on that order, so the constructor sorts and AddKey inserts in place. The JSON reader
 * collects keys through ReadKey, passes them to the constructor and only then decides whether
 * tangents must be computed.
 */
#include "platform/data/AnimationCurve.h"

#include "platform/data/FieldCodecs.h"

#include <algorithm>

namespace rk {

AnimationCurve::AnimationCurve(std::vector<Keyframe> keys) : keys_(std::move(keys)) { Sort(); }

AnimationCurve AnimationCurve::FromPoints(std::span<const Vec2> points, CurveTangents tangents) {
    std::vector<Keyframe> keys;
    keys.reserve(points.size());
    for (const Vec2& p : points) keys.push_back({p.x, p.y, 0, 0});
    AnimationCurve curve(std::move(keys));
    curve.SetTangents(tangents);
    return curve;
}

// Stable, so keys sharing a time keep their given order and form a jump. With (0, 0), (1, 0), (1,
// 5), (2, 5), Evaluate(1) starts from the later of the pair and gives 5.
void AnimationCurve::Sort() {
    std::stable_sort(keys_.begin(), keys_.end(), [](const Keyframe& a, const Keyframe& b) { return a.time < b.time; });
}

// Inserts after keys of the same time, matching the order Sort gives. Neighbours keep their old
// tangents until SetTangents is called again.
void AnimationCurve::AddKey(Keyframe key) {
    auto at = std::upper_bound(keys_.begin(), keys_.end(), key.time, [](float t, const Keyframe& k) { return t < k.time; });
    keys_.insert(at, key);
}

void AnimationCurve::SetTangents(CurveTangents tangents) {
    const size_t n = keys_.size();
    auto slope = [this](size_t a, size_t b) {
        // Two keys at one time have no finite slope, so 0 stands in for a division by zero.
        const float span = keys_[b].time - keys_[a].time;
        return span > 0 ? (keys_[b].value - keys_[a].value) / span : 0.0f;
    };
    for (size_t i = 0; i < n; ++i) {
        Keyframe& k = keys_[i];
        if (tangents == CurveTangents::Linear) {
            // The outer sides of the first and last key reuse the slope of the one segment they
            // touch; a lone key gets 0.
            k.inTangent = i > 0 ? slope(i - 1, i) : (n > 1 ? slope(0, 1) : 0.0f);
            k.outTangent = i + 1 < n ? slope(i, i + 1) : k.inTangent;
        } else {
            // For (0, 0), (1, 1), (2, 4) the middle key gets (4 - 0) / 2 = 2 on both sides, where
            // Linear gives 1 in and 3 out.
            const float s = (i == 0 || i + 1 == n) ? 0.0f : slope(i - 1, i + 1);
            k.inTangent = s;
            k.outTangent = s;
        }
    }
}

float AnimationCurve::Evaluate(float time) const {
    if (keys_.empty()) return 0;
    if (time <= keys_.front().time) return keys_.front().value;
    if (time >= keys_.back().time) return keys_.back().value;
    // First key later than `time`; the segment is [k0, k1].
    auto it = std::upper_bound(keys_.begin(), keys_.end(), time, [](float t, const Keyframe& k) { return t < k.time; });
    const Keyframe& k1 = *it;
    const Keyframe& k0 = *(it - 1);
    const float span = k1.time - k0.time;
    if (span <= 0) return k1.value;
    const float s = (time - k0.time) / span;
    const float s2 = s * s;
    const float s3 = s2 * s;
    const float h00 = 2 * s3 - 3 * s2 + 1;
    const float h10 = s3 - 2 * s2 + s;
    const float h01 = -2 * s3 + 3 * s2;
    const float h11 = s3 - s2;
    // Tangents are slopes per unit of time while s runs from 0 to 1, hence the factor span. From
    // (0, 0) to (2, 4) with slopes 2, time 1 gives 0.125 * 2 * 2 + 0.5 * 4 - 0.125 * 2 * 2 = 2.
    return h00 * k0.value + h10 * span * k0.outTangent + h01 * k1.value + h11 * span * k1.inTangent;
}

namespace {
Keyframe ReadKey(const Json& v, ReadContext& c, bool& hasTangents) {
    constexpr const char* kExpected = "a key [time, value], [time, value, inTangent, outTangent] or {\"time\": t, \"value\": v}";
    Keyframe k;
    if (v.is_array()) {
        if ((v.size() != 2 && v.size() != 4) || !std::all_of(v.begin(), v.end(), [](const Json& e) { return e.is_number(); }))
            c.Fail(kExpected, v);
        k.time = detail::ReadFloat(v[0], c, "a key time");
        k.value = detail::ReadFloat(v[1], c, "a key value");
        if (v.size() == 4) {
            k.inTangent = detail::ReadFloat(v[2], c, "a tangent");
            k.outTangent = detail::ReadFloat(v[3], c, "a tangent");
            // The flag is shared by the whole list and never cleared here: one key with tangents
            // marks the list.
            hasTangents = true;
        }
        return k;
    }
    if (!v.is_object() || !v.contains("time") || !v.contains("value")) c.Fail(kExpected, v);
    for (const auto& [key, field] : v.items()) {
        float* target = key == "time" ? &k.time
            : key == "value"          ? &k.value
            : key == "inTangent"      ? &k.inTangent
            : key == "outTangent"     ? &k.outTangent
                                      : nullptr;
        if (!target) c.FailWith("unknown key field \"" + key + "\" (a key has time, value, inTangent, outTangent)");
        *target = detail::ReadFloat(field, c, "a number for " + key);
        hasTangents = hasTangents || key == "inTangent" || key == "outTangent";
    }
    return k;
}
} // namespace

void FieldCodec<AnimationCurve>::Read(const Json& value, AnimationCurve& out, ReadContext& context) {
    const Json* keys = &value;
    CurveTangents tangents = CurveTangents::Smooth;
    bool tangentsNamed = false;
    if (value.is_object()) {
        for (const auto& [key, field] : value.items())
            if (key != "keys" && key != "tangents") context.FailWith("unknown curve field \"" + key + "\" (a curve has keys and tangents)");
        if (!value.contains("keys")) context.Fail("a curve {\"keys\": [...]}", value);
        keys = &value["keys"];
        if (value.contains("tangents")) {
            FieldCodec<CurveTangents>::Read(value["tangents"], tangents, context);
            tangentsNamed = true;
        }
    }
    if (!keys->is_array()) context.Fail("a list of curve keys such as [[0, 1], [2, 0]]", *keys);
    std::vector<Keyframe> read;
    read.reserve(keys->size());
    bool hasTangents = false;
    for (const Json& k : *keys) read.push_back(ReadKey(k, context, hasTangents));
    out = AnimationCurve(std::move(read));
    // A named mode overwrites tangents written in the keys. Without one, a single key with
    // tangents keeps the whole list as authored, and keys lacking them stay at slope 0.
    if (tangentsNamed || !hasTangents) out.SetTangents(tangents);
}

} // namespace rk

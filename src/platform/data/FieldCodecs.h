#pragma once

// Readers of authored values, one per kind of field, over the JSON library. Included by the
// files that describe types (through platform/data/TypeDescription.h) and by the readers of
// each module's own kinds of field.

#include "platform/core/Math.h"
#include "platform/core/SceneObject.h"
#include "platform/core/WiredEvent.h"
#include "platform/data/ContentError.h"
#include "platform/data/EnumEntries.h"
#include "platform/data/ReadContext.h"
#include "platform/data/TypeBuilder.h"

#include <nlohmann/json.hpp>

#include <climits>
#include <cmath>
#include <initializer_list>
#include <memory>
#include <optional>
#include <string>
#include <tuple>
#include <type_traits>
#include <typeindex>

namespace rk {

class ObjectTemplate;

/// The services of the content library the readers need (implemented by ContentLibrary).
const ObjectTemplate* ResolveTemplate(ReadContext& context, std::string_view name);
DataAsset* ResolveAsset(ReadContext& context, std::string_view name);
std::string ResolveSetting(ReadContext& context, std::string_view key);
int ResolveLayer(ReadContext& context, const Json& value);

namespace detail {

template <class E>
concept AuthoredEnum = std::is_enum_v<E> && requires(E e) {
    EnumEntries(e);
};

/// Splits "/A/B:Type" into the object path and the type name ("" when absent).
std::pair<std::string_view, std::string_view> SplitReference(std::string_view reference);
} // namespace detail

/// true or false; "setting:<key>" reads a deployment setting of "true" or "false" instead.
template <>
struct FieldCodec<bool> {
    static void Read(const Json& v, bool& out, ReadContext& c) {
        if (v.is_string() && v.get_ref<const std::string&>().starts_with("setting:")) {
            const std::string value = ResolveSetting(c, std::string_view(v.get_ref<const std::string&>()).substr(8));
            if (value != "true" && value != "false") c.Fail("true or false in " + v.get<std::string>(), Json(value));
            out = value == "true";
            return;
        }
        if (!v.is_boolean()) c.Fail("true or false", v);
        out = v.get<bool>();
    }
};

namespace detail {
/// The value of a JSON number as a double; unsigned integers beyond the signed range read as
/// the large numbers they are, not wrapped around.
inline double NumberValue(const Json& v) {
    if (v.is_number_unsigned()) return static_cast<double>(v.get<unsigned long long>());
    if (v.is_number_integer()) return static_cast<double>(v.get<long long>());
    return v.get<double>();
}

/// A number that a float holds (finite, within about ±3.4e38); refused otherwise.
inline float ReadFloat(const Json& v, ReadContext& c, std::string_view expected) {
    if (!v.is_number()) c.Fail(expected, v);
    const double d = NumberValue(v);
    if (!std::isfinite(d) || std::fabs(d) > 3.4e38) c.Fail(std::string(expected) + " within ±3.4e38", v);
    return static_cast<float>(d);
}
} // namespace detail

template <>
struct FieldCodec<int> {
    static void Read(const Json& v, int& out, ReadContext& c) {
        if (v.is_number()) {
            const double d = detail::NumberValue(v);
            if (v.is_number_integer() && !v.is_number_unsigned() && v.get<long long>() >= INT_MIN && v.get<long long>() <= INT_MAX) {
                out = static_cast<int>(v.get<long long>());
                return;
            }
            if (std::floor(d) == d && d >= INT_MIN && d <= INT_MAX) {
                out = static_cast<int>(d);
                return;
            }
        }
        c.Fail("an integer", v);
    }
};

template <>
struct FieldCodec<float> {
    static void Read(const Json& v, float& out, ReadContext& c) { out = detail::ReadFloat(v, c, "a number"); }
};

template <>
struct FieldCodec<double> {
    static void Read(const Json& v, double& out, ReadContext& c) {
        if (!v.is_number()) c.Fail("a number", v);
        out = detail::NumberValue(v);
    }
};

/// Texts; "setting:<key>" reads a deployment setting instead.
template <>
struct FieldCodec<std::string> {
    static void Read(const Json& v, std::string& out, ReadContext& c) {
        if (!v.is_string()) c.Fail("a text", v);
        const auto& s = v.get_ref<const std::string&>();
        constexpr std::string_view kSetting = "setting:";
        out = s.starts_with(kSetting) ? ResolveSetting(c, std::string_view(s).substr(kSetting.size())) : s;
    }
};

namespace detail {
template <int N>
void ReadNumbers(const Json& v, float* out, ReadContext& c, const char* expected) {
    if (!v.is_array() || v.size() != N) c.Fail(expected, v);
    for (int i = 0; i < N; ++i) {
        if (!v[i].is_number()) c.Fail(expected, v);
        out[i] = ReadFloat(v[i], c, expected);
    }
}
} // namespace detail

template <>
struct FieldCodec<Vec2> {
    static void Read(const Json& v, Vec2& out, ReadContext& c) { detail::ReadNumbers<2>(v, &out.x, c, "2 numbers"); }
};

template <>
struct FieldCodec<Vec3> {
    static void Read(const Json& v, Vec3& out, ReadContext& c) { detail::ReadNumbers<3>(v, &out.x, c, "3 numbers"); }
};

/// Rotations as Euler angles in degrees [x, y, z].
template <>
struct FieldCodec<Quat> {
    static void Read(const Json& v, Quat& out, ReadContext& c) {
        Vec3 euler;
        detail::ReadNumbers<3>(v, &euler.x, c, "3 numbers (Euler degrees)");
        out = QuatFromEuler(euler);
    }
};

/// Colours as [r, g, b] or [r, g, b, a] in 0..1 (alpha 1 when absent).
template <>
struct FieldCodec<Rgba> {
    static void Read(const Json& v, Rgba& out, ReadContext& c) {
        constexpr const char* kExpected = "a colour of 3 or 4 numbers";
        if (!v.is_array() || (v.size() != 3 && v.size() != 4)) c.Fail(kExpected, v);
        float f[4] = {0, 0, 0, 1};
        for (size_t i = 0; i < v.size(); ++i) {
            if (!v[i].is_number()) c.Fail(kExpected, v);
            f[i] = detail::ReadFloat(v[i], c, kExpected);
        }
        out = {f[0], f[1], f[2], f[3]};
    }
};

class AnimationCurve;

/// Reads a curve as described on AnimationCurve.
template <>
struct FieldCodec<AnimationCurve> {
    static void Read(const Json& value, AnimationCurve& out, ReadContext& context);
};

template <class V>
struct FieldCodec<std::vector<V>> {
    static void Read(const Json& v, std::vector<V>& out, ReadContext& c) {
        if (!v.is_array()) c.Fail("a list", v);
        out.clear();
        out.resize(v.size());
        for (size_t i = 0; i < v.size(); ++i) FieldCodec<V>::Read(v[i], out[i], c);
    }
};

template <class E>
struct FieldCodec<E, std::enable_if_t<detail::AuthoredEnum<E>>> {
    /// A value name; "setting:<key>" reads the value name from a deployment setting instead.
    static void Read(const Json& v, E& out, ReadContext& c) {
        const auto entries = EnumEntries(E{});
        if (v.is_string()) {
            const auto& authored = v.get_ref<const std::string&>();
            const std::string s = authored.starts_with("setting:") ? ResolveSetting(c, std::string_view(authored).substr(8)) : authored;
            for (const auto& e : entries)
                if (e.name == s) {
                    out = e.value;
                    return;
                }
            if (s != authored) {
                std::string names;
                for (const auto& e : entries) names += (names.empty() ? "" : ", ") + std::string(e.name);
                c.Fail("one of " + names + " in " + authored, Json(s));
            }
        }
        std::string names;
        for (const auto& e : entries) names += (names.empty() ? "" : ", ") + std::string(e.name);
        c.Fail("one of " + names, v);
    }
};

/// Plain authored structures with their own field table (entries of lists).
template <class S>
struct FieldCodec<S, std::enable_if_t<detail::Described<S> && !std::is_base_of_v<Object, S>>> {
    static void Read(const Json& v, S& out, ReadContext& c);
};

/// A scene object by path, "/A/B" (scenes) or "./A" (inside a template); null for none.
template <>
struct FieldCodec<Ref<SceneObject>> {
    static void Read(const Json& v, Ref<SceneObject>& out, ReadContext& c) {
        if (v.is_null()) {
            out.Reset();
            return;
        }
        if (!v.is_string()) c.Fail("an object path such as \"/Parent/Child\"", v);
        std::string path = v.get<std::string>();
        c.Defer([&out, path](ReadContext& rc) { out = Ref<SceneObject>(&rc.ResolveObject(path)); });
    }
};

/// A component by "/A/B:Type"; the named type must be T or derive from it. T is a component
/// class or an interface that components implement; references to other engine objects
/// (clips, materials, data assets) have readers of their own.
template <class T>
struct FieldCodec<Ref<T>, std::enable_if_t<std::is_base_of_v<Component, T> || !std::is_base_of_v<Object, T>>> {
    static void Read(const Json& v, Ref<T>& out, ReadContext& c) {
        if (v.is_null()) {
            out.Reset();
            return;
        }
        if (!v.is_string() || detail::SplitReference(v.get_ref<const std::string&>()).second.empty())
            c.Fail("a component reference such as \"/Object:" + detail::PrettyTypeName<T>() + "\"", v);
        std::string reference = v.get<std::string>();
        c.Defer([&out, reference](ReadContext& rc) {
            Component* component = rc.ResolveReference(reference).second;
            T* target = dynamic_cast<T*>(component);
            if (!target) rc.FailWith(reference + " is not a " + detail::PrettyTypeName<T>());
            out = Ref<T>(target, component->GetAnchor());
        });
    }
};

/// A data asset by "asset:Name" (assets/data/Name.json); its type must be T or derive from it.
template <class T>
struct FieldCodec<T*, std::enable_if_t<std::is_base_of_v<DataAsset, T>>> {
    static void Read(const Json& v, T*& out, ReadContext& c) {
        if (v.is_null()) {
            out = nullptr;
            return;
        }
        constexpr std::string_view kPrefix = "asset:";
        if (!v.is_string() || !v.get_ref<const std::string&>().starts_with(kPrefix)) c.Fail("an asset reference such as \"asset:Name\"", v);
        const std::string name = v.get<std::string>().substr(kPrefix.size());
        DataAsset* asset = ResolveAsset(c, name);
        out = dynamic_cast<T*>(asset);
        if (!out) c.FailWith("asset:" + name + " is not a " + detail::PrettyTypeName<T>());
    }
};

template <class T>
struct FieldCodec<Ref<T>, std::enable_if_t<std::is_base_of_v<DataAsset, T>>> {
    static void Read(const Json& v, Ref<T>& out, ReadContext& c) {
        T* asset = nullptr;
        FieldCodec<T*>::Read(v, asset, c);
        out = Ref<T>(asset);
    }
};

/// A template by "template:Name" (assets/templates/Name.json).
template <>
struct FieldCodec<const ObjectTemplate*> {
    static void Read(const Json& v, const ObjectTemplate*& out, ReadContext& c) {
        if (v.is_null()) {
            out = nullptr;
            return;
        }
        constexpr std::string_view kPrefix = "template:";
        if (!v.is_string() || !v.get_ref<const std::string&>().starts_with(kPrefix))
            c.Fail("a template reference such as \"template:Name\"", v);
        out = ResolveTemplate(c, std::string_view(v.get_ref<const std::string&>()).substr(kPrefix.size()));
    }
};

namespace detail {
template <class V>
struct IsList : std::false_type {};
template <class V>
struct IsList<std::vector<V>> : std::true_type {};

/// True for the kinds of value whose shape tells whether a value can be read as one.
template <class V>
constexpr bool HasFitTest = std::is_arithmetic_v<V> || std::is_same_v<V, std::string> || AuthoredEnum<V> || std::is_same_v<V, Vec2> ||
    std::is_same_v<V, Vec3> || std::is_same_v<V, Quat> || std::is_same_v<V, Rgba> || IsList<V>::value;

inline bool AreNumbers(const Json& v, size_t low, size_t high) {
    if (!v.is_array() || v.size() < low || v.size() > high) return false;
    for (const Json& e : v)
        if (!e.is_number()) return false;
    return true;
}

/// Whether FieldCodec<V> would take `v`, told without reading it (and so without a refusal):
/// used to pick the overload of a bound method that a fixed "arg" fits. Kinds without a test
/// (references, assets, structures) take any value.
template <class V>
bool Fits(const Json& v) {
    if constexpr (std::is_same_v<V, bool>) {
        return v.is_boolean();
    } else if constexpr (std::is_same_v<V, int>) {
        if (!v.is_number()) return false;
        const double d = NumberValue(v);
        return std::floor(d) == d && d >= INT_MIN && d <= INT_MAX;
    } else if constexpr (std::is_arithmetic_v<V>) {
        return v.is_number();
    } else if constexpr (std::is_same_v<V, std::string>) {
        return v.is_string();
    } else if constexpr (AuthoredEnum<V>) {
        if (!v.is_string()) return false;
        for (const auto& e : EnumEntries(V{}))
            if (e.name == v.get_ref<const std::string&>()) return true;
        return false;
    } else if constexpr (std::is_same_v<V, Vec2>) {
        return AreNumbers(v, 2, 2);
    } else if constexpr (std::is_same_v<V, Vec3> || std::is_same_v<V, Quat>) {
        return AreNumbers(v, 3, 3);
    } else if constexpr (std::is_same_v<V, Rgba>) {
        return AreNumbers(v, 3, 4);
    } else if constexpr (IsList<V>::value) {
        if (!v.is_array()) return false;
        for (const Json& e : v)
            if (!Fits<typename V::value_type>(e)) return false;
        return true;
    } else {
        return true;
    }
}

/// Reads the members of `value` into `instance` by the field table of `type`; every key must
/// name a field. `skip` lists keys handled by the caller ("type").
void ReadFields(const TypeInfo& type, void* instance, const Json& value, ReadContext& c, std::initializer_list<std::string_view> skip);
} // namespace detail

template <class S>
void FieldCodec<S, std::enable_if_t<detail::Described<S> && !std::is_base_of_v<Object, S>>>::Read(const Json& v, S& out, ReadContext& c) {
    if (!v.is_object()) c.Fail("an object with the fields of " + detail::PrettyTypeName<S>(), v);
    detail::ReadFields(DescribedType<S>(), &out, v, c, {});
}

} // namespace rk

#include "platform/data/ListenerBinding.h"

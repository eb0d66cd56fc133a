#pragma once

// Readers of authored values, one per kind of field. Included by TypeRegistry.h.

#include "platform/data/TypeRegistry.h"

#include <climits>
#include <cmath>
#include <string>

namespace rk {

class ObjectTemplate;

/// The services of the content library the readers need (implemented by ContentLibrary).
const ObjectTemplate* ResolveTemplate(ReadContext& context, std::string_view name);
DataAsset* ResolveAsset(ReadContext& context, std::string_view name);
std::string ResolveSetting(ReadContext& context, std::string_view key);
int ResolveLayer(ReadContext& context, const Json& value);

namespace detail {

template <class T>
std::string PrettyTypeName() {
    if constexpr (std::is_base_of_v<Component, T>) return ComponentTypeOf<T>().name;
    else return TypeNameOf(typeid(T));
}
template <class P>
std::string ParameterName() {
    if constexpr (std::is_same_v<P, bool>) return "a bool";
    else if constexpr (std::is_same_v<P, int>) return "an integer";
    else if constexpr (std::is_same_v<P, float>) return "a number";
    else if constexpr (std::is_same_v<P, std::string>) return "a text";
    else return "a " + PrettyTypeName<P>();
}

template <class E>
concept AuthoredEnum = std::is_enum_v<E> && requires(E e) { EnumEntries(e); };

template <class T>
concept Described = requires(TypeBuilder<T>& b) { T::Describe(b); };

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

template <>
struct FieldCodec<int> {
    static void Read(const Json& v, int& out, ReadContext& c) {
        if (v.is_number_integer()) {
            const auto wide = v.get<long long>();
            if (wide >= INT_MIN && wide <= INT_MAX) {
                out = static_cast<int>(wide);
                return;
            }
        } else if (v.is_number_float()) {
            const double d = v.get<double>();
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
    static void Read(const Json& v, float& out, ReadContext& c) {
        if (!v.is_number()) c.Fail("a number", v);
        out = v.get<float>();
    }
};

template <>
struct FieldCodec<double> {
    static void Read(const Json& v, double& out, ReadContext& c) {
        if (!v.is_number()) c.Fail("a number", v);
        out = v.get<double>();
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
        out[i] = v[i].get<float>();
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
            f[i] = v[i].get<float>();
        }
        out = {f[0], f[1], f[2], f[3]};
    }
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

/// A component by "/A/B:Type"; the named type must be T or derive from it.
template <class T>
struct FieldCodec<Ref<T>, std::enable_if_t<!std::is_same_v<T, SceneObject> && !std::is_base_of_v<DataAsset, T>>> {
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
        if (!v.is_string() || !v.get_ref<const std::string&>().starts_with(kPrefix))
            c.Fail("an asset reference such as \"asset:Name\"", v);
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
/// The names of an event's argument types, for messages ("nothing", "a text", "a text and an integer").
template <class... Args>
std::string PassedNames() {
    if constexpr (sizeof...(Args) == 0) return "nothing";
    else {
        std::string names;
        ((names += (names.empty() ? "" : " and ") + ParameterName<std::remove_cvref_t<Args>>()), ...);
        return names;
    }
}

/// Makes the call of an authored listener whose method takes two arguments: the event must pass
/// exactly those two types; a fixed "arg" cannot stand for two values.
template <class... Args>
typename WiredEvent<Args...>::Handler BindTwoArgumentListener(ReadContext& c, Object& target, const TypeInfo& type,
                                                              const MethodInfo& method, const Json* fixed, const std::string& call) {
    using Handler = typename WiredEvent<Args...>::Handler;
    const std::string takes = method.parameterName + " and " + method.secondParameterName;
    if (fixed) c.FailWith(type.name + "." + call + " takes " + takes + ", which one fixed \"arg\" cannot give; bind it to an event that passes them");
    if constexpr (sizeof...(Args) == 2) {
        using First = std::remove_cvref_t<std::tuple_element_t<0, std::tuple<Args...>>>;
        using Second = std::remove_cvref_t<std::tuple_element_t<1, std::tuple<Args...>>>;
        if (*method.parameter == std::type_index(typeid(First)) && *method.secondParameter == std::type_index(typeid(Second))) {
            auto invoke = method.callTwo;
            return Handler([invoke, &target](Args... args) {
                auto passed = std::forward_as_tuple(args...);
                const First* first = &std::get<0>(passed);
                const Second* second = &std::get<1>(passed);
                invoke(target, first, second);
            });
        }
    }
    c.FailWith(type.name + "." + call + " takes " + takes + ", but the event passes " + PassedNames<Args...>() + "; bind another method");
}

/// Makes the call of one authored listener; the target exists (resolution has run).
template <class... Args>
typename WiredEvent<Args...>::Handler BindListener(ReadContext& c, Object& target, const TypeInfo& type,
                                                   const MethodInfo& method, const Json* fixed, const std::string& call) {
    using Handler = typename WiredEvent<Args...>::Handler;
    if (method.secondParameter) return BindTwoArgumentListener<Args...>(c, target, type, method, fixed, call);
    if (fixed) {
        if (!method.parameter) c.FailWith(type.name + "." + call + " takes no argument, but \"arg\" is given");
        if (!method.readArgument) c.FailWith(type.name + "." + call + " takes " + method.parameterName + ", which cannot be authored");
        std::shared_ptr<void> boxed = method.readArgument(*fixed, c);
        auto invoke = method.call;
        return Handler([invoke, boxed, &target](Args...) { invoke(target, boxed.get()); });
    }
    if (!method.parameter) {
        auto invoke = method.call;
        return Handler([invoke, &target](Args...) { invoke(target, nullptr); });
    }
    if constexpr (sizeof...(Args) == 1) {
        using Passed = std::remove_cvref_t<std::tuple_element_t<0, std::tuple<Args...>>>;
        if (*method.parameter == std::type_index(typeid(Passed))) {
            auto invoke = method.call;
            return Handler([invoke, &target](Args... args) {
                const Passed* argument = &std::get<0>(std::forward_as_tuple(args...));
                invoke(target, argument);
            });
        }
        c.FailWith(type.name + "." + call + " takes " + method.parameterName + ", but the event passes " + ParameterName<Passed>() + "; give a fixed \"arg\" or bind another method");
    } else {
        c.FailWith(type.name + "." + call + " takes " + method.parameterName + ", but the event passes " + PassedNames<Args...>() + "; give a fixed \"arg\"");
    }
}

void CheckListenerKeys(const Json& listener, ReadContext& c);
const MethodInfo& FindBindableMethod(ReadContext& c, const TypeInfo& type, const std::string& call);
const TypeInfo& TypeOfTarget(ReadContext& c, SceneObject& object, Component* component);
} // namespace detail

/// Authored listeners: [ { "target": ref, "call": "Method", "arg": value? } ].
template <class... Args>
struct FieldCodec<WiredEvent<Args...>> {
    static void Read(const Json& v, WiredEvent<Args...>& out, ReadContext& c) {
        if (!v.is_array()) c.Fail("a list of listeners such as [{\"target\": \"/Object:Type\", \"call\": \"Method\"}]", v);
        for (const Json& listener : v) {
            detail::CheckListenerKeys(listener, c);
            std::string target = listener["target"].get<std::string>();
            std::string call = listener["call"].get<std::string>();
            std::shared_ptr<Json> fixed = listener.contains("arg") ? std::make_shared<Json>(listener["arg"]) : nullptr;
            c.Defer([&out, target, call, fixed](ReadContext& rc) {
                auto [object, component] = rc.ResolveReference(target);
                const TypeInfo& type = detail::TypeOfTarget(rc, *object, component);
                detail::FindBindableMethod(rc, type, call); // refuses an unknown name
                Object& receiver = component ? static_cast<Object&>(*component) : static_cast<Object&>(*object);
                // Overloads share a name: the first whose argument fits the event (or the fixed
                // "arg") is bound; when none fits, the first one's refusal is the message.
                std::optional<ContentError> firstRefusal;
                for (const MethodInfo& method : type.methods) {
                    if (method.name != call) continue;
                    try {
                        out.AddAuthored({receiver.GetAnchor(), target + " " + call,
                                         detail::BindListener<Args...>(rc, receiver, type, method, fixed.get(), call)});
                        return;
                    } catch (const ContentError& refusal) {
                        if (!firstRefusal) firstRefusal = refusal;
                    }
                }
                throw *firstRefusal;
            });
        }
    }
};

namespace detail {
/// Reads the members of `value` into `instance` by the field table of `type`; every key must
/// name a field. `skip` lists keys handled by the caller ("type").
void ReadFields(const TypeInfo& type, void* instance, const Json& value, ReadContext& c, std::initializer_list<std::string_view> skip);
} // namespace detail

template <class S>
void FieldCodec<S, std::enable_if_t<detail::Described<S> && !std::is_base_of_v<Object, S>>>::Read(const Json& v, S& out, ReadContext& c) {
    if (!v.is_object()) c.Fail("an object with the fields of " + detail::PrettyTypeName<S>(), v);
    detail::ReadFields(DescribedType<S>(), &out, v, c, {});
}

template <class T>
template <class B>
TypeBuilder<T>& TypeBuilder<T>::Base() {
    static_assert(std::is_base_of_v<B, T>);
    const TypeInfo& base = DescribedType<B>();
    for (const FieldInfo& f : base.fields) {
        auto read = f.read;
        info_.fields.push_back({f.name, [read](void* instance, const Json& value, ReadContext& context) {
                                    read(static_cast<B*>(static_cast<T*>(instance)), value, context);
                                }});
    }
    for (const MethodInfo& m : base.methods) info_.methods.push_back(m);
    return *this;
}

template <class T>
const TypeInfo& DescribedType() {
    static const TypeInfo info = [] {
        TypeInfo i;
        i.type = std::type_index(typeid(T));
        if constexpr (std::is_base_of_v<Component, T>) {
            i.kind = TypeInfo::Kind::Component;
            i.componentType = &ComponentTypeOf<T>();
            i.name = i.componentType->name;
            i.isInstance = [](const Component& c) { return dynamic_cast<const T*>(&c) != nullptr; };
            if constexpr (!std::is_abstract_v<T> && std::is_default_constructible_v<T>) i.makeComponent = [] { return std::unique_ptr<Component>(new T()); };
        } else if constexpr (std::is_base_of_v<DataAsset, T>) {
            i.kind = TypeInfo::Kind::Asset;
            i.name = detail::PrettyTypeName<T>();
            if constexpr (!std::is_abstract_v<T> && std::is_default_constructible_v<T>) i.makeAsset = [] { return std::unique_ptr<DataAsset>(new T()); };
        } else {
            i.kind = TypeInfo::Kind::Struct;
            i.name = detail::PrettyTypeName<T>();
        }
        if constexpr (detail::Described<T>) {
            TypeBuilder<T> builder(i);
            T::Describe(builder);
        }
        return i;
    }();
    return info;
}

} // namespace rk

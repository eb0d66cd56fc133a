#pragma once

// The field tables of authored classes, without the JSON library: a field's reader is stored
// here but made in platform/data/TypeDescription.h, which the describing .cpp files include.

#include "platform/core/Component.h"
#include "platform/core/Hooks.h"
#include "platform/core/Ref.h"
#include "platform/data/DataAsset.h"
#include "platform/data/FieldCodecFwd.h"
#include "platform/data/TypeBuilderFwd.h"

#include <functional>
#include <limits>
#include <memory>
#include <optional>
#include <string>
#include <string_view>
#include <type_traits>
#include <typeindex>
#include <vector>

namespace rk {

class ObjectRemap;

/// The numbers a field accepts (each component of a vector, each entry of a list); a value
/// outside is refused with a message naming the range. Unbounded until the Describe narrows it.
struct FieldRange {
    double low = -std::numeric_limits<double>::infinity();
    double high = std::numeric_limits<double>::infinity();
    bool lowExcluded = false; ///< "above low" rather than "low or more"

    bool Bounded() const { return low != -std::numeric_limits<double>::infinity() || high != std::numeric_limits<double>::infinity(); }
    bool Contains(double v) const { return (lowExcluded ? v > low : v >= low) && v <= high; }
    /// "0 or more", "above 0", "from 0 to 1".
    std::string Bound() const;
    /// "a number of 0 or more", "a number above 0", "a number from 0 to 1".
    std::string Expected() const;
};

/// An authored field of a class: its name, how to read it into an instance, and how to copy
/// it from one instance to another (references into a copied tree moved by `remap`).
struct FieldInfo {
    std::string name;
    std::function<void(void* instance, const Json& value, ReadContext& context)> read;
    std::function<void(void* to, const void* from, const ObjectRemap& remap)> copy;
    /// The accepted numbers, shared with `read`; null for a field that is not numeric.
    std::shared_ptr<FieldRange> range;
};

/// A method that scene data may bind to a wired event: no argument, one, or two. A method of
/// two arguments binds only to an event passing those two types, and takes no fixed "arg".
struct MethodInfo {
    std::string name;
    std::optional<std::type_index> parameter; ///< decayed type of its (first) argument
    std::string parameterName; ///< for messages
    std::function<void(Object& target, const void* argument)> call;
    /// Reads a fixed "arg" for the parameter; boxed.
    std::function<std::shared_ptr<void>(const Json&, ReadContext&)> readArgument;
    /// Whether a fixed "arg" has the shape of the parameter, for choosing among overloads;
    /// unset when no cheap test exists (any value is then taken and its reader refuses it).
    std::function<bool(const Json&)> argumentFits;
    std::optional<std::type_index> secondParameter; ///< decayed type of the second argument, if it takes two
    std::string secondParameterName; ///< for messages
    /// Calls a method of two arguments (set exactly when secondParameter is).
    std::function<void(Object& target, const void* first, const void* second)> callTwo;
    /// Copies a boxed fixed "arg" for a copy of the objects it was read with, references
    /// moved by `remap`; unset when the argument cannot refer to an object (it is then shared).
    std::function<std::shared_ptr<void>(const void* boxed, const ObjectRemap& remap)> copyArgument;
};

/// What the registry knows of one class: its content name, fields and bindable methods
/// (its registered bases' included), and how to make one.
struct TypeInfo {
    enum class Kind { Component, Asset, Struct, Object };
    std::string name;
    Kind kind = Kind::Struct;
    std::type_index type = std::type_index(typeid(void));
    const ComponentType* componentType = nullptr;
    std::function<std::unique_ptr<Component>()> makeComponent;
    /// True for a component of this class or a class derived from it.
    std::function<bool(const Component&)> isInstance;
    std::function<std::unique_ptr<DataAsset>()> makeAsset;
    std::vector<FieldInfo> fields;
    std::vector<MethodInfo> methods;

    const FieldInfo* FindField(std::string_view field) const;
    const MethodInfo* FindMethod(std::string_view method) const;
    /// The names of its fields in the order they were described ("a, b, c"), for messages.
    std::string FieldNames() const;
    /// Copies every authored field of `from` into `to`, both instances of this class.
    void CopyFields(void* to, const void* from, const ObjectRemap& remap) const {
        for (const FieldInfo& field : fields) field.copy(to, from, remap);
    }
};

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

template <class T>
concept Described = requires(TypeBuilder<T>& b) {
    T::Describe(b);
};
} // namespace detail

/// Declares the authored fields and bindable methods of T, in T's static Describe:
///     void Coin::Describe(TypeBuilder<Coin>& t) { t.Field("parrent", &Coin::parrent).Method("OnPlayerEnter", &Coin::OnPlayerEnter); }
/// The members are defined in platform/data/TypeDescription.h, which the file defining a
/// Describe includes.
template <class T>
class TypeBuilder {
public:
    explicit TypeBuilder(TypeInfo& info) : info_(info) {}

    /// An authored field named `name` stored in `member`; the member's initialiser is its default.
    template <class M, class C>
    TypeBuilder& Field(std::string name, M C::*member);

    /// Narrows the field described last (a number, a vector of numbers or a list of them) to
    /// values of `low` or more; Above excludes `low` itself, Max caps the values at `high`.
    TypeBuilder& Min(double low);
    TypeBuilder& Above(double low);
    TypeBuilder& Max(double high);

    /// A method without argument that scene data may bind to any wired event.
    template <class C>
    TypeBuilder& Method(std::string name, void (C::*method)());

    /// A method with one argument: bound to an event carrying that type, or given a fixed "arg".
    template <class C, class P>
    TypeBuilder& Method(std::string name, void (C::*method)(P));

    /// A method with two arguments: bound to an event carrying those two types, in that order.
    template <class C, class P1, class P2>
    TypeBuilder& Method(std::string name, void (C::*method)(P1, P2));

    /// Includes the fields and methods of a described base class.
    template <class B>
    TypeBuilder& Base();

private:
    TypeInfo& info_;
};

/// The field table of T, built once from T::Describe.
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
            if constexpr (!std::is_abstract_v<T> && std::is_default_constructible_v<T>)
                i.makeComponent = [] { return std::unique_ptr<Component>(new T()); };
        } else if constexpr (std::is_base_of_v<DataAsset, T>) {
            i.kind = TypeInfo::Kind::Asset;
            i.name = detail::PrettyTypeName<T>();
            if constexpr (!std::is_abstract_v<T> && std::is_default_constructible_v<T>)
                i.makeAsset = [] { return std::unique_ptr<DataAsset>(new T()); };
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

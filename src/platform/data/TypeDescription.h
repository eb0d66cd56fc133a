/*
 * Turns a chain of builder calls into the records of a class's TypeInfo. A field gets one closure
 * that reads it from JSON and one that copies it; a method gets a closure that calls it on an
 * Object. The records are the same for all types, so the closures take void pointers and cast back
 * to the types they were made with. Order matters in a chain: Min, Above and Max act on the field
 * added last, and Base appends the base class's entries at the point where it is called.
 */
#pragma once

// What a .cpp file that defines a Describe includes: the members of TypeBuilder, which make
// each field's reader from its FieldCodec, and the readers of the kinds of field every module
// shares. A field of a module's own kind also needs that module's readers (for instance
// platform/physics/PhysicsCodecs.h for a LayerMask); without them the field does not compile.

#include "platform/data/FieldCodecs.h"
#include "platform/data/FieldCopy.h"
#include "platform/data/TypeRegistry.h"

#include <cassert>

namespace rk {

namespace detail {
// bool is arithmetic to the language but takes no range here, which also keeps std::vector<bool>
// from counting as a number list.
template <class M>
constexpr bool IsNumber = std::is_arithmetic_v<M> && !std::is_same_v<M, bool>;
template <class M>
struct IsNumberList : std::false_type {};
template <class V>
struct IsNumberList<std::vector<V>> : std::bool_constant<IsNumber<V>> {};

/// The kinds of field a FieldRange applies to.
template <class M>
constexpr bool HasRange = IsNumber<M> || std::is_same_v<M, Vec2> || std::is_same_v<M, Vec3> || IsNumberList<M>::value;

/// Refuses a read value outside `range`, showing the authored value.
template <class M>
void CheckRange(const M& read, const FieldRange& range, const Json& value, ReadContext& context) {
    if constexpr (std::is_arithmetic_v<M>) {
        if (!range.Contains(static_cast<double>(read))) context.Fail(range.Expected(), value);
    } else if constexpr (std::is_same_v<M, Vec2> || std::is_same_v<M, Vec3>) {
        // One component out of bounds refuses the whole vector: with Min(0) on a Vec2, (3, -1)
        // fails at index 1 with "2 numbers, each 0 or more".
        for (int i = 0; i < M::length(); ++i)
            if (!range.Contains(read[i])) context.Fail(std::to_string(M::length()) + " numbers, each " + range.Bound(), value);
    } else {
        // The bound applies to the elements and not to the length, so an empty list passes.
        for (size_t i = 0; i < read.size(); ++i)
            if (!range.Contains(static_cast<double>(read[i]))) context.Fail("a list of numbers, each " + range.Bound(), value);
    }
}
} // namespace detail

// The reader closure and the FieldInfo share one FieldRange. Min, Above and Max run after the
// closure is made, yet it obeys them, because it looks at the range only when a value is read.
// Kinds without a range keep a null pointer.
template <class T>
template <class M, class C>
TypeBuilder<T>& TypeBuilder<T>::Field(std::string name, M C::*member) {
    // Naming an inherited member through T yields a pointer to a member of the base, so C is
    // deduced apart from T.
    static_assert(std::is_base_of_v<C, T>, "field of another class");
    std::shared_ptr<FieldRange> range;
    if constexpr (detail::HasRange<M>) range = std::make_shared<FieldRange>();
    info_.fields.push_back({std::move(name),
                            [member, range](void* instance, const Json& value, ReadContext& context) {
                                // The void pointer must come from a T*. A pointer to a base at
                                // another address would reach the wrong bytes, which is why Base
                                // wraps the readers it takes over.
                                M& target = static_cast<T*>(instance)->*member;
                                if constexpr (detail::HasRange<M>) {
                                    if (range->Bounded()) {
                                        // Read aside first: a refused value leaves the member as it was.
                                        M read = target;
                                        FieldCodec<M>::Read(value, read, context);
                                        detail::CheckRange(read, *range, value, context);
                                        target = std::move(read);
                                        return;
                                    }
                                }
                                FieldCodec<M>::Read(value, target, context);
                            },
                            [member](void* to, const void* from, const ObjectRemap& remap) {
                                FieldCopy<M>::Copy(static_cast<T*>(to)->*member, static_cast<const T*>(from)->*member, remap);
                            },
                            range});
    return *this;
}

template <class T>
TypeBuilder<T>& TypeBuilder<T>::Min(double low) {
    // A string field, for example, has a null range, so it cannot be narrowed.
    assert(!info_.fields.empty() && info_.fields.back().range && "Min narrows a numeric field described just before");
    info_.fields.back().range->low = low;
    // Makes the bound inclusive again after an earlier Above: the later of the two calls decides.
    info_.fields.back().range->lowExcluded = false;
    return *this;
}

template <class T>
TypeBuilder<T>& TypeBuilder<T>::Above(double low) {
    assert(!info_.fields.empty() && info_.fields.back().range && "Above narrows a numeric field described just before");
    info_.fields.back().range->low = low;
    info_.fields.back().range->lowExcluded = true;
    return *this;
}

template <class T>
TypeBuilder<T>& TypeBuilder<T>::Max(double high) {
    assert(!info_.fields.empty() && info_.fields.back().range && "Max narrows a numeric field described just before");
    info_.fields.back().range->high = high;
    return *this;
}

template <class T>
template <class C>
TypeBuilder<T>& TypeBuilder<T>::Method(std::string name, void (C::*method)()) {
    // The reference form of dynamic_cast throws std::bad_cast when the target is not a T.
    info_.methods.push_back(
        {std::move(name), std::nullopt, "", [method](Object& target, const void*) { (dynamic_cast<T&>(target).*method)(); }, nullptr});
    return *this;
}

template <class T>
template <class C, class P>
TypeBuilder<T>& TypeBuilder<T>::Method(std::string name, void (C::*method)(P)) {
    using Value = std::remove_cvref_t<P>;
    // The argument must point to exactly a Value, as a cast from void checks nothing. Its const is
    // removed so that methods taking a non-const reference can bind to it; such a method then
    // works on the caller's value itself.
    MethodInfo m{std::move(name), std::type_index(typeid(Value)), detail::ParameterName<Value>(),
                 [method](Object& target, const void* argument) {
                     (dynamic_cast<T&>(target).*method)(*const_cast<Value*>(static_cast<const Value*>(argument)));
                 },
                 nullptr};
    // A reader needs a default value to fill and a codec to fill it. A method whose parameter
    // lacks these is still added, with readArgument left null.
    if constexpr (std::is_copy_constructible_v<Value> && std::is_default_constructible_v<Value> && requires { FieldCodec<Value>::Read; }) {
        m.readArgument = [](const Json& value, ReadContext& context) -> std::shared_ptr<void> {
            // The shared_ptr<void> made from this still destroys the value as a Value.
            auto boxed = std::make_shared<Value>();
            FieldCodec<Value>::Read(value, *boxed, context);
            return boxed;
        };
        if constexpr (detail::HasFitTest<Value>) m.argumentFits = [](const Json& value) { return detail::Fits<Value>(value); };
        // Values that cannot refer to objects have nothing to remap, so copyArgument stays unset
        // for them.
        if constexpr (detail::MayReferToObjects<Value>()) {
            m.copyArgument = [](const void* boxed, const ObjectRemap& remap) -> std::shared_ptr<void> {
                auto copy = std::make_shared<Value>();
                FieldCopy<Value>::Copy(*copy, *static_cast<const Value*>(boxed), remap);
                return copy;
            };
        }
    }
    info_.methods.push_back(std::move(m));
    return *this;
}

template <class T>
template <class C, class P1, class P2>
TypeBuilder<T>& TypeBuilder<T>::Method(std::string name, void (C::*method)(P1, P2)) {
    using First = std::remove_cvref_t<P1>;
    using Second = std::remove_cvref_t<P2>;
    // Both single-argument slots stay null: the call goes through callTwo, and neither argument
    // gets a JSON reader.
    MethodInfo m{std::move(name), std::type_index(typeid(First)), detail::ParameterName<First>(), nullptr, nullptr};
    m.secondParameter = std::type_index(typeid(Second));
    m.secondParameterName = detail::ParameterName<Second>();
    m.callTwo = [method](Object& target, const void* first, const void* second) {
        (dynamic_cast<T&>(target).*method)(*const_cast<First*>(static_cast<const First*>(first)),
                                           *const_cast<Second*>(static_cast<const Second*>(second)));
    };
    info_.methods.push_back(std::move(m));
    return *this;
}

// Copies the base's entries as they stand at this call. Ranges are shared rather than copied, so a
// Min directly after Base would also narrow the base's own last field.
template <class T>
template <class B>
TypeBuilder<T>& TypeBuilder<T>::Base() {
    static_assert(std::is_base_of_v<B, T>);
    const TypeInfo& base = DescribedType<B>();
    for (const FieldInfo& f : base.fields) {
        // The wrappers go from void to T and then to B, letting the compiler adjust the address
        // when B is not at the start of T.
        auto read = f.read;
        auto copy = f.copy;
        info_.fields.push_back({f.name,
                                [read](void* instance, const Json& value, ReadContext& context) {
                                    read(static_cast<B*>(static_cast<T*>(instance)), value, context);
                                },
                                [copy](void* to, const void* from, const ObjectRemap& remap) {
                                    copy(static_cast<B*>(static_cast<T*>(to)), static_cast<const B*>(static_cast<const T*>(from)), remap);
                                },
                                f.range});
    }
    // Method closures need no wrapper: they take an Object and find B inside it by dynamic_cast.
    for (const MethodInfo& m : base.methods) info_.methods.push_back(m);
    return *this;
}

} // namespace rk

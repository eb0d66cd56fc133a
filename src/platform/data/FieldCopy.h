#pragma once

// How an authored field is copied from a template's prototype into a copy of it: values as
// they are, references into the copied tree moved over to the copy, wired listeners bound to
// the copies of their targets.

#include "platform/core/ObjectRemap.h"
#include "platform/core/Ref.h"
#include "platform/core/WiredEvent.h"
#include "platform/data/TypeBuilder.h"

#include <type_traits>
#include <vector>

namespace rk {

template <class V, class Enable = void>
struct FieldCopy;

namespace detail {
/// False for kinds of value that cannot refer to an object of a copied tree, which are copied
/// by plain assignment.
template <class V>
constexpr bool MayReferToObjects() {
    return !(std::is_arithmetic_v<V> || std::is_enum_v<V> || std::is_same_v<V, std::string> || std::is_pointer_v<V>);
}
} // namespace detail

/// Values without references: a plain copy.
template <class V, class Enable>
struct FieldCopy {
    static void Copy(V& to, const V& from, const ObjectRemap&) {
        static_assert(std::is_copy_assignable_v<V>, "an authored field must be copyable (or have a FieldCopy of its own)");
        to = from;
    }
};

template <class T>
struct FieldCopy<Ref<T>> {
    static void Copy(Ref<T>& to, const Ref<T>& from, const ObjectRemap& remap) { to = remap.Map(from); }
};

template <class V>
struct FieldCopy<std::vector<V>> {
    static void Copy(std::vector<V>& to, const std::vector<V>& from, const ObjectRemap& remap) {
        if constexpr (!detail::MayReferToObjects<V>()) {
            to = from;
        } else {
            to.clear();
            to.resize(from.size());
            for (size_t i = 0; i < from.size(); ++i) FieldCopy<V>::Copy(to[i], from[i], remap);
        }
    }
};

/// Authored structures: copied whole when they can be, then field by field through their own
/// table, so their references move over too. A structure that holds run-time state that cannot
/// be copied (subscriptions) gets its authored fields only: a prototype has no run-time state.
template <class S>
struct FieldCopy<S, std::enable_if_t<detail::Described<S> && !std::is_base_of_v<Object, S>>> {
    static void Copy(S& to, const S& from, const ObjectRemap& remap) {
        if constexpr (std::is_copy_assignable_v<S>) to = from;
        for (const FieldInfo& field : DescribedType<S>().fields) field.copy(&to, &from, remap);
    }
};

/// Authored listeners, each rebound to the copy of its target. Code listeners are not copied.
template <class... Args>
struct FieldCopy<WiredEvent<Args...>> {
    static void Copy(WiredEvent<Args...>& to, const WiredEvent<Args...>& from, const ObjectRemap& remap) {
        for (const auto& listener : from.Authored()) {
            if (!listener.rebind || !listener.receiver) {
                to.AddAuthored(listener);
                continue;
            }
            Object* receiver = remap.Map(listener.receiver);
            to.AddAuthored({receiver->GetAnchor(), listener.description, listener.rebind(*receiver, remap), receiver, listener.rebind});
        }
    }
};

} // namespace rk

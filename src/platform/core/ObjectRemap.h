#pragma once

#include "platform/core/Ref.h"

#include <type_traits>
#include <unordered_map>

namespace rk {

/// Pairs the objects and components of an authored tree with those of its copy, so the
/// references inside the tree can be carried over to the copy; references to anything
/// outside the tree (assets, other scene objects) stay as they are.
class ObjectRemap {
public:
    /// Records `to` as the copy of `from`.
    void Add(const Object& from, Object& to) { copies_[&from] = &to; }

    /// The copy of `from`, or `from` itself when it is not part of the copied tree.
    Object* Map(Object* from) const {
        auto it = copies_.find(from);
        return it == copies_.end() ? from : it->second;
    }

    /// `ref` pointing at the copy of its target (unchanged for targets outside the tree).
    template <class T>
    Ref<T> Map(const Ref<T>& ref) const {
        T* target = ref.Get();
        if (!target) return ref;
        Object* object;
        if constexpr (std::is_base_of_v<Object, T>) object = const_cast<Object*>(static_cast<const Object*>(target));
        else object = dynamic_cast<Object*>(target);
        Object* mapped = Map(object);
        if (mapped == object) return ref;
        return Ref<T>(dynamic_cast<T*>(mapped), mapped->GetAnchor());
    }

private:
    std::unordered_map<const Object*, Object*> copies_;
};

} // namespace rk

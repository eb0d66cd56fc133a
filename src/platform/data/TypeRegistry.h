#pragma once

#include "platform/data/TypeBuilder.h"

#include <map>
#include <memory>
#include <string>
#include <string_view>
#include <typeindex>
#include <vector>

namespace rk {

/// Every class, enumeration-free, that content files may name: components (by "type"), data
/// assets (by their file's "type") and the scene object itself for bindable methods. Game
/// folders register their classes at start-up through one function each.
class TypeRegistry {
public:
    TypeRegistry();

    /// Makes component class T available as `"type": "<ComponentTypeOf<T>().name>"`, or
    /// under `contentName` when two classes of different namespaces share a class name.
    template <class T>
    void Component(std::string contentName = {}) {
        static_assert(std::is_base_of_v<rk::Component, T>);
        Add(&DescribedType<T>(), std::move(contentName));
    }
    /// Makes data asset class T available.
    template <class T>
    void Asset() {
        static_assert(std::is_base_of_v<DataAsset, T>);
        Add(&DescribedType<T>());
    }

    /// A registered class by its content name, or nullptr.
    const TypeInfo* Find(std::string_view name) const;
    /// The registered class of a component's dynamic type, or nullptr.
    const TypeInfo* Find(std::type_index type) const;
    /// Methods bindable on a scene object itself (SetActive).
    const TypeInfo& ObjectType() const { return *objectType_; }
    /// Names of every registered class, sorted (for messages that suggest one).
    std::vector<std::string> Names() const;

private:
    void Add(const TypeInfo* info, std::string contentName = {});
    std::vector<std::unique_ptr<TypeInfo>> renamed_;
    std::map<std::string, const TypeInfo*, std::less<>> byName_;
    std::map<std::type_index, const TypeInfo*> byType_;
    const TypeInfo* objectType_;
};

} // namespace rk

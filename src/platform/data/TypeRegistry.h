#pragma once

#include "platform/core/Component.h"
#include "platform/core/Hooks.h"
#include "platform/core/Math.h"
#include "platform/core/Ref.h"
#include "platform/core/SceneObject.h"
#include "platform/core/WiredEvent.h"
#include "platform/data/ContentError.h"
#include "platform/data/DataAsset.h"
#include "platform/data/EnumEntries.h"

#include <nlohmann/json.hpp>

#include <functional>
#include <map>
#include <memory>
#include <optional>
#include <string>
#include <string_view>
#include <tuple>
#include <type_traits>
#include <typeindex>
#include <vector>

namespace rk {

using Json = nlohmann::ordered_json;

class ContentLibrary;
class ObjectTemplate;
class TypeRegistry;
struct TypeInfo;

/// The place a value is read from, for error messages, and the deferred resolution of
/// references (objects and components are looked up once every object of the file exists).
class ReadContext {
public:
    ReadContext(ContentLibrary& library, std::string file) : library_(library), file_(std::move(file)) {}

    ContentLibrary& Library() const { return library_; }
    const TypeRegistry& Types() const;

    /// "file: /Object/Path Component.field" — the prefix of every message.
    std::string Where() const;
    /// Refuses the file: "<where>: expected <expected>, got <json of got>".
    [[noreturn]] void Fail(std::string_view expected, const Json& got) const;
    /// Refuses the file with "<where>: <message>".
    [[noreturn]] void FailWith(std::string_view message) const;

    const std::string& File() const { return file_; }
    void SetObjectPath(std::string path) { objectPath_ = std::move(path); }
    void SetComponent(std::string component) { component_ = std::move(component); }
    void SetField(std::string field) { field_ = std::move(field); }
    const std::string& ObjectPath() const { return objectPath_; }
    /// The object that "./Child" paths start from (a template's root); nullptr in scenes.
    void SetRelativeRoot(SceneObject* root) { relativeRoot_ = root; }

    /// Queues `resolve` to run once all objects exist, with this context's place restored.
    void Defer(std::function<void(ReadContext&)> resolve);
    /// Runs the queued resolutions (the loader calls it once).
    void RunDeferred(const std::function<SceneObject*(std::string_view)>& findObject);

    /// During deferred resolution: the object at an authored path, or a refusal naming it.
    SceneObject& ResolveObject(std::string_view path);
    /// During deferred resolution: "/A/B" (object) or "/A/B:Type" (its first component of
    /// that registered type); the component is nullptr for an object reference.
    std::pair<SceneObject*, Component*> ResolveReference(std::string_view reference);

private:
    struct Deferred {
        std::string objectPath, component, field;
        SceneObject* relativeRoot;
        std::function<void(ReadContext&)> resolve;
    };
    ContentLibrary& library_;
    std::string file_;
    std::string objectPath_;
    std::string component_;
    std::string field_;
    SceneObject* relativeRoot_ = nullptr;
    std::vector<Deferred> deferred_;
    const std::function<SceneObject*(std::string_view)>* findObject_ = nullptr;
};

/// Reads one authored value of type V. Specialise it for a new kind of field:
///     template <> struct FieldCodec<LayerMask> { static void Read(const Json&, LayerMask&, ReadContext&); };
template <class V, class Enable = void>
struct FieldCodec;

/// An authored field of a class: its name and how to read it into an instance.
struct FieldInfo {
    std::string name;
    std::function<void(void* instance, const Json& value, ReadContext& context)> read;
};

/// A method that scene data may bind to a wired event: no argument, one, or two. A method of
/// two arguments binds only to an event passing those two types, and takes no fixed "arg".
struct MethodInfo {
    std::string name;
    std::optional<std::type_index> parameter; ///< decayed type of its (first) argument
    std::string parameterName;                ///< for messages
    std::function<void(Object& target, const void* argument)> call;
    /// Reads a fixed "arg" for the parameter; boxed.
    std::function<std::shared_ptr<void>(const Json&, ReadContext&)> readArgument;
    std::optional<std::type_index> secondParameter; ///< decayed type of the second argument, if it takes two
    std::string secondParameterName;                ///< for messages
    /// Calls a method of two arguments (set exactly when secondParameter is).
    std::function<void(Object& target, const void* first, const void* second)> callTwo;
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
};

namespace detail {
template <class T>
std::string PrettyTypeName();
template <class P>
std::string ParameterName();
} // namespace detail

/// Declares the authored fields and bindable methods of T, in T's static Describe:
///     static void Describe(TypeBuilder<Coin>& t) { t.Field("parrent", &Coin::parrent).Method("OnPlayerEnter", &Coin::OnPlayerEnter); }
template <class T>
class TypeBuilder {
public:
    explicit TypeBuilder(TypeInfo& info) : info_(info) {}

    /// An authored field named `name` stored in `member`; the member's initialiser is its default.
    template <class M, class C>
    TypeBuilder& Field(std::string name, M C::*member) {
        static_assert(std::is_base_of_v<C, T>, "field of another class");
        info_.fields.push_back({std::move(name), [member](void* instance, const Json& value, ReadContext& context) {
                                    FieldCodec<M>::Read(value, static_cast<T*>(instance)->*member, context);
                                }});
        return *this;
    }

    /// A method without argument that scene data may bind to any wired event.
    template <class C>
    TypeBuilder& Method(std::string name, void (C::*method)()) {
        info_.methods.push_back({std::move(name), std::nullopt, "", [method](Object& target, const void*) {
                                     (dynamic_cast<T&>(target).*method)();
                                 }, nullptr});
        return *this;
    }

    /// A method with one argument: bound to an event carrying that type, or given a fixed "arg".
    template <class C, class P>
    TypeBuilder& Method(std::string name, void (C::*method)(P)) {
        using Value = std::remove_cvref_t<P>;
        MethodInfo m{std::move(name), std::type_index(typeid(Value)), detail::ParameterName<Value>(),
                     [method](Object& target, const void* argument) {
                         (dynamic_cast<T&>(target).*method)(*const_cast<Value*>(static_cast<const Value*>(argument)));
                     },
                     nullptr};
        if constexpr (std::is_copy_constructible_v<Value> && std::is_default_constructible_v<Value> && requires { FieldCodec<Value>::Read; }) {
            m.readArgument = [](const Json& value, ReadContext& context) -> std::shared_ptr<void> {
                auto boxed = std::make_shared<Value>();
                FieldCodec<Value>::Read(value, *boxed, context);
                return boxed;
            };
        }
        info_.methods.push_back(std::move(m));
        return *this;
    }

    /// A method with two arguments: bound to an event carrying those two types, in that order.
    template <class C, class P1, class P2>
    TypeBuilder& Method(std::string name, void (C::*method)(P1, P2)) {
        using First = std::remove_cvref_t<P1>;
        using Second = std::remove_cvref_t<P2>;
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

    /// Includes the fields and methods of a described base class.
    template <class B>
    TypeBuilder& Base();

private:
    TypeInfo& info_;
};

/// The field table of T, built once from T::Describe.
template <class T>
const TypeInfo& DescribedType();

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

#include "platform/data/FieldCodecs.h"

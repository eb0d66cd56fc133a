#include "platform/data/TypeRegistry.h"

#include "platform/data/FieldCodecs.h"

#include "platform/data/ContentLibrary.h"

#include <algorithm>

namespace rk {

const TypeRegistry& ReadContext::Types() const { return library_.Types(); }

std::string ReadContext::Where() const {
    std::string where = library_.DisplayPath(file_) + ":";
    if (!objectPath_.empty()) where += " " + objectPath_;
    if (!component_.empty()) where += " " + component_ + (field_.empty() ? "" : "." + field_);
    else if (!field_.empty()) where += " " + field_;
    return where;
}

void ReadContext::Fail(std::string_view expected, const Json& got) const {
    std::string shown = got.dump();
    if (shown.size() > 80) shown = shown.substr(0, 77) + "...";
    throw ContentError(Where() + ": expected " + std::string(expected) + ", got " + shown);
}

void ReadContext::FailWith(std::string_view message) const { throw ContentError(Where() + ": " + std::string(message)); }

void ReadContext::Defer(std::function<void(ReadContext&)> resolve) {
    deferred_.push_back({objectPath_, component_, field_, relativeRoot_, std::move(resolve)});
}

void ReadContext::RunDeferred(const std::function<SceneObject*(std::string_view)>& findObject) {
    findObject_ = &findObject;
    // Index loop: a resolution may queue more (a fixed argument holding a reference).
    for (size_t i = 0; i < deferred_.size(); ++i) {
        Deferred d = std::move(deferred_[i]);
        objectPath_ = d.objectPath;
        component_ = d.component;
        field_ = d.field;
        relativeRoot_ = d.relativeRoot;
        d.resolve(*this);
    }
    deferred_.clear();
    findObject_ = nullptr;
}

SceneObject& ReadContext::ResolveObject(std::string_view path) {
    SceneObject* found = nullptr;
    if (path == "." || path.starts_with("./")) {
        if (!relativeRoot_) FailWith("\"" + std::string(path) + "\": paths starting with \"./\" are only meaningful inside a template");
        found = path == "." ? relativeRoot_ : relativeRoot_->FindChild(path.substr(2));
    } else if (path.starts_with("/")) {
        if (findObject_) found = (*findObject_)(path);
    } else {
        FailWith("\"" + std::string(path) + "\" is not an object path: start it with \"/\" (from the scene root) or \"./\" (inside a template)");
    }
    if (!found) FailWith("no object \"" + std::string(path) + "\"");
    return *found;
}

std::pair<SceneObject*, Component*> ReadContext::ResolveReference(std::string_view reference) {
    const auto [path, typeName] = detail::SplitReference(reference);
    SceneObject& object = ResolveObject(path);
    if (typeName.empty()) return {&object, nullptr};
    const TypeInfo* type = Types().Find(typeName);
    if (!type || type->kind != TypeInfo::Kind::Component) FailWith("unknown component type \"" + std::string(typeName) + "\" in \"" + std::string(reference) + "\"");
    for (size_t i = 0; i < object.ComponentCount(); ++i) {
        Component& c = object.ComponentAt(i);
        if (type->isInstance(c)) return {&object, &c};
    }
    FailWith("no component " + std::string(typeName) + " on \"" + std::string(path) + "\"");
}

const FieldInfo* TypeInfo::FindField(std::string_view field) const {
    for (const auto& f : fields)
        if (f.name == field) return &f;
    return nullptr;
}

const MethodInfo* TypeInfo::FindMethod(std::string_view method) const {
    for (const auto& m : methods)
        if (m.name == method) return &m;
    return nullptr;
}

namespace {
// Methods of the scene object itself that content may bind to events.
struct ObjectMethods {
    static TypeInfo Make() {
        TypeInfo info;
        info.name = "SceneObject";
        info.kind = TypeInfo::Kind::Object;
        info.type = std::type_index(typeid(SceneObject));
        bool flag = false;
        (void)flag;
        info.methods.push_back({"SetActive", std::type_index(typeid(bool)), "a bool",
                                [](Object& target, const void* argument) {
                                    dynamic_cast<SceneObject&>(target).SetActive(*static_cast<const bool*>(argument));
                                },
                                [](const Json& value, ReadContext& context) -> std::shared_ptr<void> {
                                    auto boxed = std::make_shared<bool>();
                                    FieldCodec<bool>::Read(value, *boxed, context);
                                    return boxed;
                                }});
        return info;
    }
};
} // namespace

TypeRegistry::TypeRegistry() {
    static const TypeInfo objectType = ObjectMethods::Make();
    objectType_ = &objectType;
}

void TypeRegistry::Add(const TypeInfo* info, std::string contentName) {
    if (!contentName.empty() && contentName != info->name) {
        renamed_.push_back(std::make_unique<TypeInfo>(*info));
        renamed_.back()->name = std::move(contentName);
        info = renamed_.back().get();
    }
    byName_[info->name] = info;
    byType_[info->type] = info;
}

const TypeInfo* TypeRegistry::Find(std::string_view name) const {
    auto it = byName_.find(name);
    return it == byName_.end() ? nullptr : it->second;
}

const TypeInfo* TypeRegistry::Find(std::type_index type) const {
    auto it = byType_.find(type);
    return it == byType_.end() ? nullptr : it->second;
}

std::vector<std::string> TypeRegistry::Names() const {
    std::vector<std::string> names;
    for (const auto& [name, info] : byName_) names.push_back(name);
    return names;
}

namespace detail {

std::pair<std::string_view, std::string_view> SplitReference(std::string_view reference) {
    const size_t colon = reference.rfind(':');
    if (colon == std::string_view::npos) return {reference, {}};
    return {reference.substr(0, colon), reference.substr(colon + 1)};
}

void CheckListenerKeys(const Json& listener, ReadContext& c) {
    constexpr const char* kShape = "a listener such as {\"target\": \"/Object:Type\", \"call\": \"Method\"}";
    if (!listener.is_object() || !listener.contains("target") || !listener.contains("call") || !listener["target"].is_string() || !listener["call"].is_string())
        c.Fail(kShape, listener);
    for (const auto& [key, value] : listener.items())
        if (key != "target" && key != "call" && key != "arg") c.FailWith("unknown key \"" + key + "\" in a listener (use target, call and arg)");
}

const TypeInfo& TypeOfTarget(ReadContext& c, SceneObject& object, Component* component) {
    if (!component) return c.Types().ObjectType();
    const TypeInfo* type = c.Types().Find(component->Type().type);
    if (!type) c.FailWith("the class of the listener's target on " + object.Path() + " is not registered");
    return *type;
}

const MethodInfo& FindBindableMethod(ReadContext& c, const TypeInfo& type, const std::string& call) {
    if (const MethodInfo* m = type.FindMethod(call)) return *m;
    std::string known;
    for (const auto& m : type.methods) known += (known.empty() ? "" : ", ") + m.name;
    c.FailWith("unknown method \"" + call + "\" of " + type.name + (known.empty() ? " (it has no bindable methods)" : " (bindable: " + known + ")"));
}

void ReadFields(const TypeInfo& type, void* instance, const Json& value, ReadContext& c, std::initializer_list<std::string_view> skip) {
    for (const auto& [key, fieldValue] : value.items()) {
        if (std::find(skip.begin(), skip.end(), key) != skip.end()) continue;
        const FieldInfo* field = type.FindField(key);
        c.SetField(key);
        if (!field) c.FailWith("unknown field \"" + key + "\" of " + type.name);
        field->read(instance, fieldValue, c);
    }
    c.SetField("");
}

} // namespace detail

const ObjectTemplate* ResolveTemplate(ReadContext& context, std::string_view name) {
    try {
        return &context.Library().Template(name);
    } catch (const MissingContentError& e) {
        context.FailWith(e.what());
    }
}

DataAsset* ResolveAsset(ReadContext& context, std::string_view name) {
    try {
        return &context.Library().Asset(name);
    } catch (const MissingContentError& e) {
        context.FailWith(e.what());
    }
}

std::string ResolveSetting(ReadContext& context, std::string_view key) {
    if (auto value = context.Library().Setting(key)) return *value;
    context.FailWith("no deployment setting \"" + std::string(key) + "\" (add it to settings.json or set " + ContentLibrary::SettingVariable(key) + ")");
}

int ResolveLayer(ReadContext& context, const Json& value) {
    if (!value.is_string()) context.Fail("a layer name", value);
    const int index = context.Library().Layers().IndexOf(value.get<std::string>());
    if (index < 0) {
        std::string names;
        for (const auto& n : context.Library().Layers().names) names += (names.empty() ? "" : ", ") + n;
        context.Fail("one of the layers " + names, value);
    }
    return index;
}

} // namespace rk

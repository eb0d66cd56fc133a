/*
 * Keeps track of where in a content file reading stands, and turns names and paths from that file
 * into objects, components, templates, assets, settings and layers. Readers move the place along
 * as they go and queue object references with Defer. RunDeferred later restores each saved place
 * and runs the lookup, which goes through ResolveReference or ResolveObject. A name that cannot be
 * resolved ends in Fail or FailWith, which throw a ContentError starting with the place.
 */
#include "platform/data/ReadContext.h"

#include "platform/core/SceneObject.h"
#include "platform/data/ContentLibrary.h"
#include "platform/data/FieldCodecs.h"
#include "platform/data/JsonText.h"

namespace rk {

const TypeRegistry& ReadContext::Types() const { return library_.Types(); }

// Path "/Course/Coin", component "Body" and field "mass" give " /Course/Coin Body.mass" after the
// file; without a component the field stands alone. Empty parts are left out, so readers clear
// what no longer applies.
std::string ReadContext::Where() const {
    std::string where = library_.DisplayPath(file_) + ":";
    if (!objectPath_.empty()) where += " " + objectPath_;
    if (!component_.empty()) where += " " + component_ + (field_.empty() ? "" : "." + field_);
    else if (!field_.empty()) where += " " + field_;
    return where;
}

void ReadContext::Fail(std::string_view expected, const Json& got) const {
    throw ContentError(Where() + ": expected " + std::string(expected) + ", got " + ShortJson(got));
}

void ReadContext::FailWith(std::string_view message) const { throw ContentError(Where() + ": " + std::string(message)); }

void ReadContext::Defer(std::function<void(ReadContext&)> resolve) {
    // The place is copied, since the context will have moved on by the time `resolve` runs.
    deferred_.push_back({objectPath_, component_, field_, relativeRoot_, std::move(resolve)});
}

void ReadContext::RunDeferred(const std::function<SceneObject*(std::string_view)>& findObject) {
    // Points at the caller's function, which is valid only during this call, hence the reset at
    // the end.
    findObject_ = &findObject;
    // Index loop: a resolution may queue more (a fixed argument holding a reference).
    for (size_t i = 0; i < deferred_.size(); ++i) {
        // Moved out first: a resolution that queues more may reallocate the vector, which would
        // destroy the function while it runs.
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
        // Without a lookup, or when it returns null as it does for templates, the path ends in the
        // refusal below.
        if (findObject_) found = (*findObject_)(path);
    } else {
        FailWith("\"" + std::string(path) +
                 "\" is not an object path: start it with \"/\" (from the scene root) or \"./\" (inside a template)");
    }
    if (!found) FailWith("no object \"" + std::string(path) + "\"");
    return *found;
}

// The type may be a base class; the first component that is an instance of it, in the object's
// order, is returned.
std::pair<SceneObject*, Component*> ReadContext::ResolveReference(std::string_view reference) {
    const auto [path, typeName] = detail::SplitReference(reference);
    SceneObject& object = ResolveObject(path);
    if (typeName.empty()) return {&object, nullptr};
    const TypeInfo* type = Types().Find(typeName);
    if (!type || type->kind != TypeInfo::Kind::Component)
        FailWith("unknown component type \"" + std::string(typeName) + "\" in \"" + std::string(reference) + "\"");
    for (size_t i = 0; i < object.ComponentCount(); ++i) {
        Component& c = object.ComponentAt(i);
        if (type->isInstance(c)) return {&object, &c};
    }
    FailWith("no component " + std::string(typeName) + " on \"" + std::string(path) + "\"");
}

namespace detail {

// Splits at the last colon, so an object name may hold one: "/Gate:2:Body" gives "/Gate:2" and
// "Body". Both views point into `reference`, whose text must outlive them.
std::pair<std::string_view, std::string_view> SplitReference(std::string_view reference) {
    const size_t colon = reference.rfind(':');
    if (colon == std::string_view::npos) return {reference, {}};
    return {reference.substr(0, colon), reference.substr(colon + 1)};
}

} // namespace detail

// The pointer refers to the library's own template, not to a copy. FailWith does not return, so
// the catch needs no value.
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
    context.FailWith("no deployment setting \"" + std::string(key) + "\" (add it to settings.json or set " +
                     ContentLibrary::SettingVariable(key) + ")");
}

// The caller sets the field beforehand, as ReadObjectAt does with "layer", so that the refusal
// names it.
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

#pragma once

#include "platform/data/FieldCodecFwd.h"

#include <functional>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

namespace rk {

class Component;
class ContentLibrary;
class SceneObject;
class TypeRegistry;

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

} // namespace rk

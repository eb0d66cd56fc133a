// Reading authored objects (a scene's or a template's) and the fields of their components.
#include "platform/data/ContentLibrary.h"
#include "platform/data/FieldCodecs.h"

#include <algorithm>
#include <set>

namespace rk {

namespace detail {

// Keys in `skip` belong to the caller; any other key must be in the type's field table. A field
// missing from `value` keeps what the instance already holds: its default in a new component, the
// template's value under an override.
void ReadFields(const TypeInfo& type, void* instance, const Json& value, ReadContext& c, std::initializer_list<std::string_view> skip) {
    for (const auto& [key, fieldValue] : value.items()) {
        if (std::find(skip.begin(), skip.end(), key) != skip.end()) continue;
        const FieldInfo* field = type.FindField(key);
        // Set before the lookup result is tested, so a refusal of an unknown key already names it
        // as the place.
        c.SetField(key);
        if (!field) {
            const std::string known = type.FieldNames();
            c.FailWith("unknown field \"" + key + "\" of " + type.name +
                       (known.empty() ? " (it has no authored fields)" : " (its fields: " + known + ")"));
        }
        field->read(instance, fieldValue, c);
    }
    // Otherwise a later message about the component or object would still name the last field
    // read.
    c.SetField("");
}

} // namespace detail

namespace {

constexpr std::string_view kPlainObjectKeys[] = {"name",  "tag",    "layer",      "position", "rotation",
                                                 "scale", "active", "components", "children"};
constexpr std::string_view kInstanceKeys[] = {"template", "name", "position", "rotation", "scale", "active", "overrides"};

template <size_t N>
bool Allowed(const std::string& key, const std::string_view (&keys)[N]) {
    for (auto k : keys)
        if (k == key) return true;
    return false;
}

template <size_t N>
std::string KeyList(const std::string_view (&keys)[N]) {
    std::string list;
    for (auto k : keys) list += (list.empty() ? "" : ", ") + std::string(k);
    return list;
}

/// Reads `key` of `value`, when present, as a V and hands it to `apply`.
template <class V, class F>
void ReadOptional(const Json& value, const char* key, ReadContext& context, F&& apply) {
    // An absent key leaves the object untouched, so a template instance keeps the value copied
    // from the prototype.
    if (!value.contains(key)) return;
    context.SetField(key);
    V read{};
    FieldCodec<V>::Read(value[key], read, context);
    apply(read);
}

void ReadPose(const Json& value, SceneObject& object, ReadContext& context) {
    ReadOptional<Vec3>(value, "position", context, [&](Vec3 p) { object.SetLocalPosition(p); });
    ReadOptional<Quat>(value, "rotation", context, [&](Quat r) { object.SetLocalRotation(r); });
    // Fail throws, so a refused scale is never set. {1, 0, 2} is refused because y > 0 is false,
    // and the negated form would refuse a NaN as well.
    ReadOptional<Vec3>(value, "scale", context, [&](Vec3 scale) {
        // A zero scale collapses the object (and its colliders' shapes); a negative one turns it inside out.
        if (!(scale.x > 0 && scale.y > 0 && scale.z > 0)) context.Fail("3 numbers, each above 0", value["scale"]);
        object.SetLocalScale(scale);
    });
    ReadOptional<bool>(value, "active", context, [&](bool active) { object.SetActiveSelfUnattached(active); });
    context.SetField("");
}

// Makes one component from its registered class, fills it, then attaches it. The place starts
// without a component name, so a malformed entry is not blamed on the component before it.
void ReadComponent(const Json& value, SceneObject& object, ReadContext& context) {
    context.SetComponent("");
    if (!value.is_object() || !value.contains("type") || !value["type"].is_string())
        context.Fail("a component such as {\"type\": \"Body\", ...}", value);
    const std::string typeName = value["type"].get<std::string>();
    const TypeInfo* type = context.Types().Find(typeName);
    if (!type || type->kind != TypeInfo::Kind::Component) context.FailWith("unknown component type \"" + typeName + "\"");
    // The factory is empty for an abstract class, and also for one without a default constructor
    // (see DescribedType).
    if (!type->makeComponent) context.FailWith(typeName + " is abstract and cannot be placed");
    context.SetComponent(typeName);
    std::unique_ptr<Component> component = type->makeComponent();
    ReadOptional<bool>(value, "enabled", context, [&](bool enabled) { component->SetEnabled(enabled); });
    // "type" and "enabled" are handled above and are not in the field table, so they must be
    // skipped or they would be refused as unknown fields.
    detail::ReadFields(*type, component.get(), value, context, {"type", "enabled"});
    // Ownership passes to the object only once the fields are read; until then a throwing reader
    // frees the component through `component`.
    object.AddComponent(std::move(component), *type->componentType);
    context.SetComponent("");
}

// Changes fields of components that Build has already copied, so whatever an override leaves out
// keeps the template's value. "./Door:Body" splits into "./Door" and "Body", and "Door" is looked
// up below the instance; ".:Body" means the instance's root.
void ApplyOverrides(const Json& overrides, SceneObject& instance, ReadContext& context) {
    context.SetField("overrides");
    if (!overrides.is_object()) context.Fail("an object of {\"./Child:Type\": {fields}}", overrides);
    context.SetField("");
    for (const auto& [reference, fields] : overrides.items()) {
        const auto [path, typeName] = detail::SplitReference(reference);
        SceneObject* target = path == "." ? &instance : (path.starts_with("./") ? instance.FindChild(path.substr(2)) : nullptr);
        if (!target) context.FailWith("override of \"" + reference + "\": no such object in the template (use \"./Child:Type\")");
        const TypeInfo* type = context.Types().Find(typeName);
        Component* component = nullptr;
        // The first match wins, and a base class name matches a derived component. The kind is
        // tested before isInstance because DescribedType sets isInstance for components alone, and
        // calling an empty std::function throws.
        if (type)
            for (size_t i = 0; i < target->ComponentCount() && !component; ++i)
                if (type->kind == TypeInfo::Kind::Component && type->isInstance(target->ComponentAt(i)))
                    component = &target->ComponentAt(i);
        if (!component) context.FailWith("override of \"" + reference + "\": no component " + std::string(typeName) + " there");
        if (!fields.is_object()) context.Fail("an object of fields", fields);
        context.SetComponent(std::string(typeName));
        // The field table is that of the type named in the key, even when the component found is
        // of a derived class. Nothing is skipped, so "enabled" is refused here unless the type
        // describes a field of that name.
        detail::ReadFields(*type, component, fields, context, {});
        context.SetComponent("");
    }
}

/// How deep "children" may nest in one file: deeper than any course is built, and a bound on
/// the reader's recursion whatever the file holds.
constexpr int kMaxObjectDepth = 48;

// Declared ahead because ReadChildren and ReadObjectAt call each other.
std::unique_ptr<SceneObject> ReadObjectAt(const Json& value, ReadContext& context, const std::string& parentPath, bool templateRoot,
                                          int depth);

/// Reads the "children" of the object at `path`, refusing two children of one name: a path
/// must lead to one object.
void ReadChildren(const Json& children, SceneObject& object, ReadContext& context, const std::string& path, int depth) {
    if (!children.is_array()) {
        context.SetObjectPath(path);
        context.SetField("children");
        context.Fail("a list of objects", children);
    }
    // The root is depth 0, so the deepest object allowed is at depth 47, where 47 + 1 reaches the
    // limit and even an empty "children" list is refused. A nested template counts from 0 in its
    // own file and adds nothing here.
    if (depth + 1 >= kMaxObjectDepth) {
        context.SetObjectPath(path);
        context.SetField("children");
        context.FailWith("objects nested deeper than " + std::to_string(kMaxObjectDepth) + " levels");
    }
    std::set<std::string, std::less<>> names;
    for (const Json& child : children) {
        std::unique_ptr<SceneObject> read = ReadObjectAt(child, context, path, false, depth + 1);
        // Compares the final name, not the authored key, because a name may be a default: two
        // plain children without a "name" are both "Object" and clash.
        if (!names.insert(read->Name()).second) {
            // Reading the child left the context at whatever was read last inside it, so the full
            // place is set again.
            context.SetObjectPath(path + "/" + read->Name());
            context.SetComponent("");
            context.SetField("name");
            context.FailWith("another child of " + (path.empty() ? std::string("/") : path) + " is already named \"" + read->Name() +
                             "\" (a path must lead to one object)");
        }
        object.AdoptChild(std::move(read));
    }
}

/// Refuses a name that no path could reach: empty, or holding the path separator "/".
void CheckObjectName(const std::string& name, const std::string& parentPath, ReadContext& context) {
    // Also applied to a template name used as an object name.
    if (!name.empty() && name.find('/') == std::string::npos) return;
    // The object has no usable path of its own yet, so the message points at its parent.
    context.SetObjectPath(parentPath.empty() ? "/" : parentPath);
    context.SetField("name");
    context.Fail("an object name, not empty and without \"/\"", Json(name));
}

// Settles the name first, since every later message and the children's paths are built on it, then
// takes one of two ways: "template" copies a loaded template and adjusts the copy, anything else
// builds the object from its own keys.
std::unique_ptr<SceneObject> ReadObjectAt(const Json& value, ReadContext& context, const std::string& parentPath, bool templateRoot,
                                          int depth) {
    // Clears what the previous sibling or its descendants left in the context.
    context.SetComponent("");
    context.SetField("");
    if (!value.is_object()) {
        context.SetObjectPath(parentPath.empty() ? "/" : parentPath);
        context.Fail("an object", value);
    }
    std::string name = "Object";
    if (value.contains("name")) {
        if (!value["name"].is_string()) {
            context.SetObjectPath(parentPath + "/?");
            context.SetField("name");
            context.Fail("a text", value["name"]);
        }
        name = value["name"].get<std::string>();
        CheckObjectName(name, parentPath, context);
    }

    if (value.contains("template")) {
        if (!value["template"].is_string()) {
            context.SetObjectPath(parentPath + "/" + name);
            context.SetField("template");
            context.Fail("a template name", value["template"]);
        }
        const std::string templateName = value["template"].get<std::string>();
        // The template name has not been checked as an object name: "Props/Lamp" is refused here,
        // but is accepted when the instance has its own "name".
        if (!value.contains("name")) {
            name = templateName;
            CheckObjectName(name, parentPath, context);
        }
        const std::string path = parentPath + "/" + name;
        context.SetObjectPath(path);
        // Tag, layer, components and children come from the template, so those keys are refused on
        // an instance.
        for (const auto& [key, v] : value.items())
            if (!Allowed(key, kInstanceKeys))
                context.FailWith("unknown key \"" + key + "\" of a template instance (use " + KeyList(kInstanceKeys) + ")");
        const TemplateAsset* source = nullptr;
        // Turns a missing template into a refusal that names this object; other errors raised
        // while loading it pass through unchanged.
        try {
            source = &context.Library().Template(templateName);
        } catch (const MissingContentError& e) {
            context.FailWith(e.what());
        }
        // Build returns a separate copy, so the name, pose and overrides set below do not reach
        // the prototype or other instances.
        std::unique_ptr<SceneObject> instance = source->Build();
        context.SetObjectPath(path);
        instance->SetName(name);
        // Authored values replace those of the template's root rather than combine with them.
        ReadPose(value, *instance, context);
        if (value.contains("overrides")) ApplyOverrides(value["overrides"], *instance, context);
        return instance;
    }

    const std::string path = parentPath + "/" + name;
    context.SetObjectPath(path);
    for (const auto& [key, v] : value.items())
        if (!Allowed(key, kPlainObjectKeys))
            context.FailWith("unknown key \"" + key + "\" of an object (use " + KeyList(kPlainObjectKeys) + ", or template)");
    auto object = std::make_unique<SceneObject>(name);
    // Must come before the components are read: Defer stores the relative root at the moment a
    // reference is queued, and without it "./" paths would be refused later.
    if (templateRoot) context.SetRelativeRoot(object.get());
    ReadOptional<std::string>(value, "tag", context, [&](std::string tag) { object->SetTag(std::move(tag)); });
    if (value.contains("layer")) {
        context.SetField("layer");
        object->SetLayer(ResolveLayer(context, value["layer"]));
    }
    ReadPose(value, *object, context);
    if (value.contains("components")) {
        if (!value["components"].is_array()) {
            context.SetField("components");
            context.Fail("a list of components", value["components"]);
        }
        for (const Json& c : value["components"]) {
            context.SetObjectPath(path);
            ReadComponent(c, *object, context);
        }
    }
    // Children come last because reading them moves the context's place away from this object.
    if (value.contains("children")) ReadChildren(value["children"], *object, context, path, depth);
    return object;
}

} // namespace

// Starts the depth count at 0. With an empty `parentPath` the object's path is "/" and its name.
std::unique_ptr<SceneObject> ReadObject(const Json& value, ReadContext& context, const std::string& parentPath, bool templateRoot) {
    return ReadObjectAt(value, context, parentPath, templateRoot, 0);
}

} // namespace rk

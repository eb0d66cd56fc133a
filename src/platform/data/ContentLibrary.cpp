#include "platform/data/ContentLibrary.h"

#include "platform/core/Log.h"
#include "platform/data/FieldCodecs.h"

#include <cctype>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <sstream>

namespace rk {

namespace fs = std::filesystem;

ContentLibrary::ContentLibrary(std::string assetsDir, const TypeRegistry& types) : assetsDir_(std::move(assetsDir)), types_(types) {
    LoadSettings();
    LoadLayers();
}

ContentLibrary::~ContentLibrary() = default;

std::string ContentLibrary::DisplayPath(const std::string& relativePath) const {
    if (relativePath.empty()) return assetsDir_;
    return (fs::path(assetsDir_) / relativePath).generic_string();
}

bool ContentLibrary::IsPlainName(std::string_view name) {
    if (name.empty() || name == "." || name == "..") return false;
    for (char ch : name)
        if (ch == '/' || ch == '\\' || ch == '\0') return false;
    return true;
}

namespace {
std::pair<int, int> LineAndColumn(const std::string& text, size_t byte) {
    int line = 1, column = 1;
    for (size_t i = 0; i < byte && i < text.size(); ++i) {
        if (text[i] == '\n') {
            ++line;
            column = 1;
        } else {
            ++column;
        }
    }
    return {line, column};
}
} // namespace

Json ContentLibrary::ReadJson(const std::string& relativePath) const {
    const std::string shown = DisplayPath(relativePath);
    std::ifstream in(fs::path(assetsDir_) / relativePath, std::ios::binary);
    if (!in) throw MissingContentError(shown + " does not exist");
    std::stringstream buffer;
    buffer << in.rdbuf();
    const std::string text = buffer.str();
    try {
        return Json::parse(text);
    } catch (const Json::parse_error& e) {
        // The byte position points just past the offending character.
        const auto [line, column] = LineAndColumn(text, e.byte > 0 ? e.byte - 1 : 0);
        std::string what = e.what();
        if (const size_t colon = what.find("syntax error"); colon != std::string::npos) what = what.substr(colon);
        throw ContentError(shown + ": line " + std::to_string(line) + ", column " + std::to_string(column) + ": bad JSON: " + what);
    }
}

DataAsset& ContentLibrary::Asset(std::string_view name) {
    if (auto it = assets_.find(name); it != assets_.end()) return *it->second;
    if (!IsPlainName(name)) throw MissingContentError("\"" + std::string(name) + "\" is not an asset name (no folders, no \"..\")");
    const std::string file = "data/" + std::string(name) + ".json";
    if (!fs::exists(fs::path(assetsDir_) / file)) throw MissingContentError("no asset \"" + std::string(name) + "\" (" + DisplayPath(file) + " does not exist)");
    const Json doc = ReadJson(file);
    ReadContext context(*this, file);
    if (!doc.is_object() || !doc.contains("type") || !doc["type"].is_string())
        context.Fail("an object with a \"type\" naming the asset's class", doc.is_object() ? Json(doc.value("type", Json())) : doc);
    const std::string typeName = doc["type"].get<std::string>();
    const TypeInfo* type = types_.Find(typeName);
    if (!type || type->kind != TypeInfo::Kind::Asset || !type->makeAsset) context.FailWith("unknown asset type \"" + typeName + "\"");
    // Registered before its fields are read, so assets may refer to each other in a cycle;
    // removed again when the file does not fit, so a failed file leaves nothing behind.
    auto [it, inserted] = assets_.emplace(std::string(name), type->makeAsset());
    DataAsset& asset = *it->second;
    asset.SetName(std::string(name));
    try {
        context.SetComponent(typeName);
        detail::ReadFields(*type, &asset, doc, context, {"type"});
        context.RunDeferred([](std::string_view) { return nullptr; });
        asset.OnLoaded();
    } catch (...) {
        assets_.erase(it);
        throw;
    }
    return asset;
}

std::optional<std::string> ContentLibrary::TryLoadAsset(std::string_view name, DataAsset** out) {
    try {
        *out = &Asset(name);
        return std::nullopt;
    } catch (const ContentError& e) {
        *out = nullptr;
        return std::string(e.what());
    }
}

const TemplateAsset& ContentLibrary::Template(std::string_view name) {
    if (auto it = templates_.find(name); it != templates_.end()) return *it->second;
    if (!IsPlainName(name)) throw MissingContentError("\"" + std::string(name) + "\" is not a template name (no folders, no \"..\")");
    const std::string file = "templates/" + std::string(name) + ".json";
    if (!fs::exists(fs::path(assetsDir_) / file)) throw MissingContentError("no template \"" + std::string(name) + "\" (" + DisplayPath(file) + " does not exist)");
    if (building_.count(name)) throw ContentError(DisplayPath(file) + ": the template contains itself");
    Json doc = ReadJson(file);
    auto candidate = std::make_unique<TemplateAsset>(*this, std::string(name), file, std::move(doc));
    // One trial copy finds every content error now, so later copies cannot fail.
    building_.insert(std::string(name));
    try {
        candidate->BuildOrThrow();
    } catch (...) {
        building_.erase(building_.find(name));
        throw;
    }
    building_.erase(building_.find(name));
    return *templates_.emplace(std::string(name), std::move(candidate)).first->second;
}

namespace {
void Flatten(const Json& value, const std::string& prefix, std::map<std::string, std::string, std::less<>>& out) {
    if (value.is_object()) {
        for (const auto& [key, child] : value.items()) Flatten(child, prefix.empty() ? key : prefix + "." + key, out);
    } else if (value.is_string()) {
        out[prefix] = value.get<std::string>();
    } else if (!value.is_null()) {
        out[prefix] = value.dump();
    }
}
} // namespace

std::string ContentLibrary::SettingVariable(std::string_view key) {
    std::string variable = "ROLLKEY_";
    char previous = '.';
    for (char ch : key) {
        if (ch == '.' || ch == '-') {
            variable += '_';
        } else {
            if (std::isupper(static_cast<unsigned char>(ch)) && std::islower(static_cast<unsigned char>(previous))) variable += '_';
            variable += static_cast<char>(std::toupper(static_cast<unsigned char>(ch)));
        }
        previous = ch;
    }
    return variable;
}

void ContentLibrary::LoadSettings() {
    if (fs::exists(fs::path(assetsDir_) / "settings.json")) {
        const Json doc = ReadJson("settings.json");
        if (!doc.is_object()) throw ContentError(DisplayPath("settings.json") + ": expected an object of settings");
        Flatten(doc, "", settings_);
    }
}

std::optional<std::string> ContentLibrary::Setting(std::string_view key) const {
    if (const char* value = std::getenv(SettingVariable(key).c_str())) return std::string(value);
    if (auto it = settings_.find(key); it != settings_.end()) return it->second;
    return std::nullopt;
}

void ContentLibrary::LoadLayers() {
    if (!fs::exists(fs::path(assetsDir_) / "layers.json")) return;
    const Json doc = ReadJson("layers.json");
    ReadContext context(*this, "layers.json");
    if (!doc.is_object()) context.Fail("an object with \"layers\" and \"ignore\"", doc);
    for (const auto& [key, value] : doc.items())
        if (key != "layers" && key != "ignore") context.FailWith("unknown key \"" + key + "\" (use layers and ignore)");
    context.SetField("layers");
    std::vector<std::string> names;
    FieldCodec<std::vector<std::string>>::Read(doc.value("layers", Json::array({"Default"})), names, context);
    if (names.empty() || names.size() > 32) context.FailWith("between 1 and 32 layers are needed");
    layers_.names = names;
    context.SetField("ignore");
    const Json ignore = doc.value("ignore", Json::array());
    if (!ignore.is_array()) context.Fail("a list of layer pairs", ignore);
    for (const Json& pair : ignore) {
        if (!pair.is_array() || pair.size() != 2) context.Fail("a pair of layer names", pair);
        layers_.ignoredPairs.emplace_back(ResolveLayer(context, pair[0]), ResolveLayer(context, pair[1]));
    }
}

TemplateAsset::TemplateAsset(ContentLibrary& library, std::string name, std::string file, Json document)
    : library_(library), name_(std::move(name)), file_(std::move(file)), document_(std::make_unique<const Json>(std::move(document))) {}

TemplateAsset::~TemplateAsset() = default;

std::unique_ptr<SceneObject> TemplateAsset::BuildOrThrow() const {
    ReadContext context(library_, file_);
    std::unique_ptr<SceneObject> root = ReadObject(*document_, context, "", true);
    context.RunDeferred([](std::string_view) { return nullptr; });
    return root;
}

std::unique_ptr<SceneObject> TemplateAsset::Build() const {
    try {
        return BuildOrThrow();
    } catch (const ContentError& e) {
        Log::Error(e.what());
        return std::make_unique<SceneObject>(name_);
    }
}

namespace {

constexpr std::string_view kPlainObjectKeys[] = {"name", "tag", "layer", "position", "rotation", "scale", "active", "components", "children"};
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
    if (!value.contains(key)) return;
    context.SetField(key);
    V read{};
    FieldCodec<V>::Read(value[key], read, context);
    apply(read);
}

void ReadPose(const Json& value, SceneObject& object, ReadContext& context) {
    ReadOptional<Vec3>(value, "position", context, [&](Vec3 p) { object.SetLocalPosition(p); });
    ReadOptional<Quat>(value, "rotation", context, [&](Quat r) { object.SetLocalRotation(r); });
    ReadOptional<Vec3>(value, "scale", context, [&](Vec3 scale) { object.SetLocalScale(scale); });
    ReadOptional<bool>(value, "active", context, [&](bool active) { object.SetActiveSelfUnattached(active); });
    context.SetField("");
}

void ReadComponent(const Json& value, SceneObject& object, ReadContext& context) {
    context.SetComponent("");
    if (!value.is_object() || !value.contains("type") || !value["type"].is_string())
        context.Fail("a component such as {\"type\": \"Body\", ...}", value);
    const std::string typeName = value["type"].get<std::string>();
    const TypeInfo* type = context.Types().Find(typeName);
    if (!type || type->kind != TypeInfo::Kind::Component) context.FailWith("unknown component type \"" + typeName + "\"");
    if (!type->makeComponent) context.FailWith(typeName + " is abstract and cannot be placed");
    context.SetComponent(typeName);
    std::unique_ptr<Component> component = type->makeComponent();
    ReadOptional<bool>(value, "enabled", context, [&](bool enabled) { component->SetEnabled(enabled); });
    detail::ReadFields(*type, component.get(), value, context, {"type", "enabled"});
    object.AddComponent(std::move(component), *type->componentType);
    context.SetComponent("");
}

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
        if (type)
            for (size_t i = 0; i < target->ComponentCount() && !component; ++i)
                if (type->kind == TypeInfo::Kind::Component && type->isInstance(target->ComponentAt(i))) component = &target->ComponentAt(i);
        if (!component) context.FailWith("override of \"" + reference + "\": no component " + std::string(typeName) + " there");
        if (!fields.is_object()) context.Fail("an object of fields", fields);
        context.SetComponent(std::string(typeName));
        detail::ReadFields(*type, component, fields, context, {});
        context.SetComponent("");
    }
}

} // namespace

std::unique_ptr<SceneObject> ReadObject(const Json& value, ReadContext& context, const std::string& parentPath, bool templateRoot) {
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
    }

    if (value.contains("template")) {
        if (!value["template"].is_string()) {
            context.SetObjectPath(parentPath + "/" + name);
            context.SetField("template");
            context.Fail("a template name", value["template"]);
        }
        const std::string templateName = value["template"].get<std::string>();
        if (!value.contains("name")) name = templateName;
        const std::string path = parentPath + "/" + name;
        context.SetObjectPath(path);
        for (const auto& [key, v] : value.items())
            if (!Allowed(key, kInstanceKeys)) context.FailWith("unknown key \"" + key + "\" of a template instance (use " + KeyList(kInstanceKeys) + ")");
        const TemplateAsset* source = nullptr;
        try {
            source = &context.Library().Template(templateName);
        } catch (const MissingContentError& e) {
            context.FailWith(e.what());
        }
        std::unique_ptr<SceneObject> instance = source->BuildOrThrow();
        context.SetObjectPath(path);
        instance->SetName(name);
        ReadPose(value, *instance, context);
        if (value.contains("overrides")) ApplyOverrides(value["overrides"], *instance, context);
        return instance;
    }

    const std::string path = parentPath + "/" + name;
    context.SetObjectPath(path);
    for (const auto& [key, v] : value.items())
        if (!Allowed(key, kPlainObjectKeys)) context.FailWith("unknown key \"" + key + "\" of an object (use " + KeyList(kPlainObjectKeys) + ", or template)");
    auto object = std::make_unique<SceneObject>(name);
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
    if (value.contains("children")) {
        if (!value["children"].is_array()) {
            context.SetObjectPath(path);
            context.SetField("children");
            context.Fail("a list of objects", value["children"]);
        }
        for (const Json& child : value["children"]) object->AdoptChild(ReadObject(child, context, path, false));
    }
    return object;
}

} // namespace rk

#pragma once

#include "platform/core/Scene.h"
#include "platform/data/DataAsset.h"
#include "platform/data/LayerList.h"
#include "platform/data/ReadContext.h"
#include "platform/data/TemplateAsset.h"
#include "platform/data/TypeRegistry.h"

#include <map>
#include <memory>
#include <optional>
#include <set>
#include <string>
#include <typeindex>
#include <utility>
#include <vector>

namespace rk {

/// The game's content: the folder it is read from, the data assets and templates (loaded on
/// first reference and kept for the program's run), the deployment settings and the layers.
/// Loading errors are ContentError messages of the form "file: /Object Component.field: ...".
class ContentLibrary {
public:
    ContentLibrary(std::string assetsDir, const TypeRegistry& types);
    ~ContentLibrary();

    const std::string& AssetsDir() const { return assetsDir_; }
    const TypeRegistry& Types() const { return types_; }

    /// The data asset `name` (assets/data/<name>.json); throws ContentError.
    DataAsset& Asset(std::string_view name);
    /// The template `name` (assets/templates/<name>.json); throws ContentError.
    const TemplateAsset& Template(std::string_view name);
    /// Same, as a result: the error message when the file does not fit.
    std::optional<std::string> TryLoadAsset(std::string_view name, DataAsset** out);

    /// Deployment settings (assets/settings.json, nested objects flattened with dots), each
    /// overridden by the environment variable ROLLKEY_<KEY> (dots and camel humps become
    /// underscores, upper case: leaderboard.publicKey -> ROLLKEY_LEADERBOARD_PUBLIC_KEY).
    std::optional<std::string> Setting(std::string_view key) const;
    /// The environment variable that overrides `key`.
    static std::string SettingVariable(std::string_view key);

    /// Layers of assets/layers.json (just "Default" when the file is absent).
    const LayerList& Layers() const { return layers_; }

    /// Reads and parses a JSON file under the content folder; throws ContentError naming the
    /// file and the line of a syntax error.
    Json ReadJson(const std::string& relativePath) const;
    /// Checks a name used to build a path (assets, templates, scenes, materials): not empty, no
    /// folders, no "..", at most kMaxNameBytes bytes (the file system takes names up to 255).
    static bool IsPlainName(std::string_view name);
    static constexpr size_t kMaxNameBytes = 200;
    /// Whether the file under the content folder exists; false, not an exception, when its
    /// path cannot even be looked at.
    bool FileExists(const std::string& relativePath) const;

    /// The content file path shown in messages ("assets/data/Level0.json").
    std::string DisplayPath(const std::string& relativePath) const;

    /// An object of another module kept with this content (the material and clip libraries,
    /// the mixer), made on first use from this library and living as long as it.
    template <class T>
    T& Shared() {
        auto& slot = shared_[std::type_index(typeid(T))];
        if (!slot) slot = std::shared_ptr<void>(new T(*this), [](void* p) { delete static_cast<T*>(p); });
        return *static_cast<T*>(slot.get());
    }

private:
    void LoadSettings();
    void LoadLayers();

    std::string assetsDir_;
    const TypeRegistry& types_;
    std::map<std::string, std::unique_ptr<DataAsset>, std::less<>> assets_;
    std::map<std::string, std::unique_ptr<TemplateAsset>, std::less<>> templates_;
    std::set<std::string, std::less<>> building_;
    std::map<std::string, std::string, std::less<>> settings_;
    LayerList layers_;
    std::map<std::type_index, std::shared_ptr<void>> shared_;
};

/// Reads one authored object (a scene's or a template's) with its components and children,
/// detached from any scene; references are queued on `context`.
std::unique_ptr<SceneObject> ReadObject(const Json& value, ReadContext& context, const std::string& parentPath, bool templateRoot);

} // namespace rk

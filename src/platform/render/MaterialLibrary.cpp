/*
 * Loads materials from JSON by name and caches them, so that later requests get the same object.
 * Get looks in the cache first and goes to the content library on a miss; TryGet wraps it and
 * turns content errors into a message. Add puts a material straight into the cache, where Get
 * finds it without needing a file.
 */
#include "platform/render/MaterialLibrary.h"

#include "platform/data/ContentLibrary.h"
#include "platform/data/FieldCodecs.h"

#include <filesystem>

namespace rk {

Material& MaterialLibrary::Get(std::string_view name) {
    if (auto it = materials_.find(name); it != materials_.end()) return *it->second;
    // Checked before the name becomes part of a path, so that it cannot lead out of the materials
    // folder.
    if (!ContentLibrary::IsPlainName(name))
        throw MissingContentError("\"" + std::string(name) + "\" is not a material name (no folders, no \"..\")");
    const std::string file = "materials/" + std::string(name) + ".json";
    if (!std::filesystem::exists(std::filesystem::path(content_->AssetsDir()) / file))
        throw MissingContentError("no material \"" + std::string(name) + "\" (" + content_->DisplayPath(file) + " does not exist)");
    const Json doc = content_->ReadJson(file);
    ReadContext context(*content_, file);
    if (!doc.is_object()) context.Fail("an object with the fields of a material", doc);
    auto material = std::make_unique<Material>(std::string(name));
    context.SetComponent("Material");
    detail::ReadFields(DescribedType<Material>(), material.get(), doc, context, {});
    // Stored only once reading has succeeded: a file that fails leaves no half-read entry, and the
    // next Get tries it again.
    return *materials_.emplace(std::string(name), std::move(material)).first->second;
}

std::optional<std::string> MaterialLibrary::TryGet(std::string_view name, Material** out) {
    try {
        *out = &Get(name);
        return std::nullopt;
    } catch (const ContentError& e) {
        *out = nullptr;
        return std::string(e.what());
    }
}

// Needs a non-null material. Replacing destroys the old one, so a plain reference from an earlier
// Get of that name must no longer be used.
Material& MaterialLibrary::Add(std::unique_ptr<Material> material) {
    const std::string name = material->Name();
    auto& slot = materials_[name];
    slot = std::move(material);
    return *slot;
}

} // namespace rk

#pragma once

#include "platform/render/Material.h"

#include <map>
#include <memory>
#include <optional>
#include <string>
#include <string_view>

namespace rk {

class ContentLibrary;

/// The shared materials of one content library (assets/materials/<Name>.json), each loaded on
/// first use and kept as long as the library. A material's name is its file's stem. Reach it
/// as `content.Shared<MaterialLibrary>()`, so each engine has its own.
class MaterialLibrary {
public:
    explicit MaterialLibrary(ContentLibrary& content) : content_(&content) {}

    /// The material `name`; throws MissingContentError when there is no such file and
    /// ContentError (file, field, expected, found) when it does not fit.
    Material& Get(std::string_view name);
    /// Same, as a result: the error message when the material cannot be had.
    std::optional<std::string> TryGet(std::string_view name, Material** out);
    /// Adds or replaces a material made in code (tests, tools); references to a replaced one
    /// read empty afterwards.
    Material& Add(std::unique_ptr<Material> material);

private:
    ContentLibrary* content_;
    std::map<std::string, std::unique_ptr<Material>, std::less<>> materials_;
};

} // namespace rk

#pragma once

#include "platform/core/Math.h"
#include "platform/core/Ref.h"
#include "platform/data/TypeBuilderFwd.h"
#include "platform/render/ProceduralTexture.h"
#include "platform/render/RenderEnums.h"

#include <memory>
#include <string>

namespace rk {

/// The look of a surface, as authored in assets/materials/<Name>.json. Colours are linear
/// 0..1; an alpha below 1 draws the surface see-through, after the opaque ones.
struct MaterialLook {
    Rgba color{1, 1, 1, 1}; ///< base colour, multiplied with the texture
    Rgba emission{0, 0, 0, 1}; ///< light the surface gives off itself (rgb; may exceed 1 for bloom)
    float metallic = 0; ///< 0 dielectric .. 1 metal (tints the highlight, darkens the diffuse)
    float roughness = 0.6f; ///< 0 mirror-sharp highlight .. 1 fully matte
    ProceduralTexture texture; ///< optional pattern (pattern None: plain colour)
    Vec2 tiling{1, 1}; ///< texture repeats per texture unit (or per world unit)
    bool worldMapping = false; ///< map the texture by world position, so scaled objects keep its density
    ShaderFamily shader = ShaderFamily::Desktop; ///< which shader family draws it
};

/// A named material. Shared materials come from the MaterialLibrary and live for the
/// program's run; every renderer draws with its own copy, named "<name> (Instance)", so a
/// run-time change to one object's look never leaks to other objects.
class Material : public Object, public MaterialLook {
public:
    Material() = default;
    explicit Material(std::string name, MaterialLook look = {});
    /// A copy with its own identity (references to the original do not see it).
    Material(const Material& other);
    /// Takes the other's name and look; keeps this material's identity.
    Material& operator=(const Material& other);

    const std::string& Name() const { return name_; }
    void SetName(std::string name) { name_ = std::move(name); }
    /// The look of this material.
    MaterialLook& Look() { return *this; }
    const MaterialLook& Look() const { return *this; }

    /// A per-renderer copy named "<name> (Instance)".
    std::unique_ptr<Material> MakeInstance() const;
    /// True when it draws see-through (base alpha below 1).
    bool IsTransparent() const { return color.a < 0.999f; }

    static void Describe(TypeBuilder<Material>& t);

private:
    std::string name_;
};

} // namespace rk

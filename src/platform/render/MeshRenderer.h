#pragma once

#include "platform/core/Component.h"
#include "platform/core/Ref.h"
#include "platform/render/Material.h"
#include "platform/render/Mesh.h"

#include <memory>

namespace rk {

template <class T>
class TypeBuilder;

/// Draws a mesh at its object's transform with its own copy of a material. The copy is named
/// "<material> (Instance)" and is what GetMaterial returns and changes: other objects that use
/// the same shared material keep their look.
class MeshRenderer : public Component {
public:
    const Mesh* mesh = nullptr; ///< authored "mesh:Sphere"; nothing is drawn without one
    Ref<Material> material; ///< authored "material:Name": the shared material to copy
    bool castShadows = true; ///< drawn into the main light's shadow
    bool receiveShadows = true; ///< darkened by the main light's shadow (desktop family)

    /// This renderer's own material, "<shared name> (Instance)"; made on first use from the
    /// shared material (from a plain white "Default" when there is none).
    Material& GetMaterial();
    /// The material drawn with, if one was made already (nullptr otherwise), without making one.
    const Material* CurrentMaterial() const { return instance_.get(); }
    /// The material this renderer's copy was last made from (empty when none, or once that
    /// material is gone).
    const Ref<Material>& SharedMaterial() const { return material; }
    /// Draws with a copy of `source` from now on, named "<source name> (Instance)". Giving
    /// the renderer its own current material changes nothing.
    void SetMaterial(const Material& source);

    void OnCreate() override; // makes the renderer's own material copy
    void OnEnable() override; // joins the scene's drawables
    void OnDisable() override; // leaves them

    static void Describe(TypeBuilder<MeshRenderer>& t);

private:
    std::unique_ptr<Material> instance_;
};

} // namespace rk

#pragma once

#include "platform/core/Component.h"
#include "platform/data/TypeBuilderFwd.h"
#include "platform/render/Material.h"
#include "platform/render/MeshRenderer.h"

namespace rk {

/// A rendered object with a desktop and a mobile version of its material; the shader choice
/// gives its mesh renderer one or the other (as the renderer's own copy).
class SelectabelMaterialObject : public Component {
public:
    Ref<Material> pc; ///< authored: the desktop material
    Ref<Material> mobile; ///< authored: the mobile material

    /// Draws with `pc` when `isPC`, else with `mobile`; a missing material or renderer is skipped.
    void SetMaterial(bool isPC);

    void OnCreate() override; // takes the mesh renderer of its own object

    static void Describe(TypeBuilder<SelectabelMaterialObject>& t);

private:
    Ref<MeshRenderer> meshRenderer;
};

} // namespace rk

/*
 * Gives the object's mesh renderer one of two authored materials on request. The renderer is
 * looked up once, at creation, so SetMaterial does nothing before that.
 */
#include "settings_ui/SelectabelMaterialObject.h"

#include "platform/data/TypeDescription.h"
#include "platform/render/RenderCodecs.h"

namespace rk {

void SelectabelMaterialObject::Describe(TypeBuilder<SelectabelMaterialObject>& t) {
    t.Field("pc", &SelectabelMaterialObject::pc).Field("mobile", &SelectabelMaterialObject::mobile);
}

void SelectabelMaterialObject::OnCreate() { meshRenderer = Ref<MeshRenderer>(GetComponent<MeshRenderer>()); }

void SelectabelMaterialObject::SetMaterial(bool isPC) {
    const Ref<Material>& chosen = isPC ? pc : mobile;
    // When the chosen material is missing the renderer keeps what it has; the other version is not
    // used instead.
    if (meshRenderer && chosen) meshRenderer->SetMaterial(*chosen);
}

} // namespace rk

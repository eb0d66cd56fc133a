/*
 * Carries one shader flag from the store to the scene's material objects and back; both the
 * start-up load and later choices go through UpdateShaders.
 */
#include "settings_ui/ShaderSelecter.h"

#include "platform/core/Scene.h"
#include "platform/core/Services.h"
#include "platform/data/TypeDescription.h"
#include "platform/render/RenderCodecs.h"
#include "save/SaveKeys.h"
#include "save/SaveSystem.h"
#include "settings_ui/SelectabelMaterialObject.h"

namespace rk {

void ShaderSelecter::Describe(TypeBuilder<ShaderSelecter>& t) { t.Method("UpdateShaders", &ShaderSelecter::UpdateShaders); }

// Only a stored 1 means desktop. UpdateShaders saves again at once, so another stored number, such
// as 2, becomes 0.
void ShaderSelecter::OnStart() { UpdateShaders(SaveSystem::Of(*this).LoadInt(SaveKeys::kUsePCShaders) == 1); }

void ShaderSelecter::UpdateShaders(bool pcShaders) {
    isPC = pcShaders;
    for (SelectabelMaterialObject* object : GetScene().FindAll<SelectabelMaterialObject>()) object->SetMaterial(isPC);
    SaveSystem::Of(*this).SaveInt(SaveKeys::kUsePCShaders, isPC ? 1 : 0);
}

} // namespace rk

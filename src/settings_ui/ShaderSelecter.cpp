#include "settings_ui/ShaderSelecter.h"

#include "platform/core/Scene.h"
#include "platform/data/TypeDescription.h"
#include "platform/engine/Engine.h"
#include "platform/prefs/PrefsStore.h"
#include "platform/render/RenderCodecs.h"
#include "save/SaveKeys.h"
#include "settings_ui/SelectabelMaterialObject.h"

namespace rk {

void ShaderSelecter::Describe(TypeBuilder<ShaderSelecter>& t) { t.Method("UpdateShaders", &ShaderSelecter::UpdateShaders); }

void ShaderSelecter::OnStart() { UpdateShaders(GetEngine().Prefs().GetInt(SaveKeys::kUsePCShaders) == 1); }

void ShaderSelecter::UpdateShaders(bool pcShaders) {
    isPC = pcShaders;
    for (SelectabelMaterialObject* object : GetScene().FindAll<SelectabelMaterialObject>()) object->SetMaterial(isPC);
    GetEngine().Prefs().SetInt(SaveKeys::kUsePCShaders, isPC ? 1 : 0);
}

} // namespace rk

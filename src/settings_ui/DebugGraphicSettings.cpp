/*
 * Draws a row of buttons on each overlay pass and acts on a press at once, using targets gathered
 * at creation. The two state flags start as true and record what the panel last asked for, not
 * what the objects are really doing, so the first press switches off.
 */
#include "settings_ui/DebugGraphicSettings.h"

#include "platform/core/Scene.h"
#include "platform/data/TypeDescription.h"
#include "platform/render/MobilePostProcessing.h"
#include "platform/ui/DebugGui.h"

namespace rk {

void DebugGraphicSettings::Describe(TypeBuilder<DebugGraphicSettings>& t) {
    t.Field("particels", &DebugGraphicSettings::particels).Field("fastPostProcessing", &DebugGraphicSettings::fastPostProcessing);
}

void DebugGraphicSettings::OnCreate() {
    postEffects.clear();
    for (ImageEffect* effect : GetScene().FindAll<ImageEffect>()) postEffects.emplace_back(effect);
    // Inactive objects are searched as well, so the selecter is found even while its menu is
    // closed.
    shaderSelecter = Ref<ShaderSelecter>(GetScene().Find<ShaderSelecter>(FindInactive::Yes));
}

void DebugGraphicSettings::OnDebugOverlay() {
    ui::DebugGui& gui = ui::GetDebugGui(*this);
    gui.BeginHorizontal();
    if (fastPostProcessing) {
        if (gui.Button("UpdatePostProcessing")) {
            postProcessingState = !postProcessingState;
            // The list is not gathered again, so an effect may be gone by now and each reference
            // is tested.
            for (const Ref<ImageEffect>& effect : postEffects)
                if (effect) effect->SetEnabled(postProcessingState);
        }
        if (gui.Button("DisabelBloom"))
            if (auto* mobile = fastPostProcessing->GetComponent<MobilePostProcessing>()) mobile->SetBloom(false);
    }
    if (gui.Button("UpdateParticels")) {
        particlesState = !particlesState;
        if (particels) particels->SetActive(particlesState);
    }
    // The reference is tested first, so without a selecter the button is not even drawn.
    if (shaderSelecter && gui.Button("LowShader")) shaderSelecter->UpdateShaders(false);
    gui.EndHorizontal();
}

} // namespace rk

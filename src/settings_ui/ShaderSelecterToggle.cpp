/*
 * Ties a toggle to the shader selecter on the same object, and does nothing when either is absent.
 */
#include "settings_ui/ShaderSelecterToggle.h"

#include "platform/data/TypeDescription.h"
#include "platform/ui/Toggle.h"
#include "settings_ui/ShaderSelecter.h"

namespace rk {

void ShaderSelecterToggle::Describe(TypeBuilder<ShaderSelecterToggle>& t) { (void)t; }

void ShaderSelecterToggle::OnCreate() {
    auto* toggle = GetComponent<ui::Toggle>();
    auto* selecter = GetComponent<ShaderSelecter>();
    if (toggle && selecter) toggle->onValueChanged.AddListener(selecter, &ShaderSelecter::UpdateShaders);
}

void ShaderSelecterToggle::OnStart() {
    auto* toggle = GetComponent<ui::Toggle>();
    auto* selecter = GetComponent<ShaderSelecter>();
    // IsPC is false until the selecter's own OnStart has loaded the choice, so the saved value
    // shows here only after that has run.
    if (toggle && selecter) toggle->SetIsOn(selecter->IsPC());
}

} // namespace rk

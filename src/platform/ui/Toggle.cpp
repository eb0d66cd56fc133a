/*
 * Sends clicks and submits through SetIsOn, which stores the state before its listeners run, and
 * turns the state into the check mark's alpha at layout.
 */
#include "platform/ui/Toggle.h"

#include "platform/data/TypeDescription.h"
#include "platform/ui/Graphic.h"

namespace rk::ui {

void Toggle::SetIsOn(bool on) {
    if (isOn == on) return;
    isOn = on;
    onValueChanged.Invoke(on);
}

void Toggle::OnPointerClick(const PointerEvent&) {
    if (IsInteractable()) SetIsOn(!isOn);
}

void Toggle::OnSubmit() {
    if (IsInteractable()) SetIsOn(!isOn);
}

void Toggle::OnLayout() {
    // A graphic that is also the target graphic is skipped. States written directly to isOn show
    // here too.
    if (Graphic* g = graphic.Get(); g && g != targetGraphic.Get()) g->SetTint({1, 1, 1, isOn ? 1.0f : 0.0f});
}

void Toggle::Describe(TypeBuilder<Toggle>& t) {
    t.Base<Selectable>()
        .Field("isOn", &Toggle::isOn)
        .Field("graphic", &Toggle::graphic)
        .Field("onValueChanged", &Toggle::onValueChanged)
        .Method("SetIsOn", &Toggle::SetIsOn);
}

} // namespace rk::ui

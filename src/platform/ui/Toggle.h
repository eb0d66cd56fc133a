#pragma once

#include "platform/core/WiredEvent.h"
#include "platform/ui/Selectable.h"

namespace rk::ui {

/// An on/off control: a click or submit flips it. `graphic` (the check mark) shows while on.
/// onValueChanged is raised with the new state on every change made by the player or by
/// SetIsOn; setting the same state again raises nothing.
class Toggle : public Selectable {
public:
    bool isOn = true;
    Ref<Graphic> graphic;
    WiredBoolEvent onValueChanged;

    bool IsOn() const { return isOn; }
    void SetIsOn(bool on);
    /// Changes the state without raising onValueChanged.
    void SetIsOnWithoutNotify(bool on) { isOn = on; }

    void OnPointerClick(const PointerEvent& e) override;
    void OnSubmit() override;
    void OnLayout() override;

    static void Describe(TypeBuilder<Toggle>& t);
};

} // namespace rk::ui

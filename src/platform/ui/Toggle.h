#pragma once

#include "platform/core/WiredEvent.h"
#include "platform/ui/Selectable.h"

namespace rk::ui {

/// An on/off control: a click or submit flips it. `graphic` (the check mark) shows while on.
/// onValueChanged is raised with the new state on every change made by the player or by
/// SetIsOn; setting the same state again raises nothing.
class Toggle : public Selectable {
public:
    bool isOn = true; ///< the state (setting it directly raises nothing)
    Ref<Graphic> graphic; ///< the check mark, shown while on
    WiredBoolEvent onValueChanged; ///< the new state, after every change

    /// The state.
    bool IsOn() const { return isOn; }
    /// Sets the state; raises onValueChanged when it changed.
    void SetIsOn(bool on);
    /// Changes the state without raising onValueChanged.
    void SetIsOnWithoutNotify(bool on) { isOn = on; }

    void OnPointerClick(const PointerEvent& e) override;
    void OnSubmit() override;
    void OnLayout() override;

    static void Describe(TypeBuilder<Toggle>& t);
};

} // namespace rk::ui

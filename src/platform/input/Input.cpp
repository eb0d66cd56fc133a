/*
 * Looks axes up by name, with 0 for an unknown one, and passes pointer changes on only when a
 * setting really changes.
 */
#include "platform/input/Input.h"

#include "platform/core/Component.h"
#include "platform/core/Log.h"
#include "platform/core/Scene.h"
#include "platform/core/Services.h"

#include <cassert>

namespace rk {

float Input::GetAxis(std::string_view name) const {
    const auto axis = AxisFromName(name);
    return axis ? GetAxis(*axis) : 0.0f;
}

void Input::SetPointerVisible(bool visible) {
    if (pointerVisible_ == visible) return;
    // Stored before the hook runs, because InputModule's override reads both pointer settings
    // back.
    pointerVisible_ = visible;
    OnPointerModeChanged();
}

void Input::SetPointerLocked(bool locked) {
    if (pointerLocked_ == locked) return;
    pointerLocked_ = locked;
    OnPointerModeChanged();
}

Input& GetInput(const Component& component) { return component.GetServices().GetInput(); }

} // namespace rk

#include "platform/input/Input.h"

#include "platform/core/Component.h"
#include "platform/core/Log.h"
#include "platform/core/Scene.h"
#include "platform/engine/Engine.h"

#include <cassert>

namespace rk {

float Input::GetAxis(std::string_view name) const {
    const auto axis = AxisFromName(name);
    return axis ? GetAxis(*axis) : 0.0f;
}

void Input::SetPointerVisible(bool visible) {
    if (pointerVisible_ == visible) return;
    pointerVisible_ = visible;
    OnPointerModeChanged();
}

void Input::SetPointerLocked(bool locked) {
    if (pointerLocked_ == locked) return;
    pointerLocked_ = locked;
    OnPointerModeChanged();
}

Input& GetInput(const Component& component) {
    Scene& scene = component.GetScene();
    Input* input = scene.HasEngine() ? scene.GetEngine().GetModule<Input>() : nullptr;
    assert(input && "GetInput: the engine has no input module (add an InputModule when building the engine)");
    if (input) return *input;
    // Release builds: an idle input rather than a crash; the message says what to fix.
    static Input idle;
    static bool told = false;
    if (!told) {
        told = true;
        Log::Error("GetInput: the engine has no input module (add an InputModule when building the engine); input reads as idle");
    }
    return idle;
}

} // namespace rk

/*
 * Animates a light from a shared curve asset. OnCreate finds the light, OnStart decides whether
 * there is a curve to run and sets running_, and OnFrame advances the time, applies intensity and
 * colour, then handles the curve's end.
 */
#include "level_objects/LightTimeController.h"

#include "platform/core/Scene.h"
#include "platform/core/Time.h"
#include "platform/data/TypeDescription.h"
#include "platform/render/Light.h"

#include <algorithm>

namespace rk {

void LightTimeController::OnCreate() { light = Ref<Light>(GetComponent<Light>()); }

void LightTimeController::OnStart() {
    // Without data running_ stays false, which keeps OnFrame from dereferencing controllerData.
    if (!controllerData) return;
    const AnimationCurve& curve = controllerData->LightIntensityCurve();
    if (curve.Empty()) {
        Destroy(Owner());
        return;
    }
    lastKeyframe = curve.LastKey();
    running_ = true;
}

void LightTimeController::OnFrame() {
    if (!running_) return;
    timeLeft += GetTime().DeltaTime();
    if (Light* l = light.Get()) {
        const float value = controllerData->LightIntensityCurve().Evaluate(timeLeft);
        l->intensity = lightCurveValueMode == LightCurveValueMode::Set ? value : l->intensity * value;
        const float t = std::clamp(controllerData->TimeColorLerp(), 0.0f, 1.0f);
        const Rgba end = controllerData->LightEndColor();
        // The blend starts from the current colour, so the gap shrinks geometrically per frame,
        // whatever the frame time: at t = 0.05 a gap of 1 becomes 0.95, then 0.9025.
        const Rgba c = l->color;
        l->color = {c.r + (end.r - c.r) * t, c.g + (end.g - c.g) * t, c.b + (end.b - c.b) * t, c.a + (end.a - c.a) * t};
    }
    if (timeLeft > lastKeyframe.time) {
        if (endMode == OnCurveEndMode::ResetTime) {
            // The overshoot past the last key is dropped, not carried into the next round.
            timeLeft = 0;
        } else if (endMode == OnCurveEndMode::DestroyThis) {
            running_ = false;
            Destroy(Owner());
        }
    }
}

void LightTimeController::Describe(TypeBuilder<LightTimeController>& t) {
    t.Field("endMode", &LightTimeController::endMode)
        .Field("lightCurveValueMode", &LightTimeController::lightCurveValueMode)
        .Field("controllerData", &LightTimeController::controllerData);
}

} // namespace rk

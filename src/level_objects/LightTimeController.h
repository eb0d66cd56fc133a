#pragma once

#include "level_objects/LightTimeControllerData.h"
#include "platform/core/Component.h"
#include "platform/core/Ref.h"
#include "platform/data/TypeBuilderFwd.h"

namespace rk {

class Light;

/// Drives the light of its object every frame: the intensity follows (or, in Multilay,
/// compounds with) the data's curve over the seconds since the curve started, and the colour
/// closes timeColorLerp of its gap to the end colour each frame. When more time has gathered
/// than the curve's last key, endMode restarts the curve, destroys the object, or goes on.
/// A curve without keys destroys the object before its first frame.
class LightTimeController : public Component {
public:
    OnCurveEndMode endMode = OnCurveEndMode::ResetTime; ///< what the curve's end does
    LightCurveValueMode lightCurveValueMode = LightCurveValueMode::Set; ///< how the curve drives the intensity
    LightTimeControllerData* controllerData = nullptr; ///< the curve and colours

    void OnCreate() override; // takes the light of its object
    void OnStart() override; // takes the curve's last key, or destroys the object
    void OnFrame() override;

    /// Seconds since the curve last started.
    float TimeLeft() const { return timeLeft; }

    static void Describe(TypeBuilder<LightTimeController>& t);

private:
    Ref<Light> light;
    Keyframe lastKeyframe;
    float timeLeft = 0;
    bool running_ = false;
};

} // namespace rk

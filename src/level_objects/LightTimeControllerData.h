#pragma once

#include "platform/core/Math.h"
#include "platform/data/AnimationCurve.h"
#include "platform/data/DataAsset.h"
#include "platform/data/EnumEntries.h"
#include "platform/data/TypeBuilderFwd.h"

#include <span>

namespace rk {

/// What a timed light does when its curve has run out.
enum class OnCurveEndMode : int {
    ResetTime = 0, ///< start the curve again
    DestroyThis = 1, ///< destroy the light's object
    Nothing = 2, ///< go on; the curve is then read past its last key
};
inline constexpr EnumEntry<OnCurveEndMode> kOnCurveEndModeNames[] = {
    {"ResetTime", OnCurveEndMode::ResetTime}, {"DestroyThis", OnCurveEndMode::DestroyThis}, {"Nothing", OnCurveEndMode::Nothing}};
constexpr std::span<const EnumEntry<OnCurveEndMode>> EnumEntries(OnCurveEndMode) { return kOnCurveEndModeNames; }

/// How a timed light's curve drives its intensity.
enum class LightCurveValueMode : int {
    Set = 0, ///< the curve gives the intensity
    Multilay = 1, ///< the curve multiplies the current intensity every frame
};
inline constexpr EnumEntry<LightCurveValueMode> kLightCurveValueModeNames[] = {{"Set", LightCurveValueMode::Set},
                                                                               {"Multilay", LightCurveValueMode::Multilay}};
constexpr std::span<const EnumEntry<LightCurveValueMode>> EnumEntries(LightCurveValueMode) { return kLightCurveValueModeNames; }

/// The shared shape of a timed light: its intensity over time and the colour it drifts to.
class LightTimeControllerData : public DataAsset {
public:
    /// Intensity over seconds since the curve started.
    const AnimationCurve& LightIntensityCurve() const { return lightIntensityCurve; }
    /// The colour the light drifts toward.
    Rgba LightEndColor() const { return lightEndColor; }
    /// Share of the remaining colour difference closed every frame.
    float TimeColorLerp() const { return timeColorLerp; }

    static void Describe(TypeBuilder<LightTimeControllerData>& t);

private:
    AnimationCurve lightIntensityCurve;
    Rgba lightEndColor{1, 1, 1, 1};
    float timeColorLerp = 0.05f;
};

} // namespace rk

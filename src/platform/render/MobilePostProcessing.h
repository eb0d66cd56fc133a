#pragma once

#include "platform/core/Component.h"

namespace rk {

template <class T>
class TypeBuilder;

/// The settings of the fast mobile post-processing effect; `bloom` is its bloom switch.
struct MobilePostSettings {
    bool bloom = false; ///< a cheap glow of the brightest parts
    float bloomThreshold = 0.8f; ///< brightness above which a pixel glows
    float bloomAmount = 0.6f; ///< strength of the glow
    float vignette = 0.25f; ///< darkening towards the corners, 0 for none
    float contrast = 1.05f;
    float saturation = 1.1f;

    static void Describe(TypeBuilder<MobilePostSettings>& t);
};

/// One cheap full-screen pass for weak devices: colour grade, vignette and, when its bloom
/// switch is on, a small glow. Its enabled flag switches the whole effect; it is applied after
/// the image effects and before blur (see ImageEffect).
class MobilePostProcessing : public Component {
public:
    MobilePostSettings settings;

    /// The bloom switch of the settings.
    void SetBloom(bool on) { settings.bloom = on; }
    bool BloomEnabled() const { return settings.bloom; }

    static void Describe(TypeBuilder<MobilePostProcessing>& t);
};

} // namespace rk

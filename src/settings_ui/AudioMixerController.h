#pragma once

#include "platform/audio/MixerGroup.h"
#include "platform/core/Component.h"
#include "platform/data/TypeBuilderFwd.h"

#include <string>

namespace rk {

/// A volume control of the settings: turns a 0..1 value from an interface control into a
/// volume in decibels on one exposed parameter of a mixer group's mixer, linear in decibels
/// (0 is -80 dB, silence; 0.5 is -40 dB; 1 and above is 0 dB; below 0 is -80 dB).
/// The value is not saved.
class AudioMixerController : public Component {
public:
    Ref<MixerGroup> group; ///< authored: its mixer is the one whose parameter is set
    std::string label; ///< authored: the exposed parameter to set, a volume in decibels

    /// Bound in scene data to a control that delivers a float, normally in 0..1. Without a
    /// group it does nothing; a mixer without the parameter `label` is logged.
    void UpdateMixer(float value);

    static void Describe(TypeBuilder<AudioMixerController>& t);
};

} // namespace rk

/*
 * Maps a control's value to decibels and writes it to the parameter named by label on the group's
 * mixer.
 */
#include "settings_ui/AudioMixerController.h"

#include "platform/audio/AudioCodecs.h"
#include "platform/audio/Mixer.h"
#include "platform/core/Log.h"
#include "platform/data/TypeDescription.h"

#include <algorithm>

namespace rk {

void AudioMixerController::Describe(TypeBuilder<AudioMixerController>& t) {
    t.Field("group", &AudioMixerController::group)
        .Field("label", &AudioMixerController::label)
        .Method("UpdateMixer", &AudioMixerController::UpdateMixer);
}

void AudioMixerController::UpdateMixer(float value) {
    if (!group) return;
    // The cap at 1 comes before the scaling, so 1.5 gives 0 dB and no boost; 0.75 gives 0.75 * 80
    // - 80 = -20 dB.
    const float decibels = value < 0 ? -80.0f : std::min(value, 1.0f) * 80.0f - 80.0f;
    if (!group->GetMixer().SetFloat(label, decibels))
        Log::Warning("AudioMixerController: the mixer of group \"" + group->Name() + "\" exposes no parameter \"" + label + "\"");
}

} // namespace rk

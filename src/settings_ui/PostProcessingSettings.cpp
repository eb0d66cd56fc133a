/*
 * Keeps one post-effect choice and raises an event each time it is set.
 */
#include "settings_ui/PostProcessingSettings.h"

#include "platform/data/TypeDescription.h"

namespace rk {

void PostProcessingSettings::Describe(TypeBuilder<PostProcessingSettings>& t) {
    t.Field("PostEffectType", &PostProcessingSettings::postEffectType);
}

void PostProcessingSettings::SetPostEffect(rk::PostEffectType type) {
    // Stored before the event, which carries no argument, so a handler that reads PostEffectType()
    // gets the new choice.
    postEffectType = type;
    if (OnSettingsUpdated.HasSubscribers()) OnSettingsUpdated.Raise();
}

} // namespace rk

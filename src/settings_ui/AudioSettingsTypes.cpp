/*
 * Registration is a template call on each complete class, so the component headers are needed here
 * and not by callers.
 */
#include "settings_ui/AudioSettingsTypes.h"

#include "platform/data/TypeRegistry.h"
#include "settings_ui/AudioMixerController.h"
#include "settings_ui/Soundtrack.h"
#include "settings_ui/UIClickAudio.h"

namespace rk {

void RegisterAudioSettingsTypes(TypeRegistry& registry) {
    registry.Component<AudioMixerController>();
    registry.Component<Soundtrack>();
    registry.Component<UIClickAudio>();
}

} // namespace rk

#pragma once

namespace rk {

class TypeRegistry;

/// Registers the audio settings components: AudioMixerController and Soundtrack.
void RegisterAudioSettingsTypes(TypeRegistry& registry);

} // namespace rk

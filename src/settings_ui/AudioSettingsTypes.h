#pragma once

namespace rk {

class TypeRegistry;

/// Registers the audio settings components: AudioMixerController, Soundtrack and UIClickAudio.
void RegisterAudioSettingsTypes(TypeRegistry& registry);

} // namespace rk

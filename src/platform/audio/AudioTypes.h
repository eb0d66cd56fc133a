#pragma once

namespace rk {

class TypeRegistry;

/// Registers the audio components content files may name: AudioSource and AudioListener.
/// ("clip:" and "mixer:" references are read by the field readers declared beside
/// AudioClip and MixerGroup.)
void RegisterAudioTypes(TypeRegistry& registry);

} // namespace rk

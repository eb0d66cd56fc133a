#pragma once

// Readers of the audio module's kinds of field, for the files that describe a type with one.

#include "platform/core/Ref.h"
#include "platform/data/FieldCodecFwd.h"

namespace rk {

class AudioClip;
class MixerGroup;

/// An authored clip: "clip:Name" is the WAV file assets/clips/<Name>.wav when it exists,
/// otherwise the synthesised clip of that name (see ClipLibrary); null for none. A name that
/// is neither refuses the file.
template <>
struct FieldCodec<Ref<AudioClip>> {
    static void Read(const Json& value, Ref<AudioClip>& out, ReadContext& context);
};

/// An authored mixer group: "mixer:Name" is the group of that name in the content's mixer
/// (AudioContent); null for none (the source then plays straight into the master group).
template <>
struct FieldCodec<Ref<MixerGroup>> {
    static void Read(const Json& value, Ref<MixerGroup>& out, ReadContext& context);
};

} // namespace rk

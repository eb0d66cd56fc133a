#pragma once

#include "platform/core/Ref.h"
#include "platform/data/TypeRegistry.h"

#include <memory>
#include <string>
#include <vector>

namespace rk {

/// Sound data: 32-bit float samples at kAudioSampleRate, mono or interleaved stereo.
/// Immutable once made; the mixer shares its samples, so a clip may go away while it plays.
class AudioClip : public Object {
public:
    /// A clip of `channels` (1 or 2) channels from interleaved samples.
    AudioClip(std::string name, int channels, std::vector<float> samples);

    const std::string& Name() const { return name_; }
    /// 1 (mono) or 2 (interleaved left, right).
    int Channels() const { return channels_; }
    /// Sample frames (one sample per channel each).
    size_t Frames() const { return frames_; }
    double DurationSeconds() const;
    /// The interleaved samples, shared with the voices that play them.
    const std::shared_ptr<const std::vector<float>>& Samples() const { return samples_; }

private:
    std::string name_;
    int channels_;
    size_t frames_;
    std::shared_ptr<const std::vector<float>> samples_;
};

/// An authored clip: "clip:Name" is the WAV file assets/clips/<Name>.wav when it exists,
/// otherwise the synthesised clip of that name (see ClipLibrary); null for none. A name that
/// is neither refuses the file.
template <>
struct FieldCodec<Ref<AudioClip>> {
    static void Read(const Json& value, Ref<AudioClip>& out, ReadContext& context);
};

} // namespace rk

#pragma once

#include "platform/audio/ClipSynth.h"

#include <optional>
#include <string>

namespace rk {

/// WAV files in and out of the audio layer's format.
class WavFile {
public:
    /// Reads `path` (any format the platform's WAV reader takes: PCM 8/16/24/32-bit, float,
    /// ADPCM; any rate), converted to kAudioSampleRate floats, mono kept mono and anything
    /// else made stereo. On failure: nothing, and `error` holds the reader's own message.
    static std::optional<SynthClip> Read(const std::string& path, std::string& error);
    /// Writes interleaved float samples as 16-bit PCM at kAudioSampleRate. False (with
    /// `error` set) when the file cannot be written.
    static bool Write(const std::string& path, const float* interleaved, size_t frames, int channels, std::string& error);
};

} // namespace rk

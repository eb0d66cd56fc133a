#pragma once

namespace rk {

/// The one sample format inside the audio layer: every clip is held, and the mixer renders,
/// at this rate in 32-bit floats; WAV files are converted to it when they are loaded.
inline constexpr int kAudioSampleRate = 48000;
/// The mixer's output is interleaved stereo (left, right).
inline constexpr int kAudioOutputChannels = 2;

/// Gain of a level in decibels; at or below kSilentDecibels the gain is exactly 0.
float DecibelsToGain(float decibels);
/// The level at which a volume counts as silence (a mixer volume parameter's floor).
inline constexpr float kSilentDecibels = -80.0f;

} // namespace rk

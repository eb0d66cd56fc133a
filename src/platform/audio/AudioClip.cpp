#include "platform/audio/AudioClip.h"

#include "platform/audio/AudioFormat.h"

#include <cassert>
#include <cmath>

namespace rk {

float DecibelsToGain(float decibels) {
    if (decibels <= kSilentDecibels) return 0.0f;
    return std::pow(10.0f, decibels / 20.0f);
}

AudioClip::AudioClip(std::string name, int channels, std::vector<float> samples)
    : name_(std::move(name)), channels_(channels), frames_(samples.size() / static_cast<size_t>(channels > 0 ? channels : 1)),
      samples_(std::make_shared<const std::vector<float>>(std::move(samples))) {
    assert((channels == 1 || channels == 2) && "an audio clip has one or two channels");
}

double AudioClip::DurationSeconds() const { return static_cast<double>(frames_) / kAudioSampleRate; }

} // namespace rk

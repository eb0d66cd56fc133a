#include "platform/audio/AudioClip.h"

#include "platform/audio/AudioFormat.h"

#include <cassert>
#include <cmath>

namespace rk {

float DecibelsToGain(float decibels) {
    if (decibels <= kSilentDecibels) return 0.0f;
    return std::pow(10.0f, decibels / 20.0f);
}

AudioClip::Data::Data(int channels, size_t frames, std::vector<float> samples, std::function<std::vector<float>()> render)
    : channels_(channels), frames_(frames), samples_(std::move(samples)), render_(std::move(render)) {
    assert((channels == 1 || channels == 2) && "an audio clip has one or two channels");
}

const std::vector<float>& AudioClip::Data::Samples() {
    if (render_) {
        samples_ = render_();
        samples_.resize(frames_ * static_cast<size_t>(channels_), 0.0f);
        render_ = nullptr;
    }
    return samples_;
}

AudioClip::AudioClip(std::string name, int channels, std::vector<float> samples) : name_(std::move(name)) {
    const size_t frames = samples.size() / static_cast<size_t>(channels > 0 ? channels : 1);
    data_ = std::make_shared<Data>(channels, frames, std::move(samples), nullptr);
}

AudioClip::AudioClip(std::string name, int channels, size_t frames, std::function<std::vector<float>()> render)
    : name_(std::move(name)), data_(std::make_shared<Data>(channels, frames, std::vector<float>(), std::move(render))) {}

double AudioClip::DurationSeconds() const { return static_cast<double>(Frames()) / kAudioSampleRate; }

} // namespace rk

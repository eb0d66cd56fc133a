#include "platform/audio/AudioClip.h"

#include "platform/audio/AudioFormat.h"

#include <algorithm>
#include <cassert>
#include <chrono>
#include <cmath>

namespace rk {

float DecibelsToGain(float decibels) {
    if (decibels <= kSilentDecibels) return 0.0f;
    return std::pow(10.0f, decibels / 20.0f);
}

AudioClip::Data::Data(int channels, size_t frames, std::vector<float> samples, std::function<std::vector<float>()> render,
                      std::function<std::vector<std::int16_t>()> renderPcm16)
    : channels_(channels), frames_(frames), samples_(std::move(samples)), render_(std::move(render)), renderPcm16_(std::move(renderPcm16)) {
    assert((channels == 1 || channels == 2) && "an audio clip has one or two channels");
}

AudioClip::Data::~Data() {
    if (pending_.valid()) pending_.wait();
}

const std::vector<float>& AudioClip::Data::Samples() {
    if (render_ && samples_.empty()) {
        samples_ = render_();
        samples_.resize(frames_ * static_cast<size_t>(channels_), 0.0f);
    }
    return samples_;
}

void AudioClip::Data::Prepare() {
    if (!render_ || !samples_.empty() || !pcm_.empty() || pending_.valid()) return;
    const size_t count = frames_ * static_cast<size_t>(channels_);
    // The worker owns a copy of the recipe: the clip may go while it runs (the destructor waits).
    pending_ = std::async(std::launch::async, [render = render_, renderPcm16 = renderPcm16_, count] {
        if (renderPcm16) {
            std::vector<std::int16_t> pcm = renderPcm16();
            pcm.resize(count, 0);
            return pcm;
        }
        std::vector<float> samples = render();
        std::vector<std::int16_t> pcm(count, 0);
        const size_t n = std::min(count, samples.size());
        for (size_t i = 0; i < n; ++i) pcm[i] = static_cast<std::int16_t>(std::lround(std::clamp(samples[i], -1.0f, 1.0f) * 32767.0f));
        return pcm;
    });
}

bool AudioClip::Data::Ready() {
    if (!render_ || !samples_.empty() || !pcm_.empty()) return true;
    if (pending_.valid() && pending_.wait_for(std::chrono::seconds(0)) == std::future_status::ready) pcm_ = pending_.get();
    return !pcm_.empty();
}

void AudioClip::Data::Wait() {
    if (pending_.valid()) pending_.wait();
    Ready();
}

void AudioClip::Data::Release() {
    if (!render_ || pending_.valid()) return;
    pcm_ = std::vector<std::int16_t>();
}

AudioClip::AudioClip(std::string name, int channels, std::vector<float> samples) : name_(std::move(name)) {
    const size_t frames = samples.size() / static_cast<size_t>(channels > 0 ? channels : 1);
    data_ = std::make_shared<Data>(channels, frames, std::move(samples), nullptr);
}

AudioClip::AudioClip(std::string name, int channels, size_t frames, std::function<std::vector<float>()> render)
    : name_(std::move(name)), data_(std::make_shared<Data>(channels, frames, std::vector<float>(), std::move(render))) {}

AudioClip::AudioClip(std::string name, int channels, size_t frames, std::function<std::vector<float>()> render,
                     std::function<std::vector<std::int16_t>()> renderPcm16)
    : name_(std::move(name)),
      data_(std::make_shared<Data>(channels, frames, std::vector<float>(), std::move(render), std::move(renderPcm16))) {}

double AudioClip::DurationSeconds() const { return static_cast<double>(Frames()) / kAudioSampleRate; }

} // namespace rk

/*
 * Holds a clip either as samples given at construction or as an opener for a stream. A streamed
 * clip is read whole into memory only when Samples is first called, while OpenStream calls the
 * opener anew each time.
 */
#include "platform/audio/AudioClip.h"

#include "platform/audio/AudioFormat.h"

#include <cassert>
#include <cmath>

namespace rk {

float DecibelsToGain(float decibels) {
    // Gives true silence at the floor, which the formula only nears; above it, -20 dB gives 0.1
    // and 0 dB gives 1.
    if (decibels <= kSilentDecibels) return 0.0f;
    return std::pow(10.0f, decibels / 20.0f);
}

AudioClip::Data::Data(int channels, size_t frames, std::vector<float> samples, StreamOpener open)
    : channels_(channels), frames_(frames), samples_(std::move(samples)), open_(std::move(open)) {
    assert((channels == 1 || channels == 2) && "an audio clip has one or two channels");
}

const std::vector<float>& AudioClip::Data::Samples() {
    if (open_ && samples_.empty() && frames_ > 0) {
        // Zeroed first, so frames the stream does not deliver stay silent; once filled, later
        // calls skip the read.
        samples_.assign(frames_ * static_cast<size_t>(channels_), 0.0f);
        OpenStream()->Read(samples_.data(), frames_);
    }
    return samples_;
}

std::unique_ptr<SampleStream> AudioClip::Data::OpenStream() const { return open_ ? open_() : nullptr; }

AudioClip::AudioClip(std::string name, int channels, std::vector<float> samples) : name_(std::move(name)) {
    // Stereo samples come in pairs, so 6 of them make 3 frames. The guard avoids dividing by zero
    // before Data asserts the channel count.
    const size_t frames = samples.size() / static_cast<size_t>(channels > 0 ? channels : 1);
    data_ = std::make_shared<Data>(channels, frames, std::move(samples), nullptr);
}

AudioClip::AudioClip(std::string name, int channels, size_t frames, StreamOpener open)
    : name_(std::move(name)), data_(std::make_shared<Data>(channels, frames, std::vector<float>(), std::move(open))) {}

double AudioClip::DurationSeconds() const { return static_cast<double>(Frames()) / kAudioSampleRate; }

} // namespace rk

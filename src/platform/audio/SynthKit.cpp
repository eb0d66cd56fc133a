/*
 * Supplies the building blocks of synthesis: oscillators, noise, filters, an envelope and
 * finishing passes over whole buffers. The oscillators keep no state: the caller holds the phase,
 * counted in cycles, and advances it after each sample. Noise and the filters carry state from
 * call to call, so their output depends on every earlier call.
 */
#include "SynthKit.h"

#include "platform/audio/AudioFormat.h"

#include <algorithm>
#include <array>
#include <cmath>

namespace rk::synth {

namespace {
constexpr int kSineSize = 4096;
constexpr double kPi = 3.14159265358979323846;

// Built on first use; the extra last entry lets Sine interpolate from entry 4095 to 4096.
const std::array<float, kSineSize + 1>& SineTable() {
    static const std::array<float, kSineSize + 1> table = [] {
        std::array<float, kSineSize + 1> t{};
        for (int i = 0; i <= kSineSize; ++i) t[static_cast<size_t>(i)] = static_cast<float>(std::sin(2.0 * kPi * i / kSineSize));
        return t;
    }();
    return table;
}

/// The polynomial correction that removes a step's aliasing around phase 0.
double Blep(double t, double dt) {
    // Just after the step: at t = 0 this gives -1, so Saw yields 0, the middle of its jump from 1
    // to -1.
    if (t < dt) {
        t /= dt;
        return t + t - t * t - 1.0;
    }
    if (t > 1.0 - dt) {
        t = (t - 1.0) / dt;
        return t * t + t + t + 1.0;
    }
    return 0.0;
}
} // namespace

// A zero state would stay zero forever, so the seed must not leave it there.
std::uint32_t Noise::NextInt() {
    std::uint32_t x = state_;
    x ^= x << 13;
    x ^= x >> 17;
    x ^= x << 5;
    state_ = x;
    return x;
}

float Sine(double phase) {
    // Rounding down wraps negative phases too: -0.25 becomes 0.75.
    const double p = phase - std::floor(phase);
    const double pos = p * kSineSize;
    const int i = static_cast<int>(pos);
    const float frac = static_cast<float>(pos - i);
    const auto& t = SineTable();
    return t[static_cast<size_t>(i)] + (t[static_cast<size_t>(i) + 1] - t[static_cast<size_t>(i)]) * frac;
}

float NoteHz(float note) { return 440.0f * std::exp2((note - 69.0f) / 12.0f); }

float Saw(double phase, double step) { return static_cast<float>(2.0 * phase - 1.0 - Blep(phase, step)); }

// The phase must already be in [0, 1), as it is not wrapped here. The rise at 0 and the fall at
// `width` are each corrected; for phase 0.1 and width 0.3 the fall's own phase is 0.8.
float Pulse(double phase, double step, double width) {
    double v = phase < width ? 1.0 : -1.0;
    v += Blep(phase, step);
    double shifted = phase - width;
    if (shifted < 0) shifted += 1.0;
    v -= Blep(shifted, step);
    return static_cast<float>(v);
}

float Triangle(double phase) {
    const double p = phase - std::floor(phase);
    return static_cast<float>(p < 0.5 ? 4.0 * p - 1.0 : 3.0 - 4.0 * p);
}

void OnePole::SetCutoff(float hz) { a_ = 1.0f - std::exp(static_cast<float>(-2.0 * kPi) * hz / kAudioSampleRate); }

void Svf::Set(float hz, float q) {
    f_ = 2.0f * std::sin(static_cast<float>(kPi) * std::min(hz, kAudioSampleRate * 0.16f) / kAudioSampleRate);
    damp_ = 1.0f / std::max(q, 0.5f);
}

// The order matters: low_ takes the previous band_, then high_ the new low_. Low, Band and High
// each advance the filter, so call just one per sample.
void Svf::Tick(float x) {
    low_ += f_ * band_;
    high_ = x - low_ - damp_ * band_;
    band_ += f_ * high_;
}

float Svf::Low(float x) {
    Tick(x);
    return low_;
}
float Svf::Band(float x) {
    Tick(x);
    return band_;
}
float Svf::High(float x) {
    Tick(x);
    return high_;
}

float Adsr(float t, float held, float attack, float decay, float sustain, float release) {
    if (t < 0) return 0;
    auto level = [&](float at) {
        if (at < attack) return at / attack;
        at -= attack;
        if (at < decay) return 1.0f - (1.0f - sustain) * (at / decay);
        return sustain;
    };
    if (t < held) return level(t);
    const float fromRelease = t - held;
    if (fromRelease >= release) return 0;
    // Release starts from the level reached, even mid-attack: held for half the attack, it falls
    // from 0.5.
    return level(held) * (1.0f - fromRelease / release);
}

void NormalisePeak(std::vector<float>& samples, float peak) {
    float largest = 0;
    for (float s : samples) largest = std::max(largest, std::fabs(s));
    if (largest <= 0) return;
    const float scale = peak / largest;
    for (float& s : samples) s *= scale;
}

void Fade(std::vector<float>& samples, int channels, float fadeIn, float fadeOut) {
    const size_t frames = samples.size() / static_cast<size_t>(channels);
    const size_t in = std::min(frames, static_cast<size_t>(fadeIn * kAudioSampleRate));
    const size_t out = std::min(frames, static_cast<size_t>(fadeOut * kAudioSampleRate));
    for (size_t f = 0; f < in; ++f)
        for (int c = 0; c < channels; ++c)
            samples[f * static_cast<size_t>(channels) + static_cast<size_t>(c)] *= static_cast<float>(f) / static_cast<float>(in);
    // Counts back from the last frame, which becomes silent; a zero-length fade skips the loop and
    // its division.
    for (size_t k = 0; k < out; ++k) {
        const size_t f = frames - 1 - k;
        for (int c = 0; c < channels; ++c)
            samples[f * static_cast<size_t>(channels) + static_cast<size_t>(c)] *= static_cast<float>(k) / static_cast<float>(out);
    }
}

} // namespace rk::synth

#pragma once

#include <cstdint>
#include <vector>

namespace rk::synth {

/// Deterministic noise and random choices for synthesis (xorshift32): the same seed gives the
/// same sound on every machine and every run.
class Noise {
public:
    explicit Noise(std::uint32_t seed) : state_(seed ? seed : 0x9e3779b9u) {}
    std::uint32_t NextInt();
    /// Uniform in [0, 1).
    float Uniform() { return static_cast<float>(NextInt() >> 8) * (1.0f / 16777216.0f); }
    /// Uniform in [-1, 1): white noise.
    float Next() { return Uniform() * 2.0f - 1.0f; }
    /// Uniform integer in [0, count).
    int Below(int count) { return count <= 1 ? 0 : static_cast<int>(NextInt() % static_cast<std::uint32_t>(count)); }

private:
    std::uint32_t state_;
};

/// sin(2π·phase) from a table (phase in cycles, any real value).
float Sine(double phase);
/// Frequency in Hz of a MIDI note number (69 = A4 = 440 Hz).
float NoteHz(float note);
/// Band-limited sawtooth in [-1, 1] at `phase` (cycles, in [0, 1)) advancing `step` cycles per sample.
float Saw(double phase, double step);
/// Band-limited pulse in [-1, 1] with duty `width` (0.5 is a square).
float Pulse(double phase, double step, double width);
/// Triangle in [-1, 1] (naive: its harmonics fall fast enough not to need band-limiting).
float Triangle(double phase);

/// A one-pole low-pass filter; High() gives the matching high-pass.
class OnePole {
public:
    void SetCutoff(float hz);
    float Low(float x) {
        y_ += a_ * (x - y_);
        return y_;
    }
    float High(float x) { return x - Low(x); }

private:
    float a_ = 1;
    float y_ = 0;
};

/// A state-variable filter (two poles, resonant); each call returns one kind of output.
class Svf {
public:
    /// Cutoff in Hz and resonance q (0.5 soft .. 10 ringing).
    void Set(float hz, float q);
    float Low(float x);
    float Band(float x);
    float High(float x);

private:
    void Tick(float x);
    float f_ = 0.1f, damp_ = 1.4f;
    float low_ = 0, band_ = 0, high_ = 0;
};

/// Attack-decay-sustain-release level at `t` seconds into a note held for `held` seconds.
float Adsr(float t, float held, float attack, float decay, float sustain, float release);

/// Scales `samples` so their largest magnitude is `peak` (silence stays silence).
void NormalisePeak(std::vector<float>& samples, float peak);
/// Makes the last `seconds` fade to zero (and the first `fadeIn` seconds rise from it).
void Fade(std::vector<float>& samples, int channels, float fadeIn, float fadeOut);

} // namespace rk::synth

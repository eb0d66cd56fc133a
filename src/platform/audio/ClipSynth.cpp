/*
 * Computes sound effects sample by sample into float buffers and picks them by name. Make compares
 * the name with fixed strings and runs one recipe function, or passes a soundtrack name on to
 * MusicSynth. A typical recipe starts from a silent buffer, adds decaying partials and noise
 * bursts on top of each other, then scales the sum to a chosen peak; Roll, Coin and Jump write
 * their samples directly. The recipes share no state: oscillator phases, filters and noise
 * generators are locals with fixed seeds, so an effect does not depend on what was made before it.
 */
#include "platform/audio/ClipSynth.h"

#include "SynthKit.h"
#include "platform/audio/AudioFormat.h"
#include "platform/audio/MusicSynth.h"

#include <algorithm>
#include <cmath>

namespace rk {

namespace {
using namespace synth;

constexpr float kRate = static_cast<float>(kAudioSampleRate);
constexpr double kTwoPi = 6.283185307179586;

// The length is cut to whole frames and stays fixed: the helpers below add into this buffer and
// stop at its end, so a recipe's duration is set here and not by its decays.
std::vector<float> Silence(float seconds) { return std::vector<float>(static_cast<size_t>(seconds * kRate), 0.0f); }

/// Adds a decaying sine partial whose frequency glides exponentially from `from` to `to` Hz.
void AddPartial(std::vector<float>& out, float start, float from, float to, float glide, float decay, float level) {
    // Phase counts turns, not radians, and is summed from the momentary frequency. Computing it as
    // hz * t instead would bend the pitch wrongly while hz is still gliding.
    double phase = 0;
    const size_t first = static_cast<size_t>(start * kRate);
    for (size_t i = first; i < out.size(); ++i) {
        const float t = static_cast<float>(i - first) / kRate;
        const float env = std::exp(-t / decay);
        // The envelope falls below 1e-4 after about 9.2 decay times, so a short partial in a long
        // buffer costs little. A decay of 0.09 s would need 0.83 s, so in a 0.4 s buffer the
        // partial is cut by the buffer's end instead.
        if (env < 1e-4f) break;
        // Starts at `from` and closes 63% of the gap to `to` in each `glide` seconds: 150 to 55 Hz
        // with a glide of 0.04 s is at about 90 Hz after 0.04 s.
        const float hz = to + (from - to) * std::exp(-t / glide);
        out[i] += level * env * Sine(phase);
        phase += hz / kRate;
    }
}

/// Adds a burst of filtered noise: band-pass around `hz`, exponential decay.
void AddNoiseBurst(std::vector<float>& out, std::uint32_t seed, float start, float hz, float q, float decay, float level) {
    // Each burst runs its own generator, so adding or removing one leaves the noise of the others
    // unchanged.
    Noise noise(seed);
    Svf filter;
    filter.Set(hz, q);
    const size_t first = static_cast<size_t>(start * kRate);
    for (size_t i = first; i < out.size(); ++i) {
        const float t = static_cast<float>(i - first) / kRate;
        // The second factor is a 0.5 ms attack ramp, which lets the burst begin at zero instead of
        // with a jump.
        const float env = std::exp(-t / decay) * std::min(1.0f, t * 2000.0f);
        // The ramp makes the envelope zero at t = 0, so the level test alone would end the burst
        // on its first sample; the first 10 ms are exempt from it.
        if (t > 0.01f && env < 1e-4f) break;
        out[i] += level * env * filter.Band(noise.Next());
    }
}

SynthClip Roll() {
    const size_t loop = static_cast<size_t>(2.0f * kRate);
    const size_t fade = static_cast<size_t>(0.25f * kRate);
    // The extra quarter second past the loop is not played as such; it is the material blended
    // into the head below.
    std::vector<float> raw(loop + fade);
    Noise noise(0x0b0b);
    Svf rumble, grit;
    rumble.Set(260, 0.9f);
    grit.Set(1900, 1.2f);
    float brown = 0;
    for (size_t i = 0; i < raw.size(); ++i) {
        const double t = static_cast<double>(i) / kRate;
        // A leaky sum of white noise, which favours low frequencies; the factor 0.985 makes it
        // forget old values, so it cannot drift away.
        brown = 0.985f * brown + 0.15f * noise.Next();
        // Bumps of the ball's turning: 7 per second, so a whole number of them fits the loop.
        const float bump = 0.75f + 0.25f * Sine(7.0 * t) + 0.1f * Sine(2.5 * t);
        // Both modulation rates must complete whole turns in the 2 s loop: 7 per second gives 14
        // and 2.5 per second gives 5. Another rate would make the loudness jump at the seam.
        float s = rumble.Low(brown) * 1.4f * bump;
        s += grit.Band(noise.Next()) * 0.08f * (0.6f + 0.4f * Sine(7.0 * t + 0.25));
        raw[i] = s;
    }
    // Equal-power cross-fade of the tail into the head makes the loop seamless.
    std::vector<float> out(raw.begin(), raw.begin() + static_cast<long>(loop));
    for (size_t i = 0; i < fade; ++i) {
        const float w = static_cast<float>(i) / static_cast<float>(fade);
        // At i = 0 the output is raw[loop], the sample that follows raw[loop - 1] at the end of
        // the loop, so the wrap continues the same noise. By the end of the fade the head is
        // purely raw[i] again. The squared weights sum to 1, which holds the loudness steady for
        // unrelated noise.
        out[i] = raw[i] * std::sqrt(w) + raw[loop + i] * std::sqrt(1.0f - w);
    }
    NormalisePeak(out, 0.7f);
    return {1, std::move(out)};
}

// Each variant layers a pitched body and a short noise contact. A number other than 1 to 3 gives
// the heavy stone.
SynthClip Impact(int variant) {
    std::vector<float> out;
    switch (variant) {
    case 1: // soft thud
        out = Silence(0.4f);
        AddPartial(out, 0, 150, 55, 0.04f, 0.09f, 1.0f);
        AddNoiseBurst(out, 101, 0, 600, 0.7f, 0.012f, 0.6f);
        NormalisePeak(out, 0.8f);
        break;
    case 2: // wooden knock
        out = Silence(0.35f);
        AddPartial(out, 0, 330, 310, 0.02f, 0.07f, 0.9f);
        AddPartial(out, 0, 790, 770, 0.02f, 0.05f, 0.5f);
        AddPartial(out, 0, 1370, 1350, 0.02f, 0.03f, 0.3f);
        AddNoiseBurst(out, 202, 0, 2500, 1.0f, 0.006f, 0.8f);
        NormalisePeak(out, 0.75f);
        break;
    case 3: // metal clank
        out = Silence(1.2f);
        {
            // The enclosing braces are needed: C++ does not let a switch jump to a later label
            // past an initialised variable that is still in scope.
            struct Mode {
                float hz, decay, level;
            };
            // Inharmonic modes of a struck plate.
            constexpr Mode kModes[] = {
                {523, 0.45f, 0.6f}, {1187, 0.35f, 0.45f}, {1693, 0.28f, 0.35f}, {2411, 0.2f, 0.25f}, {3320, 0.12f, 0.2f}};
            // Each mode starts 1% sharp and settles within a few hundredths of a second, for
            // instance from 528 to 523 Hz. Higher modes have shorter decays, so the ring darkens
            // as it dies.
            for (const Mode& m : kModes) AddPartial(out, 0, m.hz * 1.01f, m.hz, 0.01f, m.decay, m.level);
        }
        AddNoiseBurst(out, 303, 0, 4200, 1.5f, 0.008f, 0.9f);
        NormalisePeak(out, 0.7f);
        break;
    default: // heavy stone
        out = Silence(0.6f);
        AddPartial(out, 0, 120, 45, 0.05f, 0.14f, 1.0f);
        AddNoiseBurst(out, 404, 0, 700, 0.6f, 0.09f, 1.1f);
        // A second, weaker burst 35 ms after the first.
        AddNoiseBurst(out, 405, 0.035f, 1200, 0.8f, 0.04f, 0.4f);
        NormalisePeak(out, 0.85f);
        break;
    }
    // The partials have not died out at the buffer's end: the thud's envelope is still about 0.012
    // at 0.4 s, which would click if cut off there.
    Fade(out, 1, 0, 0.02f);
    return {1, std::move(out)};
}

SynthClip Coin() {
    std::vector<float> out = Silence(0.5f);
    double phase = 0;
    OnePole soften;
    soften.SetCutoff(5000);
    for (size_t i = 0; i < out.size(); ++i) {
        const float t = static_cast<float>(i) / kRate;
        const bool second = t >= 0.075f;
        const float hz = second ? 1318.5f : 987.8f;
        const float local = second ? t - 0.075f : t;
        // The first note holds full level for 75 ms; the second starts from 1 and decays, so the
        // level does not jump at the change. The phase also runs on across it, with only the step
        // changing.
        const float env = second ? std::exp(-local / 0.12f) : 1.0f;
        const double step = hz / kRate;
        const float tone = 0.55f * Pulse(phase, step, 0.5) + 0.45f * Sine(phase);
        out[i] = soften.Low(tone) * env * std::min(1.0f, t * 1000.0f);
        phase += step;
        // The step is far below one turn, so a single subtraction is enough to keep the phase
        // under 1.
        if (phase >= 1) phase -= 1;
    }
    Fade(out, 1, 0, 0.03f);
    NormalisePeak(out, 0.6f);
    return {1, std::move(out)};
}

SynthClip Jump() {
    std::vector<float> out = Silence(0.32f);
    double phase = 0;
    Svf filter;
    filter.Set(3200, 0.8f);
    for (size_t i = 0; i < out.size(); ++i) {
        const float t = static_cast<float>(i) / kRate;
        // An exponential sweep of 1.6 octaves, from 240 Hz to about 728 Hz at the end, so the
        // pitch rises evenly to the ear.
        const float hz = 240.0f * std::exp2(t / 0.32f * 1.6f);
        const double step = hz / kRate;
        // The linear fall reaches zero exactly at the clip's 0.32 s, which is why no fade follows.
        // The length here, in the sweep and in Silence must change together.
        const float env = std::min(1.0f, t * 300.0f) * (1.0f - t / 0.32f);
        out[i] = filter.Low(Pulse(phase, step, 0.3)) * env;
        phase += step;
        if (phase >= 1) phase -= 1;
    }
    NormalisePeak(out, 0.6f);
    return {1, std::move(out)};
}

SynthClip ButtonPress() {
    std::vector<float> out = Silence(0.3f);
    AddNoiseBurst(out, 505, 0, 3200, 1.4f, 0.004f, 0.7f);
    AddPartial(out, 0, 140, 95, 0.02f, 0.05f, 0.9f);
    AddNoiseBurst(out, 506, 0.07f, 2400, 1.4f, 0.003f, 0.35f);
    // Confirming blip: two quick rising tones.
    for (auto [start, hz] : {std::pair{0.05f, 1180.f}, std::pair{0.11f, 1580.f}}) {
        double phase = 0;
        const size_t first = static_cast<size_t>(start * kRate);
        for (size_t i = first; i < out.size(); ++i) {
            const float t = static_cast<float>(i - first) / kRate;
            // Each tone lasts 90 ms, so the first (from 0.05 s) still sounds when the second
            // enters at 0.11 s; they are added, not overwritten.
            if (t > 0.09f) break;
            const float env = std::min(1.0f, t * 800.0f) * std::exp(-t / 0.03f);
            out[i] += 0.3f * env * Triangle(phase);
            phase += hz / kRate;
        }
    }
    Fade(out, 1, 0, 0.02f);
    NormalisePeak(out, 0.7f);
    return {1, std::move(out)};
}

SynthClip Click() {
    std::vector<float> out = Silence(0.05f);
    AddPartial(out, 0, 2100, 1700, 0.004f, 0.006f, 0.8f);
    AddNoiseBurst(out, 606, 0, 5000, 1.0f, 0.0015f, 0.6f);
    Fade(out, 1, 0, 0.01f);
    NormalisePeak(out, 0.5f);
    return {1, std::move(out)};
}

SynthClip Explosion() {
    std::vector<float> out = Silence(2.2f);
    Noise noise(0xb00b);
    Svf body;
    for (size_t i = 0; i < out.size(); ++i) {
        const float t = static_cast<float>(i) / kRate;
        // The cutoff falls from 5150 Hz towards 150 Hz, turning the bright blast into a dull
        // rumble.
        body.Set(150.0f + 5000.0f * std::exp(-t / 0.22f), 0.8f);
        const float env = std::min(1.0f, t * 400.0f) * std::exp(-t / 0.5f);
        out[i] = body.Low(noise.Next()) * env;
    }
    AddPartial(out, 0, 95, 32, 0.25f, 0.4f, 0.8f);
    // Crackle: sparse bright pops over the first second.
    Noise pops(0xc0c0);
    for (int k = 0; k < 28; ++k) {
        // Multiplying two draws crowds the pops towards the start, and later ones are quieter. All
        // pops draw from one sequence, so an additional draw in this loop would shift each pop
        // after it.
        const float at = 0.05f + pops.Uniform() * pops.Uniform() * 1.0f;
        AddNoiseBurst(out, 700u + static_cast<std::uint32_t>(k), at, 1500.0f + 2500.0f * pops.Uniform(), 1.2f, 0.004f, 0.35f * (1.0f - at));
    }
    Fade(out, 1, 0, 0.3f);
    NormalisePeak(out, 0.89f);
    return {1, std::move(out)};
}

SynthClip AdJingle() {
    std::vector<float> out = Silence(2.6f);
    // Two-operator frequency modulation: a sine at twice the note's frequency shifts the carrier's
    // phase.
    auto bell = [&](float start, float note, float hold, float level) {
        const float hz = NoteHz(note);
        double carrier = 0, modulator = 0;
        const size_t first = static_cast<size_t>(start * kRate);
        for (size_t i = first; i < out.size(); ++i) {
            const float t = static_cast<float>(i - first) / kRate;
            const float env = Adsr(t, hold, 0.005f, 0.25f, 0.45f, 0.35f);
            if (t > hold + 0.35f) break;
            // The modulation depth falls from 2.1 to 0.3, giving a bright strike and a purer ring.
            // It is in radians, hence the division by kTwoPi for Sine, which takes turns.
            const float index = 1.8f * std::exp(-t / 0.15f) + 0.3f;
            out[i] += level * env * Sine(carrier + index * Sine(modulator) / kTwoPi);
            carrier += hz / kRate;
            modulator += 2.0 * hz / kRate;
        }
    };
    const float notes[] = {72, 76, 79, 84, 79, 84};
    for (int k = 0; k < 6; ++k) bell(0.14f * static_cast<float>(k), notes[k], 0.12f, 0.5f);
    // The closing chord enters at 0.9 s, over the tail of the last run note (0.70 + 0.12 + 0.35 =
    // 1.17 s), and ends at 2.35 s, inside the 2.6 s buffer.
    for (float n : {72.f, 76.f, 79.f, 84.f}) bell(0.9f, n, 1.1f, 0.3f);
    Fade(out, 1, 0, 0.2f);
    NormalisePeak(out, 0.8f);
    return {1, std::move(out)};
}
} // namespace

const std::vector<std::string>& ClipSynth::Names() {
    // Has answers from this list while Make has its own chain of comparisons, so a new clip must
    // be entered in both.
    static const std::vector<std::string> names{"Roll",        "Impact1", "Impact2",   "Impact3",  "Impact4", "Coin",   "Jump",
                                                "ButtonPress", "Click",   "Explosion", "AdJingle", "Music1",  "Music2", "Music3"};
    return names;
}

bool ClipSynth::Has(std::string_view name) {
    const auto& names = Names();
    return std::find(names.begin(), names.end(), name) != names.end();
}

// Synthesises anew on each call, so a caller that wants the clip again should keep the result.
std::optional<SynthClip> ClipSynth::Make(std::string_view name) {
    if (name == "Roll") return Roll();
    if (name == "Impact1") return Impact(1);
    if (name == "Impact2") return Impact(2);
    if (name == "Impact3") return Impact(3);
    if (name == "Impact4") return Impact(4);
    if (name == "Coin") return Coin();
    if (name == "Jump") return Jump();
    if (name == "ButtonPress") return ButtonPress();
    if (name == "Click") return Click();
    if (name == "Explosion") return Explosion();
    if (name == "AdJingle") return AdJingle();
    // A piece number of 0 means the name is not a soundtrack piece and falls through to the empty
    // result.
    if (const int piece = MusicSynth::PieceNumber(name)) return MusicSynth::Compose(piece);
    return std::nullopt;
}

} // namespace rk

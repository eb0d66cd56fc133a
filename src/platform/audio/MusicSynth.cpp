#include "platform/audio/MusicSynth.h"

#include "SynthKit.h"
#include "platform/audio/AudioFormat.h"

#include <algorithm>
#include <array>
#include <cmath>
#include <cstdint>
#include <map>
#include <string>
#include <tuple>

namespace rk {

namespace {
using namespace synth;

constexpr float kRate = static_cast<float>(kAudioSampleRate);
/// Filter sweeps are updated every this many frames (0.33 ms): smooth to the ear, far cheaper.
constexpr size_t kControlFrames = 16;

enum class Lead { Pluck, Soft, Square };
enum class BassLine { Octaves, RootFifth, Driving };

struct Style {
    std::uint32_t seed;
    float bpm;
    int root; ///< MIDI note of the key's root, around middle C
    std::array<int, 7> scale;
    std::array<int, 4> themeChords; ///< scale degrees of the chords of the first theme
    std::array<int, 4> secondChords; ///< and of the second theme
    Lead lead;
    BassLine bassLine;
    const char* kick; ///< 16 steps of a bar: 'x' hit, '.' nothing
    const char* snare;
    const char* hat; ///< 'x' closed, 'o' open
    const char* bass; ///< 'x' note start, '.' rest or hold
};

constexpr std::array<int, 7> kMajor{0, 2, 4, 5, 7, 9, 11};
constexpr std::array<int, 7> kMinor{0, 2, 3, 5, 7, 8, 10};
constexpr std::array<int, 7> kDorian{0, 2, 3, 5, 7, 9, 10};

const Style kStyles[3] = {
    {0x5eed01,
     116,
     60,
     kMajor,
     {0, 4, 5, 3},
     {5, 3, 0, 4},
     Lead::Pluck,
     BassLine::Octaves,
     "x...x...x...x...",
     "....x.......x...",
     "x.x.x.x.x.x.x.xo",
     "x.x.x.x.x.x.x.x."},
    {0x5eed02,
     92,
     57,
     kMinor,
     {0, 5, 2, 6},
     {3, 0, 5, 4},
     Lead::Soft,
     BassLine::RootFifth,
     "x.......x.x.....",
     "....x.......x...",
     "xxxxxxxxxxxxxxxx",
     "x.....x...x....."},
    {0x5eed03,
     138,
     62,
     kDorian,
     {0, 3, 6, 0},
     {2, 3, 0, 6},
     Lead::Square,
     BassLine::Driving,
     "x.....x...x.....",
     "....x.......x..x",
     "x.x.x.x.x.x.x.xo",
     "x.xxx.xxx.xxx.xx"},
};

enum class Part { Intro, Theme, Second, Breakdown, Ending };
struct Section {
    Part part;
    int bars;
};
constexpr Section kForm[] = {{Part::Intro, 4}, {Part::Theme, 8},  {Part::Second, 8}, {Part::Breakdown, 4},
                             {Part::Theme, 8}, {Part::Second, 8}, {Part::Ending, 2}};

struct Note {
    int step; ///< start, in sixteenths of its phrase
    int length; ///< in sixteenths
    int degree; ///< scale degree above the key's root (7 = an octave up)
};

int DegreeToSemitones(const Style& s, int degree) {
    const int octave = degree >= 0 ? degree / 7 : (degree - 6) / 7;
    return 12 * octave + s.scale[static_cast<size_t>(degree - 7 * octave)];
}

bool IsChordTone(int degree, int chord) {
    const int d = ((degree - chord) % 7 + 7) % 7;
    return d == 0 || d == 2 || d == 4;
}

/// A four-bar melody over `chords`: rhythm from a small set of one-bar patterns, chord tones on
/// the strong beats, steps of the scale between them, ending on the last chord's root.
std::vector<Note> MakePhrase(std::uint32_t seed, const std::array<int, 4>& chords) {
    static const char* const kRhythms[] = {"x-x-x-..x-x-x---", "x--x--x-x---x-x-", "x-.xx-.xx-x-x---",
                                           "x---x-x-x-x-x---", "..x-x-x-x--x----", "x-x-x-x-x--.x-x-"};
    Noise rng(seed);
    std::vector<Note> notes;
    int current = 9;
    for (int bar = 0; bar < 4; ++bar) {
        const int chord = chords[static_cast<size_t>(bar)];
        const char* rhythm = bar == 3 ? "x-x-x-----------" : kRhythms[rng.Below(6)];
        for (int step = 0; step < 16; ++step) {
            if (rhythm[step] != 'x') continue;
            int length = 1;
            while (step + length < 16 && rhythm[step + length] == '-') ++length;
            const bool strong = step % 4 == 0;
            const bool last = bar == 3 && step == 4;
            if (last) {
                int best = -100;
                for (int d = 5; d <= 16; ++d)
                    if ((d - chord + 7) % 7 == 0 && std::abs(d - current) < std::abs(best - current)) best = d;
                current = best;
                length = 12;
            } else if (strong) {
                int best = -100;
                for (int d = 5; d <= 16; ++d)
                    if (IsChordTone(d, chord) &&
                        (std::abs(d - current) < std::abs(best - current) ||
                         (std::abs(d - current) == std::abs(best - current) && rng.Below(2) == 0)))
                        best = d;
                current = best;
            } else {
                static const int kMoves[] = {-2, -1, -1, 1, 1, 2, 0, -1, 1, 3};
                current = std::clamp(current + kMoves[rng.Below(10)], 5, 16);
            }
            notes.push_back({bar * 16 + step, length, current});
        }
    }
    return notes;
}

class Track {
public:
    Track(const Style& style, size_t frames) : style_(style), left_(frames), right_(frames) {}

    size_t StepFrame(long step) const { return static_cast<size_t>(std::lround(static_cast<double>(step) * StepSeconds() * kRate)); }
    double StepSeconds() const { return 60.0 / style_.bpm / 4.0; }

    void AddStereo(size_t at, const std::vector<float>& hit, float level, float pan) {
        const float l = level * std::min(1.0f, 1.0f - pan), r = level * std::min(1.0f, 1.0f + pan);
        for (size_t i = 0; i < hit.size() && at + i < left_.size(); ++i) {
            left_[at + i] += hit[i] * l;
            right_[at + i] += hit[i] * r;
        }
    }

    /// A lead note with its ping-pong echo of three sixteenths, mixed straight into the sum
    /// (the echo is linear, so a note's echoes are the note again, later and softer).
    void LeadNote(size_t at, float seconds, float note, float level) {
        const std::vector<float>& sound = Cached(0, note, seconds, [&] { return RenderLead(seconds, note); });
        const size_t delay = StepFrame(3);
        AddMono(left_, at, sound, level);
        AddMono(right_, at, sound, level);
        AddMono(left_, at + delay, sound, level * 0.32f);
        AddMono(right_, at + 2 * delay, sound, level * 0.22f);
        AddMono(left_, at + 3 * delay, sound, level * 0.12f);
    }

    void BassNote(size_t at, float seconds, float note, float level) {
        const std::vector<float>& sound = Cached(1, note, seconds, [&] { return RenderBass(seconds, note); });
        AddMono(left_, at, sound, level);
        AddMono(right_, at, sound, level);
    }

    /// A chord pad: `sound` holds the left and then the right channel.
    void PadChord(size_t at, float seconds, const std::array<float, 3>& notes, float level) {
        const std::vector<float>& sound =
            Cached(2, notes[0] * 10000 + notes[1] * 100 + notes[2], seconds, [&] { return RenderPad(seconds, notes); });
        const size_t half = sound.size() / 2;
        for (size_t i = 0; i < half && at + i < left_.size(); ++i) {
            left_[at + i] += level * sound[i];
            right_[at + i] += level * sound[half + i];
        }
    }

    /// The finished piece, interleaved.
    SynthClip Finish(float fadeOutSeconds) {
        Master(fadeOutSeconds);
        std::vector<float> out(left_.size() * 2);
        for (size_t i = 0; i < left_.size(); ++i) {
            out[2 * i] = left_[i];
            out[2 * i + 1] = right_[i];
        }
        return {2, std::move(out)};
    }

    /// The finished piece as interleaved 16-bit samples, made from the two channels without a
    /// float copy of the whole piece in between.
    std::vector<std::int16_t> FinishPcm16(float fadeOutSeconds) {
        Master(fadeOutSeconds);
        std::vector<std::int16_t> out(left_.size() * 2);
        const auto pcm = [](float v) { return static_cast<std::int16_t>(std::lround(std::clamp(v, -1.0f, 1.0f) * 32767.0f)); };
        for (size_t i = 0; i < left_.size(); ++i) {
            out[2 * i] = pcm(left_[i]);
            out[2 * i + 1] = pcm(right_[i]);
        }
        return out;
    }

private:
    struct NoteKey {
        int kind;
        float note;
        float seconds;
        bool operator<(const NoteKey& o) const { return std::tie(kind, note, seconds) < std::tie(o.kind, o.note, o.seconds); }
    };

    /// Every note starts from the same oscillator and filter state, so a note of one pitch and
    /// length always sounds the same: each is rendered once and mixed in wherever it recurs.
    template <class Render>
    const std::vector<float>& Cached(int kind, float note, float seconds, Render render) {
        const NoteKey key{kind, note, seconds};
        auto it = notes_.find(key);
        if (it == notes_.end()) it = notes_.emplace(key, render()).first;
        return it->second;
    }

    static void AddMono(std::vector<float>& into, size_t at, const std::vector<float>& sound, float level) {
        for (size_t i = 0; i < sound.size() && at + i < into.size(); ++i) into[at + i] += level * sound[i];
    }

    std::vector<float> RenderLead(float seconds, float note) const {
        const float hz = NoteHz(note);
        double phase = 0;
        Svf filter;
        const float release = style_.lead == Lead::Soft ? 0.25f : 0.08f;
        std::vector<float> out(static_cast<size_t>((seconds + release) * kRate));
        for (size_t i = 0; i < out.size(); ++i) {
            const float t = static_cast<float>(i) / kRate;
            float s = 0;
            double step = hz / kRate;
            switch (style_.lead) {
            case Lead::Pluck:
                if (i % kControlFrames == 0) filter.Set(700.0f + 3200.0f * std::exp(-t / 0.12f), 1.1f);
                s = filter.Low(Pulse(phase, step, 0.3)) * Adsr(t, seconds, 0.004f, 0.18f, 0.4f, release);
                break;
            case Lead::Soft: {
                const float vibrato = t > 0.18f ? 0.004f * Sine(5.2 * t) : 0.0f;
                step *= 1.0 + vibrato;
                s = (0.8f * Triangle(phase) + 0.3f * Sine(2.0 * phase)) * Adsr(t, seconds, 0.03f, 0.3f, 0.7f, release);
                break;
            }
            case Lead::Square: {
                const float vibrato = t > 0.12f ? 0.003f * Sine(6.0 * t) : 0.0f;
                step *= 1.0 + vibrato;
                if (i == 0) filter.Set(2600.0f, 0.8f);
                s = filter.Low(Pulse(phase, step, 0.5)) * Adsr(t, seconds, 0.004f, 0.1f, 0.6f, release);
                break;
            }
            }
            out[i] = s;
            phase += step;
            if (phase >= 1) phase -= 1;
        }
        return out;
    }

    static std::vector<float> RenderBass(float seconds, float note) {
        const float hz = NoteHz(note);
        double phase = 0;
        Svf filter;
        std::vector<float> out(static_cast<size_t>((seconds + 0.05f) * kRate));
        const double step = hz / kRate;
        for (size_t i = 0; i < out.size(); ++i) {
            const float t = static_cast<float>(i) / kRate;
            if (i % kControlFrames == 0) filter.Set(380.0f + 1400.0f * std::exp(-t / 0.08f), 1.3f);
            out[i] = (filter.Low(Saw(phase, step)) + 0.6f * Sine(phase)) * Adsr(t, seconds, 0.003f, 0.12f, 0.65f, 0.05f);
            phase += step;
            if (phase >= 1) phase -= 1;
        }
        return out;
    }

    /// Detuned saws, slightly flat on the left and sharp on the right, softened: a wide pad.
    static std::vector<float> RenderPad(float seconds, const std::array<float, 3>& notes) {
        OnePole warmL, warmR;
        warmL.SetCutoff(1400);
        warmR.SetCutoff(1400);
        const size_t count = static_cast<size_t>((seconds + 0.4f) * kRate);
        std::vector<float> out(2 * count);
        std::array<double, 3> pl{}, pr{}, sl{}, sr{};
        for (size_t k = 0; k < 3; ++k) {
            sl[k] = NoteHz(notes[k] - 0.07f) / kRate;
            sr[k] = NoteHz(notes[k] + 0.07f) / kRate;
            pl[k] = 0.13 * static_cast<double>(k);
            pr[k] = 0.31 * static_cast<double>(k) + 0.5;
        }
        for (size_t i = 0; i < count; ++i) {
            const float t = static_cast<float>(i) / kRate;
            const float env = Adsr(t, seconds, 0.35f, 0.5f, 0.8f, 0.4f);
            float l = 0, r = 0;
            for (size_t k = 0; k < 3; ++k) {
                l += Saw(pl[k], sl[k]);
                r += Saw(pr[k], sr[k]);
                pl[k] += sl[k];
                pr[k] += sr[k];
                if (pl[k] >= 1) pl[k] -= 1;
                if (pr[k] >= 1) pr[k] -= 1;
            }
            out[i] = env * warmL.Low(l);
            out[count + i] = env * warmR.Low(r);
        }
        return out;
    }

    /// Fades both channels in and out and scales them together to the shared peak level; the
    /// rendered notes go first, which keeps the composer's peak lower.
    void Master(float fadeOutSeconds) {
        notes_.clear();
        Fade(left_, 1, 0.01f, fadeOutSeconds);
        Fade(right_, 1, 0.01f, fadeOutSeconds);
        float largest = 0;
        for (const std::vector<float>* channel : {&left_, &right_})
            for (float v : *channel) largest = std::max(largest, std::fabs(v));
        if (largest <= 0) return;
        const float scale = 0.89f / largest;
        for (std::vector<float>* channel : {&left_, &right_})
            for (float& v : *channel) v *= scale;
    }

    const Style& style_;
    std::vector<float> left_, right_;
    std::map<NoteKey, std::vector<float>> notes_;
};

std::vector<float> KickHit() {
    std::vector<float> hit(static_cast<size_t>(0.35f * kRate));
    double phase = 0;
    for (size_t i = 0; i < hit.size(); ++i) {
        const float t = static_cast<float>(i) / kRate;
        const float hz = 48.0f + 115.0f * std::exp(-t / 0.03f);
        hit[i] = Sine(phase) * std::exp(-t / 0.13f) * std::min(1.0f, t * 2000.0f);
        phase += hz / kRate;
    }
    return hit;
}

std::vector<float> SnareHit() {
    std::vector<float> hit(static_cast<size_t>(0.25f * kRate));
    Noise noise(0x5a5a);
    Svf band;
    band.Set(1900, 0.7f);
    double phase = 0;
    for (size_t i = 0; i < hit.size(); ++i) {
        const float t = static_cast<float>(i) / kRate;
        hit[i] = 0.5f * Sine(phase) * std::exp(-t / 0.045f) + 1.3f * band.Band(noise.Next()) * std::exp(-t / 0.075f);
        phase += 190.0 / kRate;
    }
    return hit;
}

std::vector<float> HatHit(float decay, std::uint32_t seed) {
    std::vector<float> hit(static_cast<size_t>((decay * 6 + 0.01f) * kRate));
    Noise noise(seed);
    OnePole a, b;
    a.SetCutoff(6500);
    b.SetCutoff(6500);
    for (size_t i = 0; i < hit.size(); ++i) {
        const float t = static_cast<float>(i) / kRate;
        hit[i] = b.High(a.High(noise.Next())) * std::exp(-t / decay);
    }
    return hit;
}
} // namespace

float MusicSynth::TempoBpm(int number) { return number < 1 || number > kPieceCount ? 0.0f : kStyles[number - 1].bpm; }

int MusicSynth::PieceNumber(std::string_view name) {
    for (int n = 1; n <= kPieceCount; ++n)
        if (name == "Music" + std::to_string(n)) return n;
    return 0;
}

size_t MusicSynth::Frames(int number) {
    if (number < 1 || number > kPieceCount) return 0;
    int bars = 0;
    for (const Section& s : kForm) bars += s.bars;
    // The form, then a second and a half for the last notes' release and echo.
    return static_cast<size_t>((bars * 240.0 / kStyles[number - 1].bpm + 1.5) * kRate);
}

namespace {

/// Plays the score of `style` into `track`.
void Score(const Style& style, Track& track) {

    const std::vector<float> kick = KickHit(), snare = SnareHit(), closedHat = HatHit(0.012f, 0x4a7), openHat = HatHit(0.07f, 0x4a8);
    const std::vector<Note> theme = MakePhrase(style.seed * 7 + 1, style.themeChords);
    const std::vector<Note> answer = MakePhrase(style.seed * 7 + 2, style.themeChords);
    const std::vector<Note> second = MakePhrase(style.seed * 7 + 3, style.secondChords);
    const std::vector<Note> secondAnswer = MakePhrase(style.seed * 7 + 4, style.secondChords);
    Noise humanise(style.seed ^ 0xabcdef);

    const float step = static_cast<float>(track.StepSeconds());
    int bar = 0;
    for (const Section& section : kForm) {
        const bool secondTheme = section.part == Part::Second;
        const auto& chords = secondTheme ? style.secondChords : style.themeChords;
        for (int b = 0; b < section.bars; ++b, ++bar) {
            const long first = static_cast<long>(bar) * 16;
            const int chord = chords[static_cast<size_t>(b % 4)];
            const bool lastBar = b == section.bars - 1;
            const bool drums = section.part != Part::Breakdown;

            // Drums, with a snare fill closing each section.
            for (int s = 0; s < 16; ++s) {
                const size_t at = track.StepFrame(first + s);
                const float accent = 0.9f + 0.1f * humanise.Uniform();
                if (drums && style.kick[s] == 'x') track.AddStereo(at, kick, 0.95f, 0);
                const bool fill = lastBar && section.part != Part::Ending && s >= 12;
                if (drums && section.part != Part::Intro && (style.snare[s] == 'x' || fill))
                    track.AddStereo(at, snare, (fill && style.snare[s] != 'x' ? 0.4f : 0.6f) * accent, 0.05f);
                if (style.hat[s] != '.' && (drums || s % 2 == 0)) {
                    const float level = (s % 4 == 0 ? 0.3f : 0.2f) * accent * (section.part == Part::Breakdown ? 0.6f : 1.0f);
                    track.AddStereo(at, style.hat[s] == 'o' ? openHat : closedHat, level, 0.3f);
                }
            }

            // Bass: the chord's root an octave or two below, on the style's pattern.
            const float root = static_cast<float>(style.root - 24 + DegreeToSemitones(style, chord));
            if (section.part == Part::Breakdown) {
                track.BassNote(track.StepFrame(first), 15 * step, root, 0.4f);
            } else {
                int onset = 0;
                for (int s = 0; s < 16; ++s) {
                    if (style.bass[s] != 'x') continue;
                    int length = 1;
                    while (s + length < 16 && style.bass[s + length] != 'x') ++length;
                    float note = root;
                    if (style.bassLine == BassLine::Octaves && onset % 2 == 1) note += 12;
                    if (style.bassLine == BassLine::RootFifth && onset == 1) note += 7;
                    if (style.bassLine == BassLine::Driving && s % 4 == 2) note += 12;
                    track.BassNote(track.StepFrame(first + s), std::min(length, 4) * step * 0.85f, note, 0.5f);
                    ++onset;
                }
            }

            // Chord pad: the triad around middle C, a bar long.
            std::array<float, 3> triad{};
            for (int k = 0; k < 3; ++k)
                triad[static_cast<size_t>(k)] =
                    static_cast<float>(style.root + DegreeToSemitones(style, chord + 2 * k) - (chord > 3 ? 12 : 0));
            const float padLevel = section.part == Part::Breakdown ? 0.16f : secondTheme ? 0.12f : 0.08f;
            track.PadChord(track.StepFrame(first), 15.5f * step, triad, padLevel);
        }
    }

    // The lead melody: a phrase and its answer per eight bars of a theme, the theme's melody
    // again over the breakdown.
    bar = 0;
    for (const Section& section : kForm) {
        const std::vector<Note>* phrases[2] = {nullptr, nullptr};
        if (section.part == Part::Theme) phrases[0] = &theme, phrases[1] = &answer;
        if (section.part == Part::Second) phrases[0] = &second, phrases[1] = &secondAnswer;
        if (section.part == Part::Breakdown) phrases[0] = &theme;
        for (int half = 0; half < 2; ++half) {
            if (!phrases[half]) continue;
            const long first = static_cast<long>(bar + 4 * half) * 16;
            for (const Note& n : *phrases[half]) {
                const float note = static_cast<float>(style.root + DegreeToSemitones(style, n.degree));
                track.LeadNote(track.StepFrame(first + n.step), n.length * step * 0.9f, note, 0.32f);
            }
        }
        bar += section.bars;
    }
}

float FadeOutSeconds(const Style& style) { return static_cast<float>(240.0 / style.bpm * 1.5); }

} // namespace

SynthClip MusicSynth::Compose(int number) {
    if (number < 1 || number > kPieceCount) return {};
    const Style& style = kStyles[number - 1];
    Track track(style, MusicSynth::Frames(number));
    Score(style, track);
    return track.Finish(FadeOutSeconds(style));
}

std::vector<std::int16_t> MusicSynth::ComposePcm16(int number) {
    if (number < 1 || number > kPieceCount) return {};
    const Style& style = kStyles[number - 1];
    Track track(style, MusicSynth::Frames(number));
    Score(style, track);
    return track.FinishPcm16(FadeOutSeconds(style));
}

} // namespace rk

#include "platform/audio/MusicSynth.h"

#include "SynthKit.h"
#include "platform/audio/AudioFormat.h"

#include <algorithm>
#include <array>
#include <cmath>
#include <cstdint>
#include <memory>
#include <numeric>
#include <string>
#include <vector>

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

/// One sound of the score: a drum hit, or a note of the lead, the bass or the pads, starting at
/// a frame of the piece, mixed into one or both channels at a level.
struct Event {
    enum class Sound : std::uint8_t { Hit, Lead, Bass, Pad };
    size_t at = 0; ///< first frame
    size_t length = 0; ///< frames of its sound
    Sound sound = Sound::Hit;
    std::uint8_t hit = 0; ///< which drum hit
    bool toLeft = true, toRight = true;
    float left = 0, right = 0; ///< the level into each channel
    float seconds = 0; ///< how long a note is held
    std::array<float, 3> notes{}; ///< a note's pitch (MIDI), or a pad's three
};

/// The drum hits a score plays (each a short mono sound, mixed in wherever it recurs).
enum Hit : std::uint8_t { kKick, kSnare, kClosedHat, kOpenHat, kHitCount };

/// The score of a piece as it is written down: every sound in the order the composer adds them,
/// which is the order they are summed in, so a frame's sum is the same whichever block it is
/// made in.
class Sheet {
public:
    Sheet(const Style& style, size_t frames, std::vector<Event>& events) : style_(style), frames_(frames), events_(events) {}

    size_t StepFrame(long step) const { return static_cast<size_t>(std::lround(static_cast<double>(step) * StepSeconds() * kRate)); }
    double StepSeconds() const { return 60.0 / style_.bpm / 4.0; }

    void AddStereo(size_t at, Hit hit, size_t length, float level, float pan) {
        Event e = At(at, length, Event::Sound::Hit);
        e.hit = hit;
        e.left = level * std::min(1.0f, 1.0f - pan);
        e.right = level * std::min(1.0f, 1.0f + pan);
        Add(e);
    }

    /// A lead note with its ping-pong echo of three sixteenths (the echo is linear, so a note's
    /// echoes are the note again, later and softer).
    void LeadNote(size_t at, float seconds, float note, float level) {
        const float release = style_.lead == Lead::Soft ? 0.25f : 0.08f;
        const size_t length = static_cast<size_t>((seconds + release) * kRate);
        const size_t delay = StepFrame(3);
        Note(at, length, Event::Sound::Lead, seconds, note, level, true, true);
        Note(at + delay, length, Event::Sound::Lead, seconds, note, level * 0.32f, true, false);
        Note(at + 2 * delay, length, Event::Sound::Lead, seconds, note, level * 0.22f, false, true);
        Note(at + 3 * delay, length, Event::Sound::Lead, seconds, note, level * 0.12f, true, false);
    }

    void BassNote(size_t at, float seconds, float note, float level) {
        Note(at, static_cast<size_t>((seconds + 0.05f) * kRate), Event::Sound::Bass, seconds, note, level, true, true);
    }

    /// A chord pad, its left and right voices slightly detuned apart.
    void PadChord(size_t at, float seconds, const std::array<float, 3>& notes, float level) {
        Event e = At(at, static_cast<size_t>((seconds + 0.4f) * kRate), Event::Sound::Pad);
        e.seconds = seconds;
        e.notes = notes;
        e.left = e.right = level;
        Add(e);
    }

private:
    Event At(size_t at, size_t length, Event::Sound sound) const {
        Event e;
        e.at = at;
        e.length = length;
        e.sound = sound;
        return e;
    }

    void Note(size_t at, size_t length, Event::Sound sound, float seconds, float note, float level, bool left, bool right) {
        Event e = At(at, length, sound);
        e.seconds = seconds;
        e.notes[0] = note;
        e.toLeft = left;
        e.toRight = right;
        e.left = e.right = level;
        Add(e);
    }

    /// What would sound only past the piece's end is left out.
    void Add(const Event& e) {
        if (e.at < frames_ && e.length > 0) events_.push_back(e);
    }

    const Style& style_;
    size_t frames_;
    std::vector<Event>& events_;
};

/// A sound of the score while it plays: where in its sound it is and its oscillators' and
/// filters' state, so it goes on from block to block exactly as when it is made in one go.
/// Every note starts from the same state, so a note of one pitch and length always sounds the same.
struct Sounding {
    std::uint32_t event = 0;
    size_t i = 0; ///< the next sample of its sound
    float hz = 0;
    double phase = 0;
    Svf filter;
    OnePole warmL, warmR;
    std::array<double, 3> pl{}, pr{}, sl{}, sr{};

    void Start(const Event& e) {
        i = 0;
        phase = 0;
        filter = Svf();
        if (e.sound == Event::Sound::Lead || e.sound == Event::Sound::Bass) hz = NoteHz(e.notes[0]);
        if (e.sound != Event::Sound::Pad) return;
        warmL = OnePole();
        warmR = OnePole();
        warmL.SetCutoff(1400);
        warmR.SetCutoff(1400);
        for (size_t k = 0; k < 3; ++k) {
            sl[k] = NoteHz(e.notes[k] - 0.07f) / kRate;
            sr[k] = NoteHz(e.notes[k] + 0.07f) / kRate;
            pl[k] = 0.13 * static_cast<double>(k);
            pr[k] = 0.31 * static_cast<double>(k) + 0.5;
        }
    }

    float NextLead(const Event& e, Lead lead) {
        const float seconds = e.seconds;
        const float release = lead == Lead::Soft ? 0.25f : 0.08f;
        const float t = static_cast<float>(i) / kRate;
        float s = 0;
        double step = hz / kRate;
        switch (lead) {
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
        phase += step;
        if (phase >= 1) phase -= 1;
        ++i;
        return s;
    }

    float NextBass(const Event& e) {
        const float t = static_cast<float>(i) / kRate;
        const double step = hz / kRate;
        if (i % kControlFrames == 0) filter.Set(380.0f + 1400.0f * std::exp(-t / 0.08f), 1.3f);
        const float s = (filter.Low(Saw(phase, step)) + 0.6f * Sine(phase)) * Adsr(t, e.seconds, 0.003f, 0.12f, 0.65f, 0.05f);
        phase += step;
        if (phase >= 1) phase -= 1;
        ++i;
        return s;
    }

    /// Detuned saws, slightly flat on the left and sharp on the right, softened: a wide pad.
    void NextPad(const Event& e, float& left, float& right) {
        const float t = static_cast<float>(i) / kRate;
        const float env = Adsr(t, e.seconds, 0.35f, 0.5f, 0.8f, 0.4f);
        float l = 0, r = 0;
        for (size_t k = 0; k < 3; ++k) {
            l += Saw(pl[k], sl[k]);
            r += Saw(pr[k], sr[k]);
            pl[k] += sl[k];
            pr[k] += sr[k];
            if (pl[k] >= 1) pl[k] -= 1;
            if (pr[k] >= 1) pr[k] -= 1;
        }
        left = env * warmL.Low(l);
        right = env * warmR.Low(r);
        ++i;
    }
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

/// Writes the score of `style` on `track`; `hits` holds the drum hits it plays.
void Score(const Style& style, const std::array<std::vector<float>, kHitCount>& hits, Sheet& track) {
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
                if (drums && style.kick[s] == 'x') track.AddStereo(at, kKick, hits[kKick].size(), 0.95f, 0);
                const bool fill = lastBar && section.part != Part::Ending && s >= 12;
                if (drums && section.part != Part::Intro && (style.snare[s] == 'x' || fill))
                    track.AddStereo(at, kSnare, hits[kSnare].size(), (fill && style.snare[s] != 'x' ? 0.4f : 0.6f) * accent, 0.05f);
                if (style.hat[s] != '.' && (drums || s % 2 == 0)) {
                    const float level = (s % 4 == 0 ? 0.3f : 0.2f) * accent * (section.part == Part::Breakdown ? 0.6f : 1.0f);
                    const Hit hat = style.hat[s] == 'o' ? kOpenHat : kClosedHat;
                    track.AddStereo(at, hat, hits[hat].size(), level, 0.3f);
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

/// The loudest sample of each piece before it is scaled to its peak level, after its fades (the
/// music test checks them: a piece whose loudest sample is not kPeak was changed without them).
/// Known up front, so a piece can be played while it is made, a block at a time.
constexpr float kLoudest[3] = {2.0644598f, 1.76144278f, 1.97451854f};
/// The level the loudest sample of every piece is scaled to.
constexpr float kPeak = 0.89f;

/// A piece made as it plays: the score is written down once, and each block mixes the sounds
/// that sound in it, each going on from where the block before left it.
class PieceStream final : public SampleStream {
public:
    explicit PieceStream(int number)
        : style_(kStyles[number - 1]),
          frames_(MusicSynth::Frames(number)),
          fadeIn_(std::min(frames_, static_cast<size_t>(0.01f * kAudioSampleRate))),
          fadeOut_(std::min(frames_, static_cast<size_t>(FadeOutSeconds(style_) * kAudioSampleRate))),
          scale_(kPeak / kLoudest[number - 1]),
          hits_{KickHit(), SnareHit(), HatHit(0.012f, 0x4a7), HatHit(0.07f, 0x4a8)} {
        Sheet sheet(style_, frames_, events_);
        Score(style_, hits_, sheet);
        byStart_.resize(events_.size());
        std::iota(byStart_.begin(), byStart_.end(), 0u);
        std::stable_sort(byStart_.begin(), byStart_.end(), [&](std::uint32_t a, std::uint32_t b) { return events_[a].at < events_[b].at; });
        playing_.reserve(kMostSounding);
    }

    size_t Position() const override { return position_; }

    void Seek(size_t frame) override {
        position_ = frame;
        playing_.clear();
        for (std::uint32_t n = 0; n < events_.size(); ++n) {
            const Event& e = events_[n];
            if (e.at >= frame || e.at + e.length <= frame) continue;
            Sounding& s = playing_.emplace_back();
            s.event = n;
            s.Start(e);
            Skip(s, e, frame - e.at);
        }
        next_ = static_cast<size_t>(
            std::partition_point(byStart_.begin(), byStart_.end(), [&](std::uint32_t n) { return events_[n].at < frame; }) -
            byStart_.begin());
    }

    void Read(float* interleaved, size_t frames) override {
        while (frames > 0) {
            const size_t n = std::min(frames, kBlock);
            const size_t sounding = position_ < frames_ ? std::min(n, frames_ - position_) : 0;
            if (sounding > 0) MixBlock(interleaved, sounding);
            std::fill(interleaved + 2 * sounding, interleaved + 2 * n, 0.0f);
            position_ += n;
            interleaved += 2 * n;
            frames -= n;
        }
    }

private:
    static constexpr size_t kBlock = 256;
    static constexpr size_t kMostSounding = 256;

    /// Mixes the `frames` frames from position_ on (all inside the piece) into `out`.
    void MixBlock(float* out, size_t frames) {
        const size_t end = position_ + frames;
        while (next_ < byStart_.size() && events_[byStart_[next_]].at < end) {
            const std::uint32_t n = byStart_[next_++];
            Sounding s;
            s.event = n;
            s.Start(events_[n]);
            // Summed in the order the score was written.
            auto place =
                std::upper_bound(playing_.begin(), playing_.end(), n, [](std::uint32_t a, const Sounding& b) { return a < b.event; });
            playing_.insert(place, s);
        }
        std::fill(left_.begin(), left_.begin() + static_cast<long>(frames), 0.0f);
        std::fill(right_.begin(), right_.begin() + static_cast<long>(frames), 0.0f);
        for (Sounding& s : playing_) {
            const Event& e = events_[s.event];
            const size_t from = e.at > position_ ? e.at - position_ : 0;
            const size_t to = std::min(e.at + e.length, end) - position_;
            for (size_t j = from; j < to; ++j) Add(s, e, j);
        }
        std::erase_if(playing_, [&](const Sounding& s) { return s.i >= events_[s.event].length; });
        for (size_t j = 0; j < frames; ++j) {
            out[2 * j] = Master(left_[j], position_ + j);
            out[2 * j + 1] = Master(right_[j], position_ + j);
        }
    }

    /// Adds the next sample of `s` into frame `j` of the block.
    void Add(Sounding& s, const Event& e, size_t j) {
        float v = 0;
        switch (e.sound) {
        case Event::Sound::Hit:
            v = hits_[e.hit][s.i++];
            left_[j] += v * e.left;
            right_[j] += v * e.right;
            return;
        case Event::Sound::Pad: {
            float l = 0, r = 0;
            s.NextPad(e, l, r);
            left_[j] += e.left * l;
            right_[j] += e.right * r;
            return;
        }
        case Event::Sound::Lead:
            v = s.NextLead(e, style_.lead);
            break;
        case Event::Sound::Bass:
            v = s.NextBass(e);
            break;
        }
        if (e.toLeft) left_[j] += e.left * v;
        if (e.toRight) right_[j] += e.right * v;
    }

    /// Moves `s` on by `count` samples of its sound without mixing them.
    void Skip(Sounding& s, const Event& e, size_t count) {
        float l = 0, r = 0;
        for (size_t k = 0; k < count; ++k) {
            switch (e.sound) {
            case Event::Sound::Hit:
                ++s.i;
                break;
            case Event::Sound::Pad:
                s.NextPad(e, l, r);
                break;
            case Event::Sound::Lead:
                s.NextLead(e, style_.lead);
                break;
            case Event::Sound::Bass:
                s.NextBass(e);
                break;
            }
        }
    }

    /// The fades at both ends, then the scale to the peak level.
    float Master(float v, size_t frame) const {
        if (frame < fadeIn_) v *= static_cast<float>(frame) / static_cast<float>(fadeIn_);
        const size_t fromEnd = frames_ - 1 - frame;
        if (fromEnd < fadeOut_) v *= static_cast<float>(fromEnd) / static_cast<float>(fadeOut_);
        return v * scale_;
    }

    const Style& style_;
    size_t frames_, fadeIn_, fadeOut_;
    float scale_;
    std::array<std::vector<float>, kHitCount> hits_;
    std::vector<Event> events_; ///< in the order written
    std::vector<std::uint32_t> byStart_; ///< events_ by their first frame
    size_t next_ = 0; ///< the first of byStart_ not started yet
    std::vector<Sounding> playing_; ///< by event, the order they are summed in
    size_t position_ = 0;
    std::array<float, kBlock> left_{}, right_{};
};

} // namespace

SynthClip MusicSynth::Compose(int number) {
    std::unique_ptr<SampleStream> stream = Stream(number);
    if (!stream) return {};
    std::vector<float> samples(2 * Frames(number));
    stream->Read(samples.data(), Frames(number));
    return {2, std::move(samples)};
}

std::unique_ptr<SampleStream> MusicSynth::Stream(int number) {
    if (number < 1 || number > kPieceCount) return nullptr;
    return std::make_unique<PieceStream>(number);
}

} // namespace rk

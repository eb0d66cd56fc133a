#include "platform/audio/AudioFormat.h"
#include "platform/audio/ClipLibrary.h"
#include "platform/audio/ClipSynth.h"
#include "platform/audio/Mixer.h"
#include "platform/audio/MusicSynth.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <memory>
#include <string>
#include <vector>

namespace rk::test {
namespace {

/// One clip library for the whole file, as a run keeps its clips once made.
ClipLibrary& Library() {
    static ClipLibrary library;
    return library;
}

float PeakOf(const std::vector<float>& s) {
    float peak = 0;
    for (float x : s) peak = std::max(peak, std::fabs(x));
    return peak;
}

double RmsDecibels(const std::vector<float>& s, size_t from = 0, size_t to = SIZE_MAX) {
    to = std::min(to, s.size());
    double sum = 0;
    for (size_t i = from; i < to; ++i) sum += static_cast<double>(s[i]) * s[i];
    return 10 * std::log10(sum / static_cast<double>(to - from) + 1e-30);
}

TEST(ClipSynth, EverySoundEffectIsAudibleBelowFullScaleAndStartsAndEndsAtSilence) {
    for (const std::string& name : ClipSynth::Names()) {
        if (name.starts_with("Music")) continue;
        SCOPED_TRACE(name);
        std::optional<SynthClip> clip = ClipSynth::Make(name);
        ASSERT_TRUE(clip);
        ASSERT_EQ(clip->channels, 1);
        ASSERT_GT(clip->samples.size(), static_cast<size_t>(kAudioSampleRate / 50));
        const float peak = PeakOf(clip->samples);
        EXPECT_GE(peak, 0.45f);
        EXPECT_LE(peak, 0.9f); // at least 1 dB of headroom: nothing clips
        EXPECT_GT(RmsDecibels(clip->samples), -30.0);
        if (name != "Roll") {
            EXPECT_LT(std::fabs(clip->samples.front()), 0.05f);
            EXPECT_LT(std::fabs(clip->samples.back()), 0.01f);
        }
    }
}

TEST(ClipSynth, TheRollingSoundLoopsWithoutAJump) {
    std::optional<SynthClip> roll = ClipSynth::Make("Roll");
    ASSERT_TRUE(roll);
    const auto& s = roll->samples;
    float largestStep = 0;
    for (size_t i = 1; i < s.size(); ++i) largestStep = std::max(largestStep, std::fabs(s[i] - s[i - 1]));
    // Going round from the last sample to the first is a step like any other inside the clip.
    EXPECT_LE(std::fabs(s.front() - s.back()), largestStep);
    // And the level across the seam is within the range of levels found inside the clip.
    const size_t half = static_cast<size_t>(0.05 * kAudioSampleRate);
    double quietest = 0, loudest = -200;
    for (size_t at = 0; at + 2 * half <= s.size(); at += half) {
        const double level = RmsDecibels(s, at, at + 2 * half);
        quietest = std::min(quietest, level);
        loudest = std::max(loudest, level);
    }
    std::vector<float> seam(s.end() - static_cast<long>(half), s.end());
    seam.insert(seam.end(), s.begin(), s.begin() + static_cast<long>(half));
    EXPECT_GE(RmsDecibels(seam), quietest);
    EXPECT_LE(RmsDecibels(seam), loudest);
}

TEST(ClipSynth, UnknownNamesAreNotMade) {
    EXPECT_FALSE(ClipSynth::Make("Trumpet"));
    EXPECT_FALSE(ClipSynth::Has("Trumpet"));
    EXPECT_TRUE(ClipSynth::Has("Coin"));
}

TEST(ClipSynth, TheSameNameGivesTheSameSamplesEveryTime) {
    for (const char* name : {"Explosion", "Roll", "Music3"}) {
        SCOPED_TRACE(name);
        const AudioClip* kept = Library().Synthesised(name);
        std::optional<SynthClip> again = ClipSynth::Make(name);
        ASSERT_TRUE(kept && again);
        EXPECT_EQ(kept->Frames() * static_cast<size_t>(kept->Channels()), again->samples.size()); // known before rendering
        EXPECT_TRUE(kept->Samples() == again->samples);
    }
}

TEST(MusicSynth, APieceIsMadeAsItPlaysFromWhereItIsAndNoCopyOfItIsKept) {
    ClipLibrary library;
    AudioClip* piece = library.Synthesised("Music2");
    ASSERT_TRUE(piece);
    EXPECT_GT(piece->DurationSeconds(), 60.0);
    const std::vector<float> whole = MusicSynth::Compose(2).samples;
    ASSERT_EQ(whole.size(), 2 * piece->Frames());
    Mixer mixer;
    ChannelHandle channel = mixer.OpenChannel();
    VoiceHandle voice = mixer.Play(channel, *piece, 1, true);
    const size_t at = 10 * kAudioSampleRate;
    mixer.Advance(at); // a headless run keeps time without mixing
    EXPECT_TRUE(mixer.IsPlaying(voice));
    std::vector<float> out(2 * 4096);
    mixer.Render(out.data(), 4096);
    EXPECT_GT(PeakOf(out), 0.1f);
    EXPECT_TRUE(std::equal(out.begin(), out.end(), whole.begin() + 2 * static_cast<long>(at))) << "what plays is the piece itself";
    EXPECT_FALSE(piece->Rendered()) << "the piece is mixed a block at a time, never held whole";

    // Round the loop: the last frames, then the first ones, with nothing in between.
    mixer.Advance(piece->Frames() - at - 4096 - 100);
    mixer.Render(out.data(), 356);
    std::vector<float> seam(whole.end() - 200, whole.end());
    seam.insert(seam.end(), whole.begin(), whole.begin() + 512);
    EXPECT_TRUE(std::equal(seam.begin(), seam.end(), out.begin()));
    EXPECT_NEAR(mixer.PositionSeconds(voice), 256.0 / kAudioSampleRate, 1e-9);
    mixer.Stop(voice);
    EXPECT_FALSE(mixer.IsPlaying(voice));
}

TEST(MusicSynth, AStreamGivesTheSamplesOfTheWholePieceFromAnyPositionInBlocksOfAnySize) {
    for (int number = 1; number <= MusicSynth::kPieceCount; ++number) {
        const std::vector<float> whole = MusicSynth::Compose(number).samples;
        const size_t frames = MusicSynth::Frames(number);
        std::unique_ptr<SampleStream> stream = MusicSynth::Stream(number);
        ASSERT_TRUE(stream);
        // The start, inside long notes and pads, the closing fade and its last frame.
        for (size_t at : {size_t{0}, size_t{48000 * 7 + 13}, frames / 2 + 1001, frames - 30000, frames - 700}) {
            SCOPED_TRACE("Music" + std::to_string(number) + " from frame " + std::to_string(at));
            stream->Seek(at);
            std::vector<float> read;
            for (size_t size : {1, 255, 256, 257, 1000, 3000}) {
                std::vector<float> block(2 * size, -5.0f);
                stream->Read(block.data(), size);
                read.insert(read.end(), block.begin(), block.end());
            }
            EXPECT_EQ(stream->Position(), at + 4769);
            const size_t inside = std::min(read.size(), 2 * (frames - at));
            EXPECT_TRUE(std::equal(read.begin(), read.begin() + static_cast<long>(inside), whole.begin() + 2 * static_cast<long>(at)));
            EXPECT_TRUE(std::all_of(read.begin() + static_cast<long>(inside), read.end(), [](float v) { return v == 0.0f; }))
                << "past the end: silence";
        }
    }
    EXPECT_FALSE(MusicSynth::Stream(0));
    EXPECT_FALSE(MusicSynth::Stream(MusicSynth::kPieceCount + 1));
}

/// What a listener would check of a piece: its length and level, that it never drops out, that
/// its energy sits in the bass and in the melody's range, and that its loudness comes in beats
/// at the piece's tempo and repeats every bar.
TEST(MusicSynth, EveryPieceIsOverAMinuteOfMusicWithBassMelodyAndABeat) {
    for (int number = 1; number <= MusicSynth::kPieceCount; ++number) {
        SCOPED_TRACE("Music" + std::to_string(number));
        const AudioClip* piece = Library().Synthesised("Music" + std::to_string(number));
        ASSERT_TRUE(piece);
        ASSERT_EQ(piece->Channels(), 2);
        EXPECT_GE(piece->DurationSeconds(), 60.0);
        const std::vector<float>& s = piece->Samples();
        // Scaled by the loudest sample written down for the piece: one out of date shows here.
        EXPECT_NEAR(PeakOf(s), 0.89f, 1e-6f);
        const double rms = RmsDecibels(s);
        EXPECT_GT(rms, -24.0);
        EXPECT_LT(rms, -12.0);

        // Mono, then loudness in 10 ms windows.
        const size_t frames = piece->Frames();
        std::vector<float> mono(frames);
        for (size_t i = 0; i < frames; ++i) mono[i] = 0.5f * (s[2 * i] + s[2 * i + 1]);
        constexpr size_t kWindow = kAudioSampleRate / 100;
        std::vector<float> loudness;
        for (size_t k = 0; (k + 1) * kWindow <= frames; ++k) {
            double sum = 0;
            for (size_t i = k * kWindow; i < (k + 1) * kWindow; ++i) sum += static_cast<double>(mono[i]) * mono[i];
            loudness.push_back(static_cast<float>(std::sqrt(sum / kWindow)));
        }

        // No drop-out: every half second before the closing fade is well above silence.
        for (size_t k = 0; k + 50 <= loudness.size() - 800; k += 50) {
            double sum = 0;
            for (size_t j = k; j < k + 50; ++j) sum += static_cast<double>(loudness[j]) * loudness[j];
            ASSERT_GT(10 * std::log10(sum / 50), -36.0) << "at " << static_cast<double>(k) / 100 << " s";
        }

        // Bass (below 150 Hz) and the melody's range (400 Hz to 2 kHz) both carry energy.
        auto coefficient = [](float hz) { return 1.0f - std::exp(-6.2831853f * hz / kAudioSampleRate); };
        const float a150 = coefficient(150), a400 = coefficient(400), a2000 = coefficient(2000);
        float low150 = 0, low400 = 0, low2000 = 0;
        double bass = 0, melody = 0, all = 0;
        for (float x : mono) {
            low150 += a150 * (x - low150);
            low400 += a400 * (x - low400);
            low2000 += a2000 * (x - low2000);
            bass += static_cast<double>(low150) * low150;
            melody += static_cast<double>(low2000 - low400) * (low2000 - low400);
            all += static_cast<double>(x) * x;
        }
        EXPECT_GT(bass / all, 0.2);
        EXPECT_GT(melody / all, 0.08);

        // Onsets (rises in loudness) recur at the beat and at the bar far more than at other lags.
        std::vector<float> onset(loudness.size());
        for (size_t k = 1; k < loudness.size(); ++k) onset[k] = std::max(0.0f, loudness[k] - loudness[k - 1]);
        auto correlation = [&](long lag) {
            double sum = 0;
            for (size_t k = 0; k + static_cast<size_t>(lag) < onset.size(); ++k)
                sum += static_cast<double>(onset[k]) * onset[k + static_cast<size_t>(lag)];
            return sum;
        };
        auto around = [&](double lag) {
            const long centre = std::lround(lag);
            return std::max({correlation(centre - 1), correlation(centre), correlation(centre + 1)});
        };
        const double beat = 6000.0 / MusicSynth::TempoBpm(number);
        std::vector<double> lags;
        for (long lag = std::lround(0.3 * beat); lag <= std::lround(2.2 * beat); ++lag) lags.push_back(correlation(lag));
        std::nth_element(lags.begin(), lags.begin() + static_cast<long>(lags.size() / 2), lags.end());
        const double median = lags[lags.size() / 2];
        EXPECT_GT(around(beat), 2 * median);
        EXPECT_GT(around(4 * beat), 4 * median);
    }
}

} // namespace
} // namespace rk::test

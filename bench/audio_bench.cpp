// Cost of the audio layer: mixing (per second of audio produced, with 32 sounds playing, as a
// share of one core), synthesising the game's sound effects, and composing each soundtrack
// piece, whole and as it plays. The mix renders in 1024-frame pieces, as the device is fed.

#include "platform/audio/AudioClip.h"
#include "platform/audio/AudioFormat.h"
#include "platform/audio/ClipLibrary.h"
#include "platform/audio/ClipSynth.h"
#include "platform/audio/Mixer.h"
#include "platform/audio/MusicSynth.h"

#include <benchmark/benchmark.h>

#include <memory>
#include <string>
#include <vector>

namespace {

using namespace rk;

/// 32 sounds at once: 28 looping effects (mono) and 4 stereo music loops, spread over the
/// Music, Effects and Interface groups with different gains and pans.
void BM_MixSecondOfAudio(benchmark::State& state) {
    const int sounds = static_cast<int>(state.range(0));
    Mixer mixer;
    mixer.AddDefaultGroups();
    mixer.SetFloat("MusicVolume", -6);
    mixer.SetFloat("EffectsVolume", -3);
    ClipLibrary clips;
    const char* effects[] = {"Roll", "Impact1",     "Impact2", "Impact3",   "Impact4", "Coin",
                             "Jump", "ButtonPress", "Click",   "Explosion", "AdJingle"};
    // A stereo loop as long as a piece would be, without composing one.
    auto stereo = std::make_unique<AudioClip>("Stereo", 2, std::vector<float>(2 * 10 * kAudioSampleRate, 0.01f));
    for (int i = 0; i < sounds; ++i) {
        ChannelHandle channel = mixer.OpenChannel();
        const bool music = i % 8 == 7;
        mixer.SetChannelOutput(channel, mixer.FindGroup(music ? "Music" : i % 5 == 0 ? "Interface" : "Effects"));
        mixer.SetChannelGains(channel, 0.02f * static_cast<float>(i % 7 + 1), 0.03f * static_cast<float>(i % 5 + 1));
        const AudioClip& clip = music ? *stereo : *clips.Synthesised(effects[i % 11]);
        mixer.Play(channel, clip, 1, true);
    }
    std::vector<float> buffer(2 * 1024);
    constexpr size_t kPieces = kAudioSampleRate / 1024 + 1; // a little over one second
    for (auto _ : state) {
        for (size_t p = 0; p < kPieces; ++p) mixer.Render(buffer.data(), 1024);
        benchmark::DoNotOptimize(buffer.data());
    }
    const double audioSeconds = static_cast<double>(kPieces * 1024) / kAudioSampleRate;
    // Seconds of work per second of audio, i.e. the share of one core the mix keeps busy.
    state.counters["core_share"] = benchmark::Counter(audioSeconds * static_cast<double>(state.iterations()),
                                                      benchmark::Counter::kIsRate | benchmark::Counter::kInvert);
    state.counters["playing"] = static_cast<double>(mixer.PlayingCount());
}
BENCHMARK(BM_MixSecondOfAudio)->Arg(32)->Arg(8)->Unit(benchmark::kMillisecond);

/// Every sound effect, made from nothing (what a first reference to each costs).
void BM_SynthesiseEffects(benchmark::State& state) {
    for (auto _ : state) {
        for (const std::string& name : ClipSynth::Names())
            if (!name.starts_with("Music")) benchmark::DoNotOptimize(ClipSynth::Make(name));
    }
}
BENCHMARK(BM_SynthesiseEffects)->Unit(benchmark::kMillisecond);

/// One soundtrack piece, composed and rendered.
void BM_ComposePiece(benchmark::State& state) {
    const int number = static_cast<int>(state.range(0));
    double seconds = 0;
    for (auto _ : state) {
        SynthClip piece = MusicSynth::Compose(number);
        seconds = static_cast<double>(piece.samples.size() / 2) / kAudioSampleRate;
        benchmark::DoNotOptimize(piece.samples.data());
    }
    state.counters["piece_seconds"] = seconds;
}
BENCHMARK(BM_ComposePiece)->DenseRange(1, MusicSynth::kPieceCount)->Unit(benchmark::kMillisecond);

/// One soundtrack piece played as the mixer plays it, a block of 256 frames at a time, from its
/// start to its end: the share of one core it keeps busy while it plays.
void BM_StreamPiece(benchmark::State& state) {
    const int number = static_cast<int>(state.range(0));
    const size_t frames = MusicSynth::Frames(number);
    std::vector<float> block(2 * Mixer::kBlockFrames);
    for (auto _ : state) {
        std::unique_ptr<SampleStream> stream = MusicSynth::Stream(number);
        for (size_t done = 0; done < frames; done += Mixer::kBlockFrames) stream->Read(block.data(), Mixer::kBlockFrames);
        benchmark::DoNotOptimize(block.data());
    }
    const double audioSeconds = static_cast<double>(frames) / kAudioSampleRate;
    state.counters["core_share"] = benchmark::Counter(audioSeconds * static_cast<double>(state.iterations()),
                                                      benchmark::Counter::kIsRate | benchmark::Counter::kInvert);
}
BENCHMARK(BM_StreamPiece)->DenseRange(1, MusicSynth::kPieceCount)->Unit(benchmark::kMillisecond);

} // namespace

BENCHMARK_MAIN();

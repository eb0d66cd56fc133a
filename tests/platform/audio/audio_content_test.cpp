/*
 * Checks how authored audio fields and WAV files become playable sources and clips, and how bad
 * ones are refused. SpeakerContent wraps the given fields in a template, loads it through a fresh
 * ContentLibrary and returns either the built object or the text of the ContentError. MonoWav and
 * WavFile supply sound files in a temporary folder, which a ClipLibrary prefers to its synthesised
 * sounds of the same name.
 */
#include "platform/audio/AudioContent.h"
#include "platform/audio/AudioTestRig.h"

#include "platform/audio/AudioTypes.h"
#include "platform/audio/ClipLibrary.h"
#include "platform/audio/WavFile.h"
#include "platform/data/ContentError.h"
#include "platform/data/ContentLibrary.h"

#include <gtest/gtest.h>

#include <cstdint>

namespace rk::test {
namespace {

/// A 16-bit mono PCM WAV file of `count` samples of `value` at `rate` Hz.
std::string MonoWav(int rate, int count, std::int16_t value) {
    std::string out;
    // WAV numbers are little-endian, so the low byte goes first whatever the host's byte order:
    // 24000, or 0x5DC0, becomes C0 5D 00 00.
    auto put32 = [&](std::uint32_t v) {
        for (int i = 0; i < 4; ++i) out.push_back(static_cast<char>(v >> (8 * i)));
    };
    auto put16 = [&](std::uint16_t v) {
        out.push_back(static_cast<char>(v));
        out.push_back(static_cast<char>(v >> 8));
    };
    out += "RIFF";
    // The RIFF size counts everything after itself: 4 bytes of "WAVE", 24 of the format chunk and
    // 8 of the data header make 36, plus two for each sample. With 2400 samples that is 4836.
    put32(36 + 2 * static_cast<std::uint32_t>(count));
    out += "WAVEfmt ";
    put32(16);
    // The first 1 marks integer PCM, the second is the channel count.
    put16(1);
    put16(1);
    put32(static_cast<std::uint32_t>(rate));
    // Bytes per second, which must agree with the two bytes per frame and 16 bits per sample
    // written next: 24000 Hz gives 48000.
    put32(static_cast<std::uint32_t>(rate * 2));
    put16(2);
    put16(16);
    out += "data";
    put32(2 * static_cast<std::uint32_t>(count));
    // The cast keeps the two's complement bits, so negative samples are written correctly too: -1
    // becomes FF FF.
    for (int i = 0; i < count; ++i) put16(static_cast<std::uint16_t>(value));
    return out;
}

/// Content with a "Speaker" template whose AudioSource has the given authored fields.
struct SpeakerContent {
    AudioContentDir dir;
    TypeRegistry types;
    // Null until Speaker has run, so Sounds must not be called before that, and replaced by each
    // further call. Declared after the folder and the types, it is destroyed before them.
    std::unique_ptr<ContentLibrary> content;
    ClipLibrary clips; ///< a library of its own, for the tests that read clips directly

    SpeakerContent() { RegisterAudioTypes(types); }
    /// The sounds of the content the last Speaker was read from.
    rk::AudioContent& Sounds() { return content->Shared<rk::AudioContent>(); }

    /// Builds the template; the content error's message when it does not fit.
    std::unique_ptr<SceneObject> Speaker(const std::string& fields, std::string* error = nullptr) {
        // The text in front of the fields ends in a comma, so they must hold at least one key and
        // value for the JSON to be valid.
        dir.Write("templates/Speaker.json", R"({ "name": "Speaker", "components": [ { "type": "AudioSource", )" + fields + " } ] }");
        // A new library each time makes sure that the template just written is the one read.
        content = std::make_unique<ContentLibrary>(dir.Path(), types);
        try {
            return content->Template("Speaker").Build();
        } catch (const ContentError& e) {
            if (error) *error = e.what();
            return nullptr;
        }
    }
};

TEST(AudioContent, AnAuthoredSourcePlaysItsClipIntoItsGroup) {
    SpeakerContent c;
    auto speaker = c.Speaker(R"("clip": "clip:Coin", "volume": 0.5, "loop": true, "playOnEnable": true, "output": "mixer:Effects",
                                "spatialBlend": 1, "minDistance": 2, "maxDistance": 30, "rolloff": "Linear")");
    ASSERT_TRUE(speaker);
    AudioTestRig rig;
    auto* source = speaker->GetComponent<AudioSource>();
    ASSERT_TRUE(source);
    EXPECT_EQ(source->Clip().Get(), c.Sounds().Clips().Synthesised("Coin"));
    EXPECT_EQ(source->Volume(), 0.5f);
    EXPECT_TRUE(source->Loop());
    EXPECT_EQ(source->SpatialBlend(), 1.0f);
    EXPECT_EQ(source->MinDistance(), 2.0f);
    EXPECT_EQ(source->MaxDistance(), 30.0f);
    EXPECT_EQ(source->Rolloff(), AudioRolloff::Linear);
    // The group was read against the content's own mixer at load time, with no audio module.
    EXPECT_EQ(source->Output().Get(), c.Sounds().GetMixer().FindGroup("Effects"));

    // Attaching moves ownership of the object into the scene without copying it, so the source
    // pointer taken above stays good. Playback starts on attachment, before any frame has run.
    rig.scene.Attach(std::move(speaker));
    EXPECT_TRUE(source->IsPlaying()); // playOnEnable
}

TEST(AudioContent, ClipsComeFromTheContentsWavFilesBeforeTheSynthesiser) {
    SpeakerContent c;
    c.dir.Write("clips/Coin.wav", MonoWav(24000, 2400, 16384)); // 0.1 s of half scale at 24 kHz
    std::string error;
    // The content library is a temporary that ends with this statement, while the clip stays with
    // the clip library. That is why the second Get, through another temporary, can return the same
    // pointer.
    AudioClip* replaced = c.clips.Get("Coin", ContentLibrary(c.dir.Path(), c.types), error);
    ASSERT_TRUE(replaced) << error;
    EXPECT_EQ(replaced->Channels(), 1);
    EXPECT_NEAR(replaced->DurationSeconds(), 0.1, 0.002); // converted to the mixer's rate
    // The middle sample is taken to stay clear of any edge effects of the rate conversion.
    EXPECT_NEAR(replaced->Samples()[replaced->Frames() / 2], 0.5f, 0.01f);
    EXPECT_NE(replaced, c.clips.Synthesised("Coin"));
    EXPECT_EQ(c.clips.Get("Coin", ContentLibrary(c.dir.Path(), c.types), error), replaced); // loaded once
}

TEST(AudioContent, AWrittenWavReadsBackAsTheSameSound) {
    SpeakerContent c;
    std::vector<float> stereo;
    for (int i = 0; i < 4800; ++i) stereo.insert(stereo.end(), {0.25f, -0.5f});
    std::string error;
    ASSERT_TRUE(WavFile::Write(c.dir.Path() + "/Pair.wav", stereo.data(), 4800, 2, error)) << error;
    std::optional<SynthClip> back = WavFile::Read(c.dir.Path() + "/Pair.wav", error);
    ASSERT_TRUE(back) << error;
    EXPECT_EQ(back->channels, 2);
    ASSERT_EQ(back->samples.size(), stereo.size());
    // Samples 100 and 101 are the left and right of frame 50, so swapped channels would show. The
    // tolerance leaves room for 16-bit rounding, whose step is about 0.00003.
    EXPECT_NEAR(back->samples[100], 0.25f, 1e-4f);
    EXPECT_NEAR(back->samples[101], -0.5f, 1e-4f);

    // Missing folders are not created: the write fails and the error names the path.
    EXPECT_FALSE(WavFile::Write(c.dir.Path() + "/no/such/folder/x.wav", stereo.data(), 1, 2, error));
    EXPECT_NE(error.find("no/such/folder/x.wav"), std::string::npos);
}

TEST(AudioContent, BadReferencesRefuseTheFileSayingWhy) {
    struct Case {
        const char* name;
        std::string fields;
        std::string message; ///< after "<dir>/templates/Speaker.json: /Speaker AudioSource."
    };
    SpeakerContent c;
    c.dir.Write("clips/Broken.wav", "RIFF\x10\0\0\0WAVEjunkjunk");
    // The expected messages use forward slashes on every platform, hence the generic form of the
    // path.
    const std::string dir = std::filesystem::path(c.dir.Path()).generic_string();
    // Each message is compared whole, from the file path through the object, component and field
    // to the reason. The first one lists the synthesised names in order, so adding or removing a
    // sound there means changing it here.
    for (const auto& k :
         {Case{"no such clip", R"("clip": "clip:Trumpet")",
               "clip: no clip \"Trumpet\": " + dir +
                   "/clips/Trumpet.wav does not exist and no sound of that name is synthesised (Roll, Impact1, Impact2, Impact3, Impact4, "
                   "Coin, Jump, ButtonPress, Click, Explosion, AdJingle, Music1, Music2, Music3)"},
          Case{"no prefix", R"("clip": "Coin")", "clip: expected a clip reference such as \"clip:Coin\", got \"Coin\""},
          Case{"a path", R"("clip": "clip:../Coin")", "clip: \"../Coin\" is not a clip name (no folders, no \"..\")"},
          Case{"no such group", R"("output": "mixer:Voices")",
               "output: no mixer group \"Voices\" (the mixer has Master, Music, Effects, Interface)"},
          Case{"group without prefix", R"("output": 3)", "output: expected a mixer group reference such as \"mixer:Music\", got 3"},
          Case{"unknown rolloff", R"("rolloff": "Cubic")", "rolloff: expected one of Logarithmic, Linear, got \"Cubic\""}}) {
        SCOPED_TRACE(k.name);
        std::string error;
        EXPECT_FALSE(c.Speaker(k.fields, &error));
        EXPECT_EQ(error, dir + "/templates/Speaker.json: /Speaker AudioSource." + k.message);
    }
    std::string error;
    EXPECT_FALSE(c.Speaker(R"("clip": "clip:Broken")", &error));
    const std::string prefix = dir + "/templates/Speaker.json: /Speaker AudioSource.clip: " + dir + "/clips/Broken.wav: ";
    EXPECT_EQ(error.substr(0, prefix.size()), prefix);
    EXPECT_GT(error.size(), prefix.size()); // the WAV reader's own words follow
}

} // namespace
} // namespace rk::test

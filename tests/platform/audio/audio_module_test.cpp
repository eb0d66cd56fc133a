/*
 * Runs the audio module inside a real engine and checks its mixer, its per-frame work and its
 * output device. AudioEngine writes the optional mixer file first, since adding the module reads
 * it, and opens its scene last, so that the scene receives the audio system. Tests then start
 * sources, run frames, and look at playback positions, mixed samples or log lines.
 */
#include "platform/audio/AudioContent.h"
#include "platform/audio/AudioTestRig.h"
#include "platform/data/ContentLibrary.h"

#include "platform/audio/AudioListener.h"
#include "platform/audio/AudioModule.h"
#include "platform/audio/AudioTypes.h"
#include "platform/core/Log.h"
#include "platform/data/ContentError.h"
#include "platform/data/TypeRegistry.h"
#include "platform/engine/Engine.h"

#include <gtest/gtest.h>

namespace rk::test {
namespace {

/// A real engine on a content folder of its own, with the audio module added.
struct AudioEngine {
    // The folder and the type registry are declared before the engine that is built on them, so
    // they outlive it.
    AudioContentDir content;
    TypeRegistry types;
    std::unique_ptr<Engine> engine;
    // Borrowed: the engine owns the module.
    AudioModule* audio = nullptr;

    explicit AudioEngine(bool headless = true, const std::string& mixerJson = "") {
        if (!mixerJson.empty()) content.Write("mixer.json", mixerJson);
        RegisterAudioTypes(types);
        EngineConfig config;
        config.assetsDir = content.Path();
        config.headless = headless;
        engine = std::make_unique<Engine>(config, types);
        audio = static_cast<AudioModule*>(&engine->AddModule(std::make_unique<AudioModule>()));
        engine->NewEmptyScene("Audio");
    }

    AudioSource& Source(AudioClip& clip) {
        auto& source = engine->ActiveScene().CreateObject("S").AddComponent<AudioSource>();
        source.SetClip(Ref<AudioClip>(&clip));
        return source;
    }
    void Run(float seconds, float dt = 0.02f) {
        // Rounding guards against a quotient such as 0.3 / 0.02 landing just under 15, where
        // truncation would lose a frame.
        for (long i = std::lround(seconds / dt); i > 0; --i) engine->RunFrame(dt);
    }
};

TEST(AudioModule, AHeadlessRunHasNoDeviceButSoundsKeepRealTime) {
    AudioEngine e;
    EXPECT_FALSE(e.audio->HasDevice());
    EXPECT_EQ(e.audio->DeviceDriver(), "");
    // Half a second long: after 0.3 s it is still playing, and the next 0.3 s take it past its end
    // even though the time scale is 0 by then.
    auto clip = AudioTestRig::Constant(0.5f, 0.5f);
    AudioSource& source = e.Source(*clip);
    source.Play();
    e.Run(0.3f);
    EXPECT_TRUE(source.IsPlaying());
    EXPECT_NEAR(source.PlaybackSeconds(), 0.3, 0.001);
    e.engine->GetTime().SetTimeScale(0); // a paused game: the sound goes on to its end
    e.Run(0.3f);
    EXPECT_FALSE(source.IsPlaying());
}

TEST(AudioModule, ItPlaysTheMixerThatItsContentResolvesAgainst) {
    AudioEngine e;
    // It must be the same object, not an equal one, or a source's authored group would belong to a
    // mixer that nobody plays.
    EXPECT_EQ(&e.engine->Content().Shared<AudioContent>().GetMixer(), &e.audio->GetMixer());
    EXPECT_NE(e.audio->GetMixer().FindGroup("Music"), nullptr);
}

TEST(AudioModule, EveryNewSceneGetsTheAudioSystemAnd3DSoundsArePlacedEachFrame) {
    AudioEngine e;
    Scene& fresh = e.engine->NewEmptyScene("Next");
    ASSERT_NE(fresh.GetSystem<AudioScene>(), nullptr);
    fresh.CreateObject("Camera").AddComponent<AudioListener>();
    auto clip = AudioTestRig::Constant(1, 1);
    AudioSource& source = e.Source(*clip);
    source.SetSpatialBlend(1);
    // Four units from the listener, which is left where it was created; the expected level of 0.25
    // is the clip's 1 divided by that distance.
    source.Owner().SetPosition({0, 0, 4});
    source.SetLoop(true);
    source.Play();
    e.Run(0.02f);
    std::vector<float> out(2 * 512);
    e.audio->GetMixer().Render(out.data(), 512);
    // The left sample of the last of the 512 frames, taken there so that the gain has had time to
    // settle.
    EXPECT_NEAR(out[2 * 511], 0.25f, 1e-4f);
}

TEST(AudioModule, TheMixerGroupsComeFromTheContentsMixerFile) {
    AudioEngine e(
        true,
        R"({"name": "Master", "volumeParameter": "MasterVolume", "children": [{"name": "Voices", "volumeParameter": "VoiceVolume"}]})");
    EXPECT_NE(e.audio->GetMixer().FindGroup("Voices"), nullptr);
    // The file replaces the default groups instead of adding to them.
    EXPECT_EQ(e.audio->GetMixer().FindGroup("Music"), nullptr);
    EXPECT_TRUE(e.audio->GetMixer().SetFloat("VoiceVolume", -10));
}

TEST(AudioModule, ABrokenMixerFileIsAContentError) {
    AudioContentDir content;
    content.Write("mixer.json", R"({"name": "Master", "volume": "loud"})");
    TypeRegistry types;
    EngineConfig config;
    config.assetsDir = content.Path();
    // Built outside the try block, so the error caught below can only come from adding the module.
    Engine engine(config, types);
    try {
        engine.AddModule(std::make_unique<AudioModule>());
        ADD_FAILURE() << "accepted";
    } catch (const ContentError& e) {
        EXPECT_EQ(std::string(e.what()),
                  std::filesystem::path(content.Path()).generic_string() +
                      "/mixer.json: /Master.volume: expected a number of decibels, got \"loud\"");
    }
}

TEST(AudioModule, AWindowedRunFeedsADeviceFallingBackToTheDummyDriver) {
    // Capturing has to begin before the engine is built, because the driver is chosen and logged
    // while the module is being added.
    LogCapture log;
    AudioEngine e(false);
    ASSERT_TRUE(e.audio->HasDevice()) << "no SDL audio driver opened, not even the dummy one";
    EXPECT_TRUE(log.Has("Audio: playing through the " + e.audio->DeviceDriver() + " driver"));
    // Far longer than the 0.1 s of frames run below, so the sound should not reach its end before
    // the check, even when mixed ahead.
    auto clip = AudioTestRig::Constant(0.5f, 2);
    AudioSource& source = e.Source(*clip);
    source.Play();
    e.Run(0.1f);
    EXPECT_TRUE(source.IsPlaying());
    EXPECT_GT(source.PlaybackSeconds(), 0.04); // mixed ahead into the device's queue
}

} // namespace
} // namespace rk::test

/*
 * Runs a soundtrack and a volume control from an authored scene in a real engine without a window.
 * The scene files are written to a temporary content folder, the audio and settings types are
 * registered, and the scene is loaded and stepped frame by frame. This covers what the component
 * tests leave out: type names, clip and mixer references and fields read from JSON.
 */
#include "platform/audio/AudioTestRig.h"

#include "platform/audio/AudioModule.h"
#include "platform/audio/AudioTypes.h"
#include "platform/data/TypeRegistry.h"
#include "platform/engine/Engine.h"
#include "settings_ui/AudioMixerController.h"
#include "settings_ui/AudioSettingsTypes.h"
#include "settings_ui/Soundtrack.h"

#include <gtest/gtest.h>

namespace rk::test {
namespace {

TEST(AudioSettingsScene, AnAuthoredSoundtrackAndVolumeSliderWorkInAHeadlessRun) {
    AudioContentDir content;
    content.Write("scenes.json", R"({ "scenes": ["Menu"] })");
    content.Write("scenes/Menu.json", R"({ "objects": [
        { "name": "Music", "components": [
            { "type": "AudioSource", "output": "mixer:Music" },
            { "type": "Soundtrack", "sounds": ["clip:Music1", "clip:Music2", "clip:Music3"] } ] },
        { "name": "MusicSlider", "components": [ { "type": "AudioMixerController", "group": "mixer:Music", "label": "MusicVolume" } ] } ] })");
    // Registration has to come before the load, since the scene names its components by type.
    TypeRegistry types;
    RegisterAudioTypes(types);
    RegisterAudioSettingsTypes(types);
    EngineConfig config;
    config.assetsDir = content.Path();
    Engine engine(config, types);
    auto& audio = static_cast<AudioModule&>(engine.AddModule(std::make_unique<AudioModule>()));
    ASSERT_EQ(engine.Scenes().LoadNow("Menu"), std::nullopt);

    engine.RunFrame(0.02f);
    Scene& scene = engine.ActiveScene();
    auto* source = scene.FindObject("/Music")->GetComponent<AudioSource>();
    ASSERT_TRUE(source);
    EXPECT_TRUE(source->IsPlaying());
    // The soundtrack picks at random, so only the shared start of the three clip names can be
    // expected.
    EXPECT_TRUE(source->Clip()->Name().starts_with("Music"));
    EXPECT_FALSE(source->Clip()->Rendered()); // headless: the piece keeps time without being composed
    EXPECT_EQ(source->Output().Get(), audio.GetMixer().FindGroup("Music"));

    // Half way is -80 + 80 * 0.5 = -40 dB.
    scene.Find<AudioMixerController>()->UpdateMixer(0.5f);
    EXPECT_EQ(audio.GetMixer().GetFloat("MusicVolume"), -40.0f);

    // A stopped source is what makes the soundtrack choose again, and one frame is enough for it.
    source->Stop();
    engine.RunFrame(0.02f);
    EXPECT_TRUE(source->IsPlaying());
}

} // namespace
} // namespace rk::test

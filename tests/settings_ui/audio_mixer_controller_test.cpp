/*
 * Feeds slider values straight to AudioMixerController and checks both the mixer parameter in
 * decibels and the level of the rendered sound. Control builds one controller for a named group
 * and parameter on an otherwise empty rig. A clip of constant full amplitude plays through the
 * group, so the measured level equals the gain. The last test covers a controller with no group
 * and one whose parameter name does not exist.
 */
#include "platform/audio/AudioTestRig.h"

#include "platform/core/Log.h"
#include "settings_ui/AudioMixerController.h"

#include <gtest/gtest.h>

namespace rk::test {
namespace {

// `label` is the name of the mixer parameter to set, while `group` leads to the mixer that holds
// it. They are independent, so a test can pair a real group with a wrong name.
AudioMixerController& Control(AudioTestRig& rig, const char* group, const char* label) {
    auto& control = rig.scene.CreateObject(std::string(group) + " slider").AddComponent<AudioMixerController>();
    control.group = Ref<MixerGroup>(rig.mixer.FindGroup(group));
    control.label = label;
    return control;
}

// The value is limited to 0 to 1 and becomes -80 + 80 * value decibels, heard as 10^(dB / 20). For
// example 0.25 gives -60 dB and an amplitude of 0.001. The bottom end is special: -80 dB must be
// full silence, not the 0.0001 the formula would give.
TEST(AudioMixerController, MapsTheControlValueLinearlyOntoDecibelsAsHeard) {
    struct Case {
        float value;
        float decibels;
        float amplitude; ///< of a full-scale sound in the controlled group, rendered offline
    };
    for (auto c : {Case{-0.2f, -80, 0}, Case{0, -80, 0}, Case{0.25f, -60, 0.001f}, Case{0.5f, -40, 0.01f}, Case{0.75f, -20, 0.1f},
                   Case{1, 0, 1}, Case{2, 0, 1}}) {
        SCOPED_TRACE(testing::Message() << "value " << c.value);
        AudioTestRig rig;
        auto clip = AudioTestRig::Constant(1, 1);
        AudioSource& music = rig.Source("Music", clip.get());
        music.SetOutput(Ref<MixerGroup>(rig.mixer.FindGroup("Music")));
        music.SetLoop(true);
        music.Play();
        Control(rig, "Music", "MusicVolume").UpdateMixer(c.value);
        EXPECT_FLOAT_EQ(*rig.mixer.GetFloat("MusicVolume"), c.decibels);
        // The allowed error is 0.1 % of the expected amplitude. The added 1e-7 keeps the silent
        // cases from demanding an exact zero.
        EXPECT_NEAR(rig.Level(), c.amplitude, c.amplitude * 1e-3f + 1e-7f);
    }
}

// Both groups pass through Master, so decibels add up. With master and music at 0.75 each, music
// gets -20 - 20 = -40 dB, or 0.01, while effects get only the master's -20 dB, or 0.1.
TEST(AudioMixerController, MasterMusicAndEffectsEachScaleWhatIsHeard) {
    struct Case {
        const char* name;
        float master, music, effects; ///< slider values
        float heardMusic, heardEffects; ///< amplitudes of full-scale sounds in each group
    };
    for (auto c : {Case{"all full", 1, 1, 1, 1, 1}, Case{"master half", 0.5f, 1, 1, 0.01f, 0.01f}, Case{"music off", 1, 0, 1, 0, 1},
                   Case{"effects three quarters", 1, 1, 0.75f, 1, 0.1f},
                   Case{"master and music three quarters", 0.75f, 0.75f, 1, 0.01f, 0.1f}, Case{"master off", 0, 1, 1, 0, 0}}) {
        SCOPED_TRACE(c.name);
        AudioTestRig rig;
        auto clip = AudioTestRig::Constant(1, 1);
        AudioSource& music = rig.Source("Music", clip.get());
        music.SetOutput(Ref<MixerGroup>(rig.mixer.FindGroup("Music")));
        AudioSource& effect = rig.Source("Effect", clip.get());
        effect.SetOutput(Ref<MixerGroup>(rig.mixer.FindGroup("Effects")));
        Control(rig, "Master", "MasterVolume").UpdateMixer(c.master);
        Control(rig, "Music", "MusicVolume").UpdateMixer(c.music);
        Control(rig, "Effects", "EffectsVolume").UpdateMixer(c.effects);

        // The two sounds play one after the other because the level is measured on the whole mix.
        music.Play();
        EXPECT_NEAR(rig.Level(), c.heardMusic, c.heardMusic * 1e-3f + 1e-7f);
        music.Stop();
        effect.Play();
        EXPECT_NEAR(rig.Level(), c.heardEffects, c.heardEffects * 1e-3f + 1e-7f);
    }
}

TEST(AudioMixerController, AMissingGroupSkipsAndAnUnknownParameterIsLogged) {
    AudioTestRig rig;
    auto& none = rig.scene.CreateObject("Unwired").AddComponent<AudioMixerController>();
    none.label = "MusicVolume";
    none.UpdateMixer(0.5f);
    // Still the untouched 0 dB; a value of 0.5 that got through would have made it -40.
    EXPECT_EQ(rig.mixer.GetFloat("MusicVolume"), 0.0f);

    LogCapture log;
    // The misspelt name is deliberate: it has to be reported with its group, and the real
    // parameter must stay at 0 dB.
    Control(rig, "Music", "MusikVolume").UpdateMixer(0.5f);
    EXPECT_TRUE(log.Has("AudioMixerController: the mixer of group \"Music\" exposes no parameter \"MusikVolume\""));
    EXPECT_EQ(rig.mixer.GetFloat("MusicVolume"), 0.0f);
}

} // namespace
} // namespace rk::test

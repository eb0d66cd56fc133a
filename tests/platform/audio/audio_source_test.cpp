/*
 * Plays clips through an AudioSource in a scene and checks both what the source reports and the
 * level that leaves the mixer. Except for the test on bare services, each test builds its own
 * AudioTestRig, which supplies the scene, the mixer and the source. The clips hold one constant
 * value, so an expected level is that value times the gains on its way, and sounds that overlap
 * simply add up. The test owns the clips, while a source gets only a Ref to them. Level(0) is the
 * left channel and Level(1) the right.
 */
#include "platform/audio/AudioTestRig.h"
#include "platform/core/BareServices.h"

#include "platform/audio/AudioListener.h"

#include <gtest/gtest.h>

namespace rk::test {
namespace {

// The clamped value has to show in the getter and in the sound. The getter check matters most for
// 2.5: the mixer limits its sum to full scale, so the level alone would read 1 with or without the
// clamp.
TEST(AudioSource, VolumeIsClampedToZeroToOne) {
    struct Case {
        const char* name;
        float set, volume;
    };
    for (auto c : {Case{"below zero", -0.5f, 0}, Case{"half", 0.5f, 0.5f}, Case{"one", 1, 1}, Case{"above one", 2.5f, 1}}) {
        SCOPED_TRACE(c.name);
        AudioTestRig rig;
        auto clip = AudioTestRig::Constant(1, 1);
        AudioSource& source = rig.Source("S", clip.get());
        source.SetLoop(true);
        source.Play();
        // Set after Play, so the change has to reach a voice that is already running.
        source.SetVolume(c.set);
        EXPECT_EQ(source.Volume(), c.volume);
        EXPECT_NEAR(rig.Level(0), c.volume, 1e-6f);
        EXPECT_NEAR(rig.Level(1), c.volume, 1e-6f);
    }
}

TEST(AudioSource, PlayRestartsFromTheBeginningAndCutsOffWhatItPlayed) {
    AudioTestRig rig;
    auto first = AudioTestRig::Constant(0.25f, 1, "First");
    auto second = AudioTestRig::Constant(0.5f, 1, "Second");
    AudioSource& source = rig.Source("S", first.get());
    source.Play();
    // Half-way through a one-second clip: the sound is still going, so the zero read after the
    // second Play comes from a restart.
    rig.Run(0.5f);
    EXPECT_NEAR(source.PlaybackSeconds(), 0.5, 1e-6);
    source.Play();
    EXPECT_EQ(source.PlaybackSeconds(), 0.0);
    EXPECT_NEAR(rig.Level(), 0.25f, 1e-6f); // one sound, not two
    source.SetClip(Ref<AudioClip>(second.get()));
    source.Play();
    // Had the first clip kept sounding, the level would be 0.25 + 0.5 = 0.75.
    EXPECT_NEAR(rig.Level(), 0.5f, 1e-6f);
    EXPECT_TRUE(source.IsPlaying());
}

TEST(AudioSource, LoopingDecidesWhetherTheClipEnds) {
    struct Case {
        const char* name;
        bool loop;
        bool playingAfterTwoLengths;
    };
    for (auto c : {Case{"once", false, false}, Case{"looping", true, true}}) {
        SCOPED_TRACE(c.name);
        AudioTestRig rig;
        auto clip = AudioTestRig::Constant(0.5f, 0.3f);
        AudioSource& source = rig.Source("S", clip.get());
        source.SetLoop(c.loop);
        source.Play();
        rig.Run(0.2f);
        EXPECT_TRUE(source.IsPlaying());
        // 0.2 s and 0.4 s make 0.6 s, twice the clip's 0.3 s. The earlier check at 0.2 s shows
        // that both cases did start.
        rig.Run(0.4f);
        EXPECT_EQ(source.IsPlaying(), c.playingAfterTwoLengths);
        EXPECT_EQ(rig.Level(), c.playingAfterTwoLengths ? 0.5f : 0.0f);
    }
}

TEST(AudioSource, LoopCanBeSwitchedOffWhilePlaying) {
    AudioTestRig rig;
    auto clip = AudioTestRig::Constant(0.5f, 0.3f);
    AudioSource& source = rig.Source("S", clip.get());
    source.SetLoop(true);
    source.Play();
    rig.Run(0.4f);
    // At 0.4 s the voice is 0.1 s into its second pass. With the loop off it may finish that pass,
    // which ends at 0.6 s, and the next run goes on to 0.8 s. A loop flag read only when Play is
    // called would fail here.
    source.SetLoop(false);
    rig.Run(0.4f);
    EXPECT_FALSE(source.IsPlaying());
}

TEST(AudioSource, OneShotsOverlapEachOtherAndTheClip) {
    AudioTestRig rig;
    auto loop = AudioTestRig::Constant(0.1f, 1, "Loop");
    auto shot = AudioTestRig::Constant(0.2f, 0.5f, "Shot");
    AudioSource& source = rig.Source("S", loop.get());
    source.SetLoop(true);
    source.Play();
    source.PlayOneShot(Ref<AudioClip>(shot.get()));
    // The second argument scales this shot alone: 0.2 * 0.5 = 0.1, which is the last term of the
    // sum below.
    source.PlayOneShot(Ref<AudioClip>(shot.get()), 0.5f);
    EXPECT_NEAR(rig.Level(), 0.1f + 0.2f + 0.1f, 1e-6f);
    source.SetVolume(0.5f); // the source's volume scales its one-shots too
    EXPECT_NEAR(rig.Level(), 0.2f, 1e-6f);
    // The shots last 0.5 s, so 0.6 s outlives them. What remains is the loop at the source's
    // volume, 0.1 * 0.5 = 0.05.
    rig.Run(0.6f); // the one-shots have ended; the loop goes on
    EXPECT_NEAR(rig.Level(), 0.05f, 1e-6f);
    EXPECT_TRUE(source.IsPlaying());
}

// IsPlaying speaks for the sound started by Play, not for one-shots. This source has no clip at
// all, yet its shot is heard.
TEST(AudioSource, AOneShotAloneDoesNotCountAsPlaying) {
    AudioTestRig rig;
    auto shot = AudioTestRig::Constant(0.2f, 0.5f);
    AudioSource& source = rig.Source("S");
    source.PlayOneShot(Ref<AudioClip>(shot.get()));
    EXPECT_FALSE(source.IsPlaying());
    EXPECT_NEAR(rig.Level(), 0.2f, 1e-6f);
}

TEST(AudioSource, StopDisableAndDestroySilenceEverythingItPlays) {
    struct Case {
        const char* name;
        // A plain function pointer, so the lambdas in the table must stay without captures and get
        // the rig and source as arguments.
        void (*end)(AudioTestRig&, AudioSource&);
    };
    for (auto c : {Case{"stop", [](AudioTestRig&, AudioSource&s) { s.Stop(); }},
                   Case{"disable", [](AudioTestRig&, AudioSource&s) { s.SetEnabled(false); }},
                   Case{"deactivate object", [](AudioTestRig&, AudioSource&s) { s.Owner().SetActive(false); }},
                   Case{"destroy object", [](AudioTestRig&r, AudioSource&s) {
                            // The object is destroyed and a frame is run before the levels are
                            // read. From then on the source reference must not be used, which is
                            // why the checks after the call ask only the rig.
                            r.scene.Destroy(s.Owner());
                            r.Frame();
                        }}}) {
        SCOPED_TRACE(c.name);
        AudioTestRig rig;
        auto clip = AudioTestRig::Constant(0.3f, 2);
        AudioSource& source = rig.Source("S", clip.get());
        source.Play();
        source.PlayOneShot(Ref<AudioClip>(clip.get()));
        // The clip and its one-shot add up to 0.3 + 0.3. Making sure that both sound first gives
        // the silence afterwards a meaning.
        ASSERT_NEAR(rig.Level(), 0.6f, 1e-6f);
        c.end(rig, source);
        EXPECT_EQ(rig.Level(), 0.0f);
        // A level of zero could also come from muted voices; the count shows that none is left
        // playing.
        EXPECT_EQ(rig.mixer.PlayingCount(), 0u);
    }
}

TEST(AudioSource, ADisabledSourceDoesNotStartAndPlayOnEnableStartsWhenEnabled) {
    AudioTestRig rig;
    auto clip = AudioTestRig::Constant(0.3f, 2);
    AudioSource& source = rig.Source("S", clip.get());
    source.SetEnabled(false);
    source.Play();
    // Both calls are dropped while the source is disabled, not saved up. A remembered one-shot
    // would raise the level after enabling from 0.3 to 0.6.
    source.PlayOneShot(Ref<AudioClip>(clip.get()));
    EXPECT_FALSE(source.IsPlaying());
    EXPECT_EQ(rig.Level(), 0.0f);

    // Has to be set before SetEnabled(true), as the switch to enabled is what starts the clip.
    source.SetPlayOnEnable(true);
    source.SetEnabled(true);
    EXPECT_TRUE(source.IsPlaying());
    EXPECT_NEAR(rig.Level(), 0.3f, 1e-6f);
}

TEST(AudioSource, OutputGroupScalesItsSound) {
    AudioTestRig rig;
    auto clip = AudioTestRig::Constant(1, 1);
    AudioSource& source = rig.Source("S", clip.get());
    source.SetOutput(Ref<MixerGroup>(rig.mixer.FindGroup("Music")));
    source.Play();
    // Decibels become a gain as 10^(dB / 20), so -40 dB gives 10^-2 = 0.01 of the clip's level of
    // 1.
    rig.mixer.SetFloat("MusicVolume", -40);
    EXPECT_NEAR(rig.Level(), 0.01f, 1e-5f);
    rig.mixer.SetFloat("EffectsVolume", -80); // another group: no effect
    EXPECT_NEAR(rig.Level(), 0.01f, 1e-5f);
    source.SetOutput(nullptr); // straight into master
    EXPECT_NEAR(rig.Level(), 1.0f, 1e-5f);
}

TEST(AudioSource, ThreeDimensionalSoundFadesWithDistanceAndPansToItsSide) {
    struct Case {
        const char* name;
        bool listener;
        float blend;
        AudioRolloff rolloff;
        Vec3 at;
        float left, right;
    };
    const float log4 = 0.25f; // minDistance 1 / distance 4
    const float linear6 = 0.5f; // half-way between 1 and 11
    // Half blend mixes the flat and the distance gain: 0.5 * 1 + 0.5 * 0.25 = 0.625. Past the far
    // distance of 11 the two rolloffs differ: linear has reached (11 - 11) / 10 = 0, while
    // logarithmic stays at its value there, 1 / 11. A sound straight ahead has its full distance
    // gain in both channels, and one fully to a side keeps it in that channel and leaves the other
    // silent.
    for (auto c : {Case{"2D ignores the place", true, 0, AudioRolloff::Logarithmic, {0, 0, 40}, 1, 1},
                   Case{"inside minDistance", true, 1, AudioRolloff::Logarithmic, {0, 0, 0.5f}, 1, 1},
                   Case{"logarithmic ahead", true, 1, AudioRolloff::Logarithmic, {0, 0, 4}, log4, log4},
                   Case{"linear ahead", true, 1, AudioRolloff::Linear, {0, 0, 6}, linear6, linear6},
                   Case{"linear beyond the end", true, 1, AudioRolloff::Linear, {0, 0, 30}, 0, 0},
                   Case{"logarithmic beyond the end holds", true, 1, AudioRolloff::Logarithmic, {0, 0, 30}, 1.0f / 11, 1.0f / 11},
                   Case{"half blend", true, 0.5f, AudioRolloff::Logarithmic, {0, 0, 4}, 0.625f, 0.625f},
                   Case{"to the right", true, 1, AudioRolloff::Logarithmic, {4, 0, 0}, 0, log4},
                   Case{"to the left", true, 1, AudioRolloff::Logarithmic, {-4, 0, 0}, log4, 0},
                   Case{"no listener: heard as 2D", false, 1, AudioRolloff::Logarithmic, {0, 0, 4}, 1, 1}}) {
        SCOPED_TRACE(c.name);
        AudioTestRig rig;
        // The camera stays at its default place and rotation, so the positions in the table are
        // relative to the listener, with +z ahead and +x to the right.
        if (c.listener) rig.scene.CreateObject("Camera").AddComponent<AudioListener>();
        auto clip = AudioTestRig::Constant(1, 1);
        AudioSource& source = rig.Source("S", clip.get());
        source.Owner().SetPosition(c.at);
        source.SetSpatialBlend(c.blend);
        source.SetRolloff(c.rolloff);
        source.SetDistances(1, 11);
        source.SetLoop(true);
        source.Play();
        // Run after all settings are made, so that gains worked out from the positions in a frame
        // are in place when the levels are read.
        rig.Frame();
        EXPECT_NEAR(rig.Level(0), c.left, 1e-4f);
        EXPECT_NEAR(rig.Level(1), c.right, 1e-4f);
    }
}

TEST(AudioSource, ThreeDimensionalSoundFollowsTheListenersTurn) {
    AudioTestRig rig;
    SceneObject& camera = rig.scene.CreateObject("Camera");
    camera.AddComponent<AudioListener>();
    auto clip = AudioTestRig::Constant(1, 1);
    AudioSource& source = rig.Source("S", clip.get());
    // One unit to the right: near enough that the default distances leave it at full level, so
    // only the panning changes in this test.
    source.Owner().SetPosition({1, 0, 0});
    source.SetSpatialBlend(1);
    source.SetLoop(true);
    source.Play();
    rig.Frame();
    EXPECT_LT(rig.Level(0), 0.01f);
    camera.SetRotation(QuatFromEuler({0, 180, 0})); // turned round: the sound is now on the left
    rig.Frame();
    EXPECT_NEAR(rig.Level(0), 1, 1e-4f);
    EXPECT_LT(rig.Level(1), 0.01f);
}

// The setters keep working without audio: the clip is stored and a volume of 3 is still clamped to
// 1. Play and PlayOneShot must return without harm and leave nothing playing.
TEST(AudioSource, WithoutAnAudioSystemItKeepsItsSettingsAndPlaysNothing) {
    BareServices services;
    Scene bare("Bare", -1, services);
    auto clip = AudioTestRig::Constant(1, 1);
    auto& source = bare.CreateObject("S").AddComponent<AudioSource>();
    source.SetClip(Ref<AudioClip>(clip.get()));
    source.SetVolume(3);
    source.Play();
    source.PlayOneShot(Ref<AudioClip>(clip.get()));
    EXPECT_FALSE(source.IsPlaying());
    EXPECT_EQ(source.Volume(), 1.0f);
    EXPECT_EQ(source.Clip().Get(), clip.get());
}

TEST(AudioSource, ADestroyedClipReadsAsNoneAndItsSoundPlaysOn) {
    AudioTestRig rig;
    auto clip = AudioTestRig::Constant(0.5f, 1);
    AudioSource& source = rig.Source("S", clip.get());
    source.Play();
    // The source's Ref does not keep the clip alive. Once its owner lets go, the Ref tests as
    // empty.
    clip.reset();
    EXPECT_FALSE(source.Clip());
    EXPECT_NEAR(rig.Level(), 0.5f, 1e-6f); // the voice holds the samples it plays
    source.Play(); // no clip: only stops
    EXPECT_FALSE(source.IsPlaying());
}

} // namespace
} // namespace rk::test

/*
 * Checks the mixer on its own, without a scene or sources. A test opens a channel, may route it to
 * a group, and starts voices on it; the handles it gets back are later used to query or stop them.
 * Render yields interleaved stereo samples, while Advance only moves time on. Constant clips make
 * the gains readable from the samples. The layout tests build the group tree from JSON and check
 * the resulting tree or the exact error text.
 */
#include "platform/audio/AudioTestRig.h"

#include "platform/audio/Mixer.h"
#include "platform/data/ContentError.h"

#include <gtest/gtest.h>
#include <nlohmann/json.hpp>

namespace rk::test {
namespace {

/// Renders one mixer's output for 20 ms after a settling block and returns the left peak.
float Heard(Mixer& mixer) {
    // Two floats per frame, left then right. The 960 frames are 20 ms at 48000 frames a second;
    // the extra block in front is thrown away below, because a changed gain glides to its new
    // value over a block and would distort the peak.
    std::vector<float> out(2 * (Mixer::kBlockFrames + 960));
    mixer.Render(out.data(), out.size() / 2);
    return AudioTestRig::Peak(std::vector<float>(out.begin() + 2 * Mixer::kBlockFrames, out.end()), 0);
}

TEST(Mixer, GroupVolumesMultiplyDownTheTree) {
    struct Case {
        const char* name;
        float master, music, effects;
        float heardMusic, heardEffects;
    };
    // Gains in decibels add up along the path to the root, so their factors multiply: -6 dB is
    // 0.501, and -6 dB in both master and effects is 0.501 * 0.501 = 0.251. Music lies beside
    // effects, not under it, and so hears only the master's share.
    for (auto c : {Case{"all at 0 dB", 0, 0, 0, 1, 1}, Case{"master -20 dB", -20, 0, 0, 0.1f, 0.1f},
                   Case{"music -40 dB", 0, -40, 0, 0.01f, 1}, Case{"effects silent", 0, 0, -80, 1, 0},
                   Case{"master and effects -6 dB", -6, 0, -6, 0.501f, 0.251f}, Case{"master silent", -80, 0, 0, 0, 0}}) {
        SCOPED_TRACE(c.name);
        Mixer mixer;
        mixer.AddDefaultGroups();
        auto clip = AudioTestRig::Constant(1, 1);
        ASSERT_TRUE(mixer.SetFloat("MasterVolume", c.master));
        ASSERT_TRUE(mixer.SetFloat("MusicVolume", c.music));
        ASSERT_TRUE(mixer.SetFloat("EffectsVolume", c.effects));
        ChannelHandle channel = mixer.OpenChannel();

        mixer.SetChannelOutput(channel, mixer.FindGroup("Music"));
        VoiceHandle voice = mixer.Play(channel, *clip, 1, true);
        EXPECT_NEAR(Heard(mixer), c.heardMusic, 0.002f);
        // This voice loops and never ends by itself. As the same channel is routed to Effects
        // next, it would otherwise add to the second reading.
        mixer.Stop(voice);

        mixer.SetChannelOutput(channel, mixer.FindGroup("Effects"));
        mixer.Play(channel, *clip, 1, true);
        EXPECT_NEAR(Heard(mixer), c.heardEffects, 0.002f);
    }
}

// A parameter is a second way to reach a group's volume, so a value set by name also shows on the
// group. Values outside the range are clamped and still count as set; SetFloat returns false only
// when no group exposes the name.
TEST(Mixer, ExposedParametersAreGroupVolumesInDecibels) {
    Mixer mixer;
    mixer.AddDefaultGroups();
    EXPECT_EQ(mixer.GetFloat("MusicVolume"), 0.0f);
    EXPECT_TRUE(mixer.SetFloat("MusicVolume", -12.5f));
    EXPECT_EQ(mixer.GetFloat("MusicVolume"), -12.5f);
    EXPECT_EQ(mixer.FindGroup("Music")->VolumeDecibels(), -12.5f);
    EXPECT_TRUE(mixer.SetFloat("EffectsVolume", -300));
    EXPECT_EQ(mixer.GetFloat("EffectsVolume"), kSilentDecibels);
    EXPECT_TRUE(mixer.SetFloat("EffectsVolume", 99));
    EXPECT_EQ(mixer.GetFloat("EffectsVolume"), MixerGroup::kMaxDecibels);

    EXPECT_FALSE(mixer.SetFloat("NoSuchVolume", -3));
    EXPECT_FALSE(mixer.GetFloat("NoSuchVolume").has_value());
    EXPECT_FALSE(mixer.SetFloat("", -3));
}

TEST(Mixer, ClipsEndAtTheirLengthAndLoopsWrapAround) {
    Mixer mixer;
    auto clip = AudioTestRig::Constant(0.5f, 0.1f);
    ChannelHandle channel = mixer.OpenChannel();
    VoiceHandle once = mixer.Play(channel, *clip, 1, false);
    VoiceHandle looped = mixer.Play(channel, *clip, 1, true);
    // The clip's 0.1 s are 4800 frames, so this moves both voices to the middle, 0.05 s, without
    // producing samples.
    mixer.Advance(2400);
    EXPECT_TRUE(mixer.IsPlaying(once));
    EXPECT_NEAR(mixer.PositionSeconds(once), 0.05, 1e-9);
    std::vector<float> out(2 * 4800);
    mixer.Render(out.data(), 4800);
    EXPECT_FALSE(mixer.IsPlaying(once));
    // The one-shot has 2400 frames left, so frame 2399 is its last. Index 2 * n is the left sample
    // of frame n, and 0.5 + 0.5 just reaches full scale.
    EXPECT_EQ(out[2 * 2399], 1.0f); // both until the one-shot ends half-way through
    EXPECT_EQ(out[2 * 2400], 0.5f); // then only the loop, which wrapped around
    EXPECT_TRUE(mixer.IsPlaying(looped));
    // 2400 + 4800 = 7200 frames, less one length of 4800, leaves the loop at frame 2400 again. The
    // position of an ended voice reads as 0 instead.
    EXPECT_NEAR(mixer.PositionSeconds(looped), 0.05, 1e-9);
    EXPECT_EQ(mixer.PositionSeconds(once), 0.0);
}

TEST(Mixer, AFullMixerCutsTheOldestOneShotButNeverALoop) {
    // Room for three voices, which the loop and the first two one-shots fill. The fourth Play must
    // free a place: the loop was started first, but only one-shots are candidates, so the one
    // called oldest goes.
    Mixer mixer(3);
    auto clip = AudioTestRig::Constant(0.1f, 1);
    ChannelHandle channel = mixer.OpenChannel();
    VoiceHandle loop = mixer.Play(channel, *clip, 1, true);
    VoiceHandle oldest = mixer.Play(channel, *clip, 1, false);
    VoiceHandle newer = mixer.Play(channel, *clip, 1, false);
    VoiceHandle newest = mixer.Play(channel, *clip, 1, false);
    EXPECT_TRUE(mixer.IsPlaying(loop));
    EXPECT_FALSE(mixer.IsPlaying(oldest));
    EXPECT_TRUE(mixer.IsPlaying(newer));
    EXPECT_TRUE(mixer.IsPlaying(newest));
    EXPECT_EQ(mixer.PlayingCount(), 3u);

    Mixer loopsOnly(1);
    ChannelHandle c = loopsOnly.OpenChannel();
    VoiceHandle kept = loopsOnly.Play(c, *clip, 1, true);
    // With only a loop to cut, the new sound is the one refused. Play still returns a handle, and
    // that handle reads as not playing.
    EXPECT_FALSE(loopsOnly.IsPlaying(loopsOnly.Play(c, *clip, 1, false)));
    EXPECT_TRUE(loopsOnly.IsPlaying(kept));
}

TEST(Mixer, ClosingAChannelStopsItsVoicesAndStaleHandlesReadAsStopped) {
    // With a single voice, the second channel's sound has to take over the slot of the first.
    Mixer mixer(1);
    auto clip = AudioTestRig::Constant(1, 1);
    ChannelHandle first = mixer.OpenChannel();
    VoiceHandle voice = mixer.Play(first, *clip, 1, false);
    mixer.CloseChannel(first);
    EXPECT_FALSE(mixer.IsPlaying(voice));
    ChannelHandle second = mixer.OpenChannel(); // reuses the closed channel's slot
    VoiceHandle reused = mixer.Play(second, *clip, 1, false);
    EXPECT_EQ(reused.index, voice.index);
    // Both handles carry the same index, so the index alone cannot identify a voice. The old
    // handle must not report the new sound as its own.
    EXPECT_FALSE(mixer.IsPlaying(voice));
    // Playing on the closed channel is refused even though its slot is in use again. It must also
    // be refused before room is made, or the only one-shot, reused, would be cut; the next check
    // covers that.
    EXPECT_FALSE(mixer.IsPlaying(mixer.Play(first, *clip, 1, false)));
    EXPECT_TRUE(mixer.IsPlaying(reused));
}

TEST(Mixer, TheSumIsLimitedToFullScaleAndGainChangesGlide) {
    Mixer mixer;
    auto clip = AudioTestRig::Constant(0.5f, 1);
    ChannelHandle channel = mixer.OpenChannel();
    // Four voices of 0.5 would sum to 2.0, so a peak of exactly 1.0 shows the limit at work.
    for (int i = 0; i < 4; ++i) mixer.Play(channel, *clip, 1, false);
    std::vector<float> out(2 * 512);
    mixer.Render(out.data(), 512);
    EXPECT_EQ(AudioTestRig::Peak(out, 0), 1.0f);

    // Ends the four voices but leaves the channel open, so the next Play can use the same handle.
    mixer.StopChannel(channel);
    mixer.Play(channel, *clip, 1, false);
    mixer.Render(out.data(), 256);
    // The block before this let the gain rest at 1. The next 256 frames go from 1 to 0 in a
    // straight line: frame 128 has 0.5 * (1 - 128 / 256) = 0.25, and frame 255 about 0.002. A
    // sudden jump in gain would be heard as a click.
    mixer.SetChannelGains(channel, 0, 0);
    mixer.Render(out.data(), 256);
    EXPECT_EQ(out[0], 0.5f); // the block starts at the old gain...
    EXPECT_NEAR(out[2 * 128], 0.25f, 0.01f); // ...and glides to the new one by its end
    EXPECT_LT(out[2 * 255], 0.01f);
}

TEST(Mixer, LayoutReadsAGroupTree) {
    Mixer mixer;
    // The outermost group becomes the master. Fields other than the name may be left out, and
    // "volume" is the starting level in decibels, which the exposed parameter then reads back.
    mixer.LoadLayout(Json::parse(R"({"name": "Master", "volumeParameter": "MasterVolume", "children": [
        {"name": "Music", "volumeParameter": "MusicVolume", "volume": -6},
        {"name": "Effects", "children": [{"name": "Voices", "volumeParameter": "VoiceVolume"}]}]})"),
                     "assets/mixer.json");
    ASSERT_EQ(mixer.GroupCount(), 4u);
    EXPECT_EQ(mixer.FindGroup("Voices")->Parent(), mixer.FindGroup("Effects"));
    EXPECT_EQ(mixer.FindGroup("Effects")->Parent(), &mixer.Master());
    EXPECT_EQ(mixer.GetFloat("MusicVolume"), -6.0f);
    EXPECT_TRUE(mixer.SetFloat("VoiceVolume", -20));
    EXPECT_EQ(mixer.FindGroup("Effects")->VolumeParameter(), "");
}

TEST(Mixer, ABadLayoutIsRefusedWithTheFileAndGroupNamedAndChangesNothing) {
    struct Case {
        const char* name;
        const char* json;
        const char* message;
    };
    // Messages name the file, then the path of group names from the root, then the field. A child
    // without a name cannot be given a path of its own, so it is reported under its parent, and a
    // missing field shows up as null.
    for (auto c : {Case{"unknown field", R"({"name": "Master", "colour": 3})",
                        "assets/mixer.json: /Master: unknown field \"colour\" (a group has name, volumeParameter, volume, children)"},
                   Case{"no name", R"({"name": "Master", "children": [{"volume": 1}]})",
                        "assets/mixer.json: /Master: a child group: expected a \"name\" text, got null"},
                   Case{"same name twice", R"({"name": "Master", "children": [{"name": "A"}, {"name": "A"}]})",
                        "assets/mixer.json: /Master/A: a group of this name exists already"},
                   Case{"parameter twice", R"({"name": "M", "volumeParameter": "V", "children": [{"name": "A", "volumeParameter": "V"}]})",
                        "assets/mixer.json: /M/A.volumeParameter: \"V\" is exposed by another group already"},
                   Case{"volume as text", R"({"name": "Master", "volume": "loud"})",
                        "assets/mixer.json: /Master.volume: expected a number of decibels, got \"loud\""},
                   Case{"children not a list", R"({"name": "Master", "children": {}})",
                        "assets/mixer.json: /Master.children: expected a list of groups, got {}"}}) {
        SCOPED_TRACE(c.name);
        Mixer mixer;
        mixer.AddDefaultGroups();
        try {
            mixer.LoadLayout(Json::parse(c.json), "assets/mixer.json");
            // Reached only if the layout loads. Without it, a layout that is wrongly accepted
            // would skip the message check.
            ADD_FAILURE() << "accepted";
        } catch (const ContentError& e) {
            // The full text is compared, so a change of wording in the loader has to be made in
            // the table too.
            EXPECT_EQ(std::string(e.what()), c.message);
        }
        // The default tree must survive. None of the refused layouts has four groups or one called
        // Music, so a partly loaded layout would show here.
        EXPECT_EQ(mixer.GroupCount(), 4u);
        EXPECT_NE(mixer.FindGroup("Music"), nullptr);
    }
}

} // namespace
} // namespace rk::test

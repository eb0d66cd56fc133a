/*
 * Checks how a soundtrack keeps its audio source busy: in a frame where the source is not playing,
 * it picks a random track and starts it. Jukebox holds the rig, the clips and an object with both
 * components, and the tests advance time frame by frame. Whether a track ended by itself or was
 * stopped from outside makes no difference. Without a source or without tracks nothing plays.
 */
#include "platform/audio/AudioTestRig.h"

#include "settings_ui/Soundtrack.h"

#include <gtest/gtest.h>

#include <map>

namespace rk::test {
namespace {

/// A soundtrack object with three tracks of different lengths.
struct Jukebox {
    AudioTestRig rig;
    std::vector<std::unique_ptr<AudioClip>> tracks;
    AudioSource* source = nullptr;
    Soundtrack* soundtrack = nullptr;

    Jukebox() {
        // The length is computed before each clip is added, so A, B and C last 0.5, 0.75 and 1
        // second.
        for (const char* name : {"A", "B", "C"})
            tracks.push_back(AudioTestRig::Constant(0.1f, 0.5f + 0.25f * static_cast<float>(tracks.size()), name));
        SceneObject& object = rig.scene.CreateObject("Music");
        source = &object.AddComponent<AudioSource>();
        soundtrack = &object.AddComponent<Soundtrack>();
        for (auto& t : tracks) soundtrack->sounds.push_back(Ref<AudioClip>(t.get()));
    }
};

TEST(Soundtrack, TheFirstTrackStartsInTheFirstFrame) {
    Jukebox j;
    EXPECT_FALSE(j.source->IsPlaying());
    j.rig.Frame();
    EXPECT_TRUE(j.source->IsPlaying());
    EXPECT_TRUE(j.source->Clip());
}

TEST(Soundtrack, ASourceStoppedFromOutsideStartsANewRandomTrackInTheNextFrame) {
    Jukebox j;
    j.rig.Run(0.2f);
    j.source->Stop();
    EXPECT_FALSE(j.source->IsPlaying());
    j.rig.Frame();
    EXPECT_TRUE(j.source->IsPlaying());
    // The old track had already run for about 0.2 s, so a position within one 0.02 s frame rules
    // out that it was merely resumed.
    EXPECT_LT(j.source->PlaybackSeconds(), 0.021); // started afresh in that frame
    EXPECT_NE(std::find(j.soundtrack->sounds.begin(), j.soundtrack->sounds.end(), j.source->Clip()), j.soundtrack->sounds.end());
}

TEST(Soundtrack, ATrackThatEndsIsFollowedByAnotherWithoutAGapOfMoreThanAFrame) {
    Jukebox j;
    j.rig.Frame();
    const AudioClip* first = j.source->Clip().Get();
    int frames = 0;
    // Counts the frames needed to get past the end of whichever track was picked: about 26 for the
    // 0.5 s one. With one frame to spare, the next track has begun but is less than 0.05 s in. The
    // same clip may come up again, so the position is compared and not the clip.
    for (double played = 0; played <= first->DurationSeconds(); played += 0.02) ++frames;
    j.rig.Run(0.02f * static_cast<float>(frames + 1));
    EXPECT_TRUE(j.source->IsPlaying());
    EXPECT_LT(j.source->PlaybackSeconds(), 0.05);
}

// Each stop followed by a frame forces one pick. 900 picks over three tracks average 300 each with
// a standard deviation of about 14, so a margin of 60 leaves ample room for chance. About a third
// of the picks should repeat the one before.
TEST(Soundtrack, PicksEveryTrackEquallyOftenAndMayRepeatOne) {
    Jukebox j;
    std::map<const AudioClip*, int> picks;
    int repeats = 0;
    const AudioClip* last = nullptr;
    for (int i = 0; i < 900; ++i) {
        j.source->Stop();
        j.rig.Frame();
        const AudioClip* now = j.source->Clip().Get();
        ++picks[now];
        repeats += now == last;
        last = now;
    }
    ASSERT_EQ(picks.size(), 3u);
    for (const auto& [clip, count] : picks) EXPECT_NEAR(count, 300, 60) << clip->Name();
    EXPECT_GT(repeats, 0);
}

// Two halves of the setup are tried separately: a track with no source to play it, and a source
// with an empty track list.
TEST(Soundtrack, WithoutTracksOrASourceItDoesNothing) {
    AudioTestRig rig;
    auto& lonely = rig.scene.CreateObject("NoSource").AddComponent<Soundtrack>();
    auto clip = AudioTestRig::Constant(0.1f, 1);
    lonely.sounds.push_back(Ref<AudioClip>(clip.get()));
    SceneObject& empty = rig.scene.CreateObject("NoTracks");
    AudioSource& source = empty.AddComponent<AudioSource>();
    empty.AddComponent<Soundtrack>();
    rig.Run(0.1f);
    EXPECT_FALSE(source.IsPlaying());
    EXPECT_EQ(rig.mixer.PlayingCount(), 0u);
}

} // namespace
} // namespace rk::test

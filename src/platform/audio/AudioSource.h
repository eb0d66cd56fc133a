#pragma once

#include "platform/audio/AudioClip.h"
#include "platform/audio/Mixer.h"
#include "platform/audio/MixerGroup.h"
#include "platform/core/Component.h"
#include "platform/data/EnumEntries.h"
#include "platform/data/TypeBuilderFwd.h"

#include <span>

namespace rk {

class AudioListener;
class AudioScene;

/// How a 3D sound fades with distance between its minimum and maximum distance.
enum class AudioRolloff : int {
    Logarithmic = 0, ///< minDistance / distance: natural, halves with each doubling of distance
    Linear = 1, ///< straight from full volume at minDistance to silence at maxDistance
};
inline constexpr EnumEntry<AudioRolloff> kAudioRolloffNames[] = {{"Logarithmic", AudioRolloff::Logarithmic},
                                                                 {"Linear", AudioRolloff::Linear}};
constexpr std::span<const EnumEntry<AudioRolloff>> EnumEntries(AudioRolloff) { return kAudioRolloffNames; }

/// Plays sounds from its object: one clip at a time (Play restarts it from the beginning,
/// cutting off what this source was playing), optionally looping, plus any number of
/// overlapping one-shots. Its volume (0..1) scales all of them, it sends them to a mixer
/// group (master when none), and with a spatial blend above 0 they fade with the distance to
/// the scene's AudioListener and pan to its side. Sounds run on real time: slow motion and a
/// paused game do not slow or stop them. Disabling the source or its object stops its sounds.
/// Without an audio system in its scene (no audio module) it keeps its settings and plays nothing.
class AudioSource : public Component {
public:
    void OnCreate() override; // takes its channel of the scene's mixer
    void OnEnable() override; // plays its clip when playOnEnable is set
    void OnDisable() override; // stops its sounds
    void OnDestroy() override; // gives its channel back

    /// The clip Play uses; a change is heard at the next Play.
    const Ref<AudioClip>& Clip() const { return clip_; }
    void SetClip(Ref<AudioClip> clip) { clip_ = std::move(clip); }
    /// Volume in 0..1; any value is clamped into that range, so above 1 is full volume.
    float Volume() const { return volume_; }
    void SetVolume(float volume);
    /// Whether Play's clip repeats until stopped; a change applies to the clip playing too.
    bool Loop() const { return loop_; }
    void SetLoop(bool loop);
    /// The mixer group its sounds go to (empty: the master group).
    const Ref<MixerGroup>& Output() const { return output_; }
    void SetOutput(Ref<MixerGroup> group);
    /// 0: heard the same everywhere; 1: fully placed in the world; between: a mix. Clamped to 0..1.
    float SpatialBlend() const { return spatialBlend_; }
    void SetSpatialBlend(float blend);

    /// Distances (world units) over which a 3D sound fades: full volume up to `minDistance`
    /// (at least 0.01), the rolloff's floor from `maxDistance` (at least minDistance) on.
    void SetDistances(float minDistance, float maxDistance);
    float MinDistance() const { return minDistance_; }
    float MaxDistance() const { return maxDistance_; }
    AudioRolloff Rolloff() const { return rolloff_; }
    void SetRolloff(AudioRolloff rolloff) { rolloff_ = rolloff; }
    /// Whether enabling the source (and loading it enabled) plays its clip.
    bool PlayOnEnable() const { return playOnEnable_; }
    void SetPlayOnEnable(bool play) { playOnEnable_ = play; }

    /// Starts the clip from its beginning (cutting off the one this source plays); with no
    /// clip it only stops that one. Does nothing while the source is disabled.
    void Play();
    /// Stops the clip and every one-shot of this source.
    void Stop();
    /// True while Play's clip sounds (one-shots do not count).
    bool IsPlaying() const;
    /// How far into its clip Play's sound is, in seconds (0 when not playing).
    double PlaybackSeconds() const;
    /// Plays `clip` once over whatever this source plays, at this source's volume × `volumeScale`
    /// (clamped to 0..1).
    void PlayOneShot(const Ref<AudioClip>& clip, float volumeScale);
    void PlayOneShot(const Ref<AudioClip>& clip) { PlayOneShot(clip, 1.0f); }

    /// Engine side: sets the gains from the source's place relative to `listener` (nullptr:
    /// no listener, heard as a 2D sound).
    void UpdateSpatial(const AudioListener* listener);

    static void Describe(TypeBuilder<AudioSource>& t);

private:
    bool EnsureChannel();
    void ApplyGains();

    Ref<AudioClip> clip_;
    float volume_ = 1;
    bool loop_ = false;
    bool playOnEnable_ = false;
    Ref<MixerGroup> output_;
    float spatialBlend_ = 0;
    float minDistance_ = 1;
    float maxDistance_ = 50;
    AudioRolloff rolloff_ = AudioRolloff::Logarithmic;

    AudioScene* scene_ = nullptr;
    Mixer* mixer_ = nullptr;
    ChannelHandle channel_;
    VoiceHandle main_;
    float attenuation_ = 1;
    float pan_ = 0;
    bool listed_ = false; ///< in its AudioScene's list of enabled sources
    size_t listIndex_ = 0; ///< its place there
    friend class AudioScene;
};

} // namespace rk

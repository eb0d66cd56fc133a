#pragma once

#include "platform/audio/AudioClip.h"
#include "platform/audio/MixerGroup.h"
#include "platform/data/FieldCodecFwd.h"

#include <cstdint>
#include <memory>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace rk {

/// One sound playing in the mixer: a value with a generation, so a handle to a sound that has
/// ended (and whose slot was reused) reads as not playing.
struct VoiceHandle {
    static constexpr std::uint32_t kNone = 0xffffffffu;
    std::uint32_t index = kNone;
    std::uint32_t generation = 0;
};

/// The mixing state of one sound emitter (an AudioSource): its output group and its gains;
/// every voice started on it follows them, and closing it stops its voices.
struct ChannelHandle {
    static constexpr std::uint32_t kNone = 0xffffffffu;
    std::uint32_t index = kNone;
    std::uint32_t generation = 0;
};

/// The audio mixer: a tree of groups whose volumes are exposed as float parameters in decibels,
/// emitter channels, and a fixed pool of voices that play clips into interleaved stereo at
/// kAudioSampleRate. It is plain single-threaded state: the device (or an offline render, or a
/// headless run's Advance) pulls samples from it on the main thread, so nothing is locked.
/// Gain changes glide over one block (256 frames) instead of jumping, and the sum is limited
/// to [-1, 1].
class Mixer {
public:
    /// Voices a mixer has unless told otherwise.
    static constexpr int kDefaultVoiceCount = 64;
    /// Frames rendered with one set of group gains.
    static constexpr size_t kBlockFrames = 256;

    /// A mixer with only the master group (parameter "MasterVolume").
    explicit Mixer(int voiceCount = kDefaultVoiceCount);
    ~Mixer();
    Mixer(const Mixer&) = delete;
    Mixer& operator=(const Mixer&) = delete;

    /// The root group; every sound reaches the output through it.
    MixerGroup& Master() const { return *groups_.front(); }
    /// Adds a group under `parent` (a group of this mixer). Names and exposed parameters are
    /// unique; breaking that is a programming error.
    MixerGroup& AddGroup(std::string name, MixerGroup& parent, std::string volumeParameter = {}, float volumeDecibels = 0);
    /// The group named `name`, or nullptr.
    MixerGroup* FindGroup(std::string_view name) const;
    size_t GroupCount() const { return groups_.size(); }
    MixerGroup& Group(size_t index) const { return *groups_[index]; }
    /// The game's standard tree under the master group: Music ("MusicVolume"), Effects
    /// ("EffectsVolume") and Interface ("InterfaceVolume").
    void AddDefaultGroups();
    /// Replaces the groups by the tree described in `layout` (the content of `file`, for
    /// messages): { "name": "Master", "volumeParameter": "MasterVolume", "volume": 0,
    /// "children": [ ...groups of the same shape... ] }. Throws ContentError naming the file,
    /// the group and what is wrong; on error the mixer keeps its previous groups.
    /// References to groups of the previous tree read empty afterwards.
    void LoadLayout(const Json& layout, const std::string& file);

    /// Sets the exposed parameter `parameter` (a group volume, in decibels, clamped as
    /// MixerGroup::SetVolumeDecibels does). False when no group exposes it.
    bool SetFloat(std::string_view parameter, float value);
    /// The value of an exposed parameter, or nothing when no group exposes it.
    std::optional<float> GetFloat(std::string_view parameter) const;

    /// A new emitter channel routed to the master group with gains of 1.
    ChannelHandle OpenChannel();
    /// Stops the channel's voices and frees it; the handle reads as closed afterwards.
    void CloseChannel(ChannelHandle channel);
    /// Routes the channel to `group` (a group of this mixer; nullptr or another mixer's: master).
    void SetChannelOutput(ChannelHandle channel, const MixerGroup* group);
    /// The channel's left and right gains (volume, distance attenuation and pan together).
    void SetChannelGains(ChannelHandle channel, float left, float right);
    /// Stops every voice of the channel.
    void StopChannel(ChannelHandle channel);

    /// Starts `clip` from its beginning on `channel`, scaled by `gain`; looping repeats it
    /// until stopped. When every voice is busy the oldest non-looping sound is cut to make
    /// room; with only looping sounds left, nothing starts and the handle is empty.
    VoiceHandle Play(ChannelHandle channel, const AudioClip& clip, float gain, bool loop);
    void Stop(VoiceHandle voice);
    /// True while the voice is sounding (a non-looping clip stops at its end).
    bool IsPlaying(VoiceHandle voice) const;
    /// Changes whether a playing voice repeats.
    void SetLoop(VoiceHandle voice, bool loop);
    /// How far into its clip a playing voice is, in seconds (0 when not playing).
    double PositionSeconds(VoiceHandle voice) const;
    /// Voices sounding now.
    size_t PlayingCount() const;
    int VoiceCount() const { return static_cast<int>(voices_.size()); }

    /// Mixes the next `frames` frames into `interleaved` (2 × frames floats, overwritten) and
    /// moves every voice on by as much.
    void Render(float* interleaved, size_t frames);
    /// Moves every voice on by `frames` without producing sound (headless runs keep time so).
    void Advance(size_t frames);

private:
    struct Channel {
        std::uint32_t generation = 0;
        bool open = false;
        int group = 0;
        float left = 1, right = 1;
    };
    struct Voice {
        std::uint32_t generation = 0;
        bool active = false;
        bool loop = false;
        bool fresh = false; ///< no block rendered yet: starts at its gains instead of gliding
        int clipChannels = 1;
        std::uint32_t channel = 0;
        std::uint64_t serial = 0;
        size_t position = 0;
        size_t frames = 0;
        float gain = 1;
        float curLeft = 0, curRight = 0;
        std::shared_ptr<AudioClip::Data> data;
        std::unique_ptr<SampleStream> stream; ///< a streamed clip's, opened when first mixed
    };

    Channel* Find(ChannelHandle channel);
    Voice* Find(VoiceHandle voice);
    const Voice* Find(VoiceHandle voice) const;
    void End(Voice& voice);
    void UpdateGroupGains();
    void RenderBlock(float* out, size_t frames);
    void MixVoice(Voice& voice, float* out, size_t frames, float targetLeft, float targetRight);

    std::vector<std::unique_ptr<MixerGroup>> groups_;
    std::vector<float> groupGains_;
    std::vector<Channel> channels_;
    std::vector<std::uint32_t> freeChannels_;
    std::vector<Voice> voices_;
    std::vector<float> streamed_; ///< a block read from a voice's stream
    std::uint64_t nextSerial_ = 1;
    bool warnedFull_ = false;
};

} // namespace rk

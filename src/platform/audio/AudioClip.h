#pragma once

#include "platform/core/Ref.h"

#include <cstdint>
#include <functional>
#include <memory>
#include <string>
#include <vector>

namespace rk {

/// Samples made as they are played, a few hundred frames at a time, from a position that can be
/// moved: what a long synthesised piece is instead of a buffer of the whole piece.
class SampleStream {
public:
    virtual ~SampleStream() = default;
    /// The frame the next Read starts at.
    virtual size_t Position() const = 0;
    /// Moves to `frame` (0 is the start; at or past the end, Read gives silence).
    virtual void Seek(size_t frame) = 0;
    /// Writes the next `frames` frames (channels × frames interleaved floats) and moves on by as many.
    virtual void Read(float* interleaved, size_t frames) = 0;
};

/// Sound data: 32-bit float samples at kAudioSampleRate, mono or interleaved stereo.
/// Immutable once made; the mixer shares its data, so a clip may go away while it plays.
/// A clip may instead be streamed (the long synthesised music): its length is known, and each
/// voice playing it opens its own stream when it is first mixed, reads it a block at a time and
/// lets it go when it stops, so no copy of the whole piece is ever held and a run that never
/// mixes it (headless) never makes any of it.
class AudioClip : public Object {
public:
    /// How to open a stream of a streamed clip.
    using StreamOpener = std::function<std::unique_ptr<SampleStream>()>;

    /// The samples or the stream, shared by the clip and the voices playing it.
    class Data {
    public:
        Data(int channels, size_t frames, std::vector<float> samples, StreamOpener open);
        int Channels() const { return channels_; }
        size_t Frames() const { return frames_; }
        /// The interleaved float samples (Channels() × Frames()); a streamed clip reads the
        /// whole of its stream now, on the calling thread, and keeps them (tests and tools; the
        /// mixer plays such a clip from a stream).
        const std::vector<float>& Samples();
        /// The float samples when it holds them; null otherwise.
        const float* Float() const { return samples_.empty() ? nullptr : samples_.data(); }
        /// True for a clip played from streams.
        bool Streamed() const { return static_cast<bool>(open_); }
        /// A new stream at the clip's start; null for a clip held in memory.
        std::unique_ptr<SampleStream> OpenStream() const;
        /// True when the clip holds all its samples.
        bool Rendered() const { return !open_ || !samples_.empty(); }

    private:
        int channels_;
        size_t frames_;
        std::vector<float> samples_;
        StreamOpener open_;
    };

    /// A clip of `channels` (1 or 2) channels from interleaved samples.
    AudioClip(std::string name, int channels, std::vector<float> samples);
    /// A streamed clip of `frames` frames; each stream `open` makes gives channels × frames
    /// samples from its start.
    AudioClip(std::string name, int channels, size_t frames, StreamOpener open);

    const std::string& Name() const { return name_; }
    /// 1 (mono) or 2 (interleaved left, right).
    int Channels() const { return data_->Channels(); }
    /// Sample frames (one sample per channel each).
    size_t Frames() const { return data_->Frames(); }
    double DurationSeconds() const;
    /// The interleaved samples, made now if they have not been yet.
    const std::vector<float>& Samples() const { return data_->Samples(); }
    /// False for a streamed clip whose whole samples were not asked for.
    bool Rendered() const { return data_->Rendered(); }
    /// The shared data the mixer plays from.
    const std::shared_ptr<Data>& SharedData() const { return data_; }

private:
    std::string name_;
    std::shared_ptr<Data> data_;
};

} // namespace rk

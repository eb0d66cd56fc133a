#pragma once

#include "platform/core/Ref.h"

#include <cstdint>
#include <functional>
#include <future>
#include <memory>
#include <string>
#include <vector>

namespace rk {

/// Sound data: 32-bit float samples at kAudioSampleRate, mono or interleaved stereo.
/// Immutable once made; the mixer shares its data, so a clip may go away while it plays.
/// A clip may be made with its length known and its samples rendered on demand (the long
/// synthesised music), so a run that never mixes it (headless) never pays for it. The mixer
/// has such a clip rendered on a worker thread into 16-bit samples (half the memory, no stall
/// of the frame) and lets them go when no voice plays it any more.
class AudioClip : public Object {
public:
    /// The samples and how to make them, shared by the clip and the voices playing it.
    class Data {
    public:
        Data(int channels, size_t frames, std::vector<float> samples, std::function<std::vector<float>()> render,
             std::function<std::vector<std::int16_t>()> renderPcm16 = nullptr);
        ~Data();
        int Channels() const { return channels_; }
        size_t Frames() const { return frames_; }
        /// The interleaved float samples (Channels() × Frames()); a clip rendered on demand is
        /// rendered now, on the calling thread, and keeps them (tests and tools; the mixer
        /// plays such a clip from Pcm16).
        const std::vector<float>& Samples();
        /// True when the mixer can play it now: float samples, or 16-bit ones rendered.
        bool Ready();
        /// Starts rendering a clip made on demand on a worker thread (once; no-op otherwise).
        void Prepare();
        /// Waits for the rendering Prepare started (tools and tests).
        void Wait();
        /// The 16-bit interleaved samples once Ready after Prepare; null before and for float clips.
        const std::int16_t* Pcm16() const { return pcm_.empty() ? nullptr : pcm_.data(); }
        /// The float samples when it has them; null otherwise.
        const float* Float() const { return samples_.empty() ? nullptr : samples_.data(); }
        /// Lets the 16-bit samples go (a later Prepare renders them again); float clips keep theirs.
        void Release();
        /// True for a clip rendered on demand.
        bool OnDemand() const { return static_cast<bool>(render_); }
        bool Rendered() const { return !render_ || !samples_.empty() || !pcm_.empty(); }

    private:
        int channels_;
        size_t frames_;
        std::vector<float> samples_;
        std::function<std::vector<float>()> render_;
        std::function<std::vector<std::int16_t>()> renderPcm16_;
        std::vector<std::int16_t> pcm_;
        std::future<std::vector<std::int16_t>> pending_;
    };

    /// A clip of `channels` (1 or 2) channels from interleaved samples.
    AudioClip(std::string name, int channels, std::vector<float> samples);
    /// A clip of `frames` frames whose samples `render` makes on first use; it must return
    /// channels × frames samples (fewer are padded with silence, more are cut).
    AudioClip(std::string name, int channels, size_t frames, std::function<std::vector<float>()> render);
    /// The same, with `renderPcm16` making the 16-bit samples the mixer plays directly (the same
    /// sound as `render`, rounded), so the worker holds no float copy of a long clip.
    AudioClip(std::string name, int channels, size_t frames, std::function<std::vector<float>()> render,
              std::function<std::vector<std::int16_t>()> renderPcm16);

    const std::string& Name() const { return name_; }
    /// 1 (mono) or 2 (interleaved left, right).
    int Channels() const { return data_->Channels(); }
    /// Sample frames (one sample per channel each).
    size_t Frames() const { return data_->Frames(); }
    double DurationSeconds() const;
    /// The interleaved samples, rendered now if they have not been yet.
    const std::vector<float>& Samples() const { return data_->Samples(); }
    /// False for a clip whose samples have not been rendered yet (or were let go).
    bool Rendered() const { return data_->Rendered(); }
    /// Waits until a rendering the mixer started has finished (tools and tests).
    void WaitUntilRendered() const { data_->Wait(); }
    /// The shared data the mixer plays from.
    const std::shared_ptr<Data>& SharedData() const { return data_; }

private:
    std::string name_;
    std::shared_ptr<Data> data_;
};

} // namespace rk

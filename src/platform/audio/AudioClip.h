#pragma once

#include "platform/core/Ref.h"

#include <functional>
#include <memory>
#include <string>
#include <vector>

namespace rk {

/// Sound data: 32-bit float samples at kAudioSampleRate, mono or interleaved stereo.
/// Immutable once made; the mixer shares its data, so a clip may go away while it plays.
/// A clip may be made with its length known and its samples rendered on first use (the long
/// synthesised music), so a run that never mixes it (headless) never pays for it.
class AudioClip : public Object {
public:
    /// The samples and how to make them, shared by the clip and the voices playing it.
    class Data {
    public:
        Data(int channels, size_t frames, std::vector<float> samples, std::function<std::vector<float>()> render);
        int Channels() const { return channels_; }
        size_t Frames() const { return frames_; }
        /// The interleaved samples (Channels() × Frames()), rendered now if not yet.
        const std::vector<float>& Samples();
        bool Rendered() const { return !render_; }

    private:
        int channels_;
        size_t frames_;
        std::vector<float> samples_;
        std::function<std::vector<float>()> render_;
    };

    /// A clip of `channels` (1 or 2) channels from interleaved samples.
    AudioClip(std::string name, int channels, std::vector<float> samples);
    /// A clip of `frames` frames whose samples `render` makes on first use; it must return
    /// channels × frames samples (fewer are padded with silence, more are cut).
    AudioClip(std::string name, int channels, size_t frames, std::function<std::vector<float>()> render);

    const std::string& Name() const { return name_; }
    /// 1 (mono) or 2 (interleaved left, right).
    int Channels() const { return data_->Channels(); }
    /// Sample frames (one sample per channel each).
    size_t Frames() const { return data_->Frames(); }
    double DurationSeconds() const;
    /// The interleaved samples, rendered now if they have not been yet.
    const std::vector<float>& Samples() const { return data_->Samples(); }
    /// False for a clip whose samples have not been needed yet.
    bool Rendered() const { return data_->Rendered(); }
    /// The shared data the mixer plays from.
    const std::shared_ptr<Data>& SharedData() const { return data_; }

private:
    std::string name_;
    std::shared_ptr<Data> data_;
};

} // namespace rk

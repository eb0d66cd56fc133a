#pragma once

#include <cstdint>
#include <memory>
#include <string>

namespace rk {

/// The sound output: one SDL audio device taking interleaved stereo floats at
/// kAudioSampleRate, fed from the main thread (queued samples, no callback thread). When the
/// system's driver cannot open a device (a machine without sound hardware), it falls back to
/// SDL's dummy driver, which consumes samples at real-time rate and plays them nowhere.
class AudioDevice {
public:
    /// Opens the output; nullptr with `error` holding SDL's message when no driver opens one.
    static std::unique_ptr<AudioDevice> Open(std::string& error);
    ~AudioDevice();
    AudioDevice(const AudioDevice&) = delete;
    AudioDevice& operator=(const AudioDevice&) = delete;

    /// The SDL driver in use ("pulseaudio", "alsa", "dummy", ...).
    const std::string& Driver() const { return driver_; }
    /// Frames queued and not yet played.
    size_t QueuedFrames() const;
    /// Queues `frames` frames; false (with the device left as it was) when SDL refuses them.
    bool Queue(const float* interleaved, size_t frames);

private:
    AudioDevice(std::uint32_t device, std::string driver) : device_(device), driver_(std::move(driver)) {}
    std::uint32_t device_;
    std::string driver_;
};

} // namespace rk

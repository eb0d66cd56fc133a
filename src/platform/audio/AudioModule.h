#pragma once

#include "platform/audio/Mixer.h"
#include "platform/engine/EngineModule.h"

#include <array>
#include <memory>
#include <string>

namespace rk {

class AudioDevice;

/// How the audio module is set up.
struct AudioModuleOptions {
    /// Open the sound output in windowed runs (headless runs never open one).
    bool openDevice = true;
};

/// The engine's audio: it plays the content's mixer (AudioContent: its groups from mixer.json,
/// or Master with Music, Effects and Interface) and, in windowed runs, opens the sound device.
/// Each scene gets an AudioScene system. At the end of every frame it places 3D sounds, then
/// tops up the device's queue (about two frames ahead). Headless runs open no device: the
/// mixer keeps all its state and moves its sounds on by each frame's real duration, so
/// sounds end when they would have been heard ending; Mixer::Render gives an offline mix.
class AudioModule : public EngineModule {
public:
    explicit AudioModule(AudioModuleOptions options = {});
    ~AudioModule() override;

    /// Takes the content's mixer (reading mixer.json now throws ContentError when it does not
    /// fit) and opens the device unless the run is headless.
    void OnAttach(ModuleHost& host) override;
    /// Gives the new scene its AudioScene system.
    void OnSceneCreated(Scene& scene) override;
    /// Places the active scene's 3D sounds, then feeds the device (or, headless, moves the
    /// mixer on by the frame's real duration: the time scale does not slow sound).
    void EndFrame(ModuleHost& host) override;

    /// The mixer every scene's sources play into (set once attached).
    Mixer& GetMixer() { return *mixer_; }
    /// True when sound goes to a device (possibly SDL's dummy one).
    bool HasDevice() const { return device_ != nullptr; }
    /// The device's driver, "" without a device.
    std::string DeviceDriver() const;

private:
    void FeedDevice(float frameSeconds);

    AudioModuleOptions options_;
    Mixer* mixer_ = nullptr;
    std::unique_ptr<AudioDevice> device_;
    double pendingFrames_ = 0;
    std::array<float, 1024 * 2> buffer_{};
};

} // namespace rk

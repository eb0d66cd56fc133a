/*
 * Drives the mixer once a frame in one of two ways: with a device it renders enough blocks to keep
 * the queue filled, without one it only moves the mixer's time on. OnAttach must run first, since
 * the scene and frame steps use the mixer pointer it sets.
 */
#include "platform/audio/AudioModule.h"

#include "AudioDevice.h"
#include "platform/audio/AudioContent.h"
#include "platform/audio/AudioFormat.h"
#include "platform/audio/AudioScene.h"
#include "platform/core/Log.h"
#include "platform/core/Scene.h"
#include "platform/core/Time.h"
#include "platform/data/ContentLibrary.h"
#include "platform/data/FieldCodecs.h"

#include <algorithm>

namespace rk {

AudioModule::AudioModule(AudioModuleOptions options) : options_(options) {}

AudioModule::~AudioModule() { device_.reset(); }

void AudioModule::OnAttach(ModuleHost& host) {
    mixer_ = &host.Content().Shared<AudioContent>().GetMixer();
    host.OfferMixer(*mixer_);
    if (!host.Config().headless && options_.openDevice) {
        std::string error;
        device_ = AudioDevice::Open(error);
        if (device_) Log::Info("Audio: playing through the " + device_->Driver() + " driver");
        else Log::Info("Audio: no sound output (" + error + "); the game runs silent");
    }
}

void AudioModule::OnSceneCreated(Scene& scene) { scene.AddSystem(std::make_unique<AudioScene>(scene, *mixer_)); }

std::string AudioModule::DeviceDriver() const { return device_ ? device_->Driver() : std::string(); }

void AudioModule::EndFrame(ModuleHost& host) {
    if (auto* audio = host.ActiveScene().GetSystem<AudioScene>()) audio->UpdateSpatial();
    const float frameSeconds = host.GetTime().UnscaledDeltaTime();
    if (device_) {
        FeedDevice(frameSeconds);
        return;
    }
    // A windowed run whose device did not open comes here too. Only whole frames can be advanced,
    // so the fraction is carried over: 1/144 s is worth 333.33 frames, 333 go now and 0.33 waits,
    // or sounds would slowly fall behind real time.
    pendingFrames_ += static_cast<double>(frameSeconds) * kAudioSampleRate;
    const auto whole = static_cast<size_t>(pendingFrames_);
    pendingFrames_ -= static_cast<double>(whole);
    if (whole > 0) mixer_->Advance(whole);
}

void AudioModule::FeedDevice(float frameSeconds) {
    // Keep about two frames (at least 50 ms, at most 250 ms) queued, so a slow frame does
    // not starve the device and a sound started now is heard soon.
    const float ahead = std::clamp(2.0f * frameSeconds + 0.03f, 0.05f, 0.25f);
    // At 60 frames a second, ahead is 0.033 + 0.03 = 0.063 s, about 3040 frames; an empty queue
    // then gets blocks of 1024, 1024 and 992.
    const auto target = static_cast<size_t>(ahead * kAudioSampleRate);
    size_t queued = device_->QueuedFrames();
    const size_t chunk = buffer_.size() / kAudioOutputChannels;
    while (queued < target) {
        const size_t frames = std::min(chunk, target - queued);
        mixer_->Render(buffer_.data(), frames);
        // A refused block ends the loop, as queued would otherwise count sound the device never
        // got.
        if (!device_->Queue(buffer_.data(), frames)) break;
        queued += frames;
    }
}

} // namespace rk

/*
 * Plays sound by pushing blocks of samples into an SDL queue. Open tries SDL's own choice of
 * driver first and the dummy driver second, and the device it returns is already running. An open
 * device holds one start of SDL's audio subsystem, which the destructor gives back after closing
 * the device.
 */
#include "AudioDevice.h"

#include "platform/audio/AudioFormat.h"
#include "platform/core/Log.h"

#include <SDL.h>

namespace rk {

namespace {
SDL_AudioDeviceID OpenDefault() {
    SDL_AudioSpec want{};
    want.freq = kAudioSampleRate;
    want.format = AUDIO_F32SYS;
    want.channels = kAudioOutputChannels;
    want.samples = 512;
    // Without a callback SDL plays what SDL_QueueAudio was given, and silence when the queue runs
    // dry.
    want.callback = nullptr;
    SDL_AudioSpec have{};
    // No changes allowed: SDL converts to whatever the hardware takes.
    return SDL_OpenAudioDevice(nullptr, 0, &want, &have, 0);
}
} // namespace

std::unique_ptr<AudioDevice> AudioDevice::Open(std::string& error) {
    SDL_AudioDeviceID device = 0;
    if (SDL_InitSubSystem(SDL_INIT_AUDIO) == 0) {
        device = OpenDefault();
        if (!device) {
            Log::Info(std::string("Audio: ") + SDL_GetError() + "; using the dummy driver");
            // The first start is given back because the driver hint only counts when the subsystem
            // starts afresh.
            SDL_QuitSubSystem(SDL_INIT_AUDIO);
        }
    } else {
        Log::Info(std::string("Audio: ") + SDL_GetError() + "; using the dummy driver");
    }
    if (!device) {
        // SDL does not fall back by itself: start the subsystem again on the dummy driver.
        SDL_SetHint(SDL_HINT_AUDIODRIVER, "dummy");
        if (SDL_InitSubSystem(SDL_INIT_AUDIO) != 0) {
            error = SDL_GetError();
            return nullptr;
        }
        device = OpenDefault();
        if (!device) {
            error = SDL_GetError();
            SDL_QuitSubSystem(SDL_INIT_AUDIO);
            return nullptr;
        }
    }
    const char* driver = SDL_GetCurrentAudioDriver();
    // SDL opens devices paused; without this call the queue would fill and never drain.
    SDL_PauseAudioDevice(device, 0);
    return std::unique_ptr<AudioDevice>(new AudioDevice(device, driver ? driver : "unknown"));
}

AudioDevice::~AudioDevice() {
    SDL_CloseAudioDevice(device_);
    SDL_QuitSubSystem(SDL_INIT_AUDIO);
}

// SDL counts in bytes: a stereo frame is 8 of them, so 4096 bytes are 512 frames.
size_t AudioDevice::QueuedFrames() const { return SDL_GetQueuedAudioSize(device_) / (sizeof(float) * kAudioOutputChannels); }

bool AudioDevice::Queue(const float* interleaved, size_t frames) {
    return SDL_QueueAudio(device_, interleaved, static_cast<Uint32>(frames * sizeof(float) * kAudioOutputChannels)) == 0;
}

} // namespace rk

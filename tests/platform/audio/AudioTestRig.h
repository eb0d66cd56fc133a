#pragma once

#include "platform/audio/AudioClip.h"
#include "platform/audio/AudioFormat.h"
#include "platform/audio/AudioScene.h"
#include "platform/audio/AudioSource.h"
#include "platform/audio/Mixer.h"
#include "platform/core/BareServices.h"
#include "platform/core/Random.h"
#include "platform/core/Scene.h"
#include "platform/core/Time.h"

#include <algorithm>
#include <atomic>
#include <cmath>
#include <filesystem>
#include <fstream>
#include <memory>
#include <random>
#include <string>
#include <vector>

namespace rk::test {

/// A scene with an audio system on a real mixer (default groups), run frame by frame the way
/// the engine does, with the mixer kept in step as a headless run keeps it; Render mixes
/// offline so tests can measure what would be heard.
struct AudioTestRig {
    BareServices services{7};
    Time& time = services.GetTime();
    Mixer mixer;
    Scene scene{"AudioTest", -1, services};

    AudioTestRig() {
        mixer.AddDefaultGroups();
        scene.AddSystem(std::make_unique<AudioScene>(scene, mixer));
    }

    /// One frame of `dt` seconds: starts, frame and late-frame hooks, end of frame, then the
    /// audio pass (3D placement) and the mixer moved on by the frame's real duration.
    void Frame(float dt = 0.02f) {
        time.BeginFrame(dt);
        scene.RunStarts();
        scene.RunFrame();
        scene.RunLateFrame();
        scene.RunEndOfFrame();
        scene.GetSystem<AudioScene>()->UpdateSpatial();
        mixer.Advance(static_cast<size_t>(std::lround(time.UnscaledDeltaTime() * kAudioSampleRate)));
    }

    /// Frames of `dt` until `seconds` have passed (rounded to whole frames).
    void Run(float seconds, float dt = 0.02f) {
        for (long i = std::lround(seconds / dt); i > 0; --i) Frame(dt);
    }

    AudioSource& Source(const char* name, AudioClip* clip = nullptr) {
        auto& source = scene.CreateObject(name).AddComponent<AudioSource>();
        source.SetClip(Ref<AudioClip>(clip));
        return source;
    }

    /// Renders `seconds` of output (interleaved stereo).
    std::vector<float> Render(float seconds) {
        std::vector<float> out(2 * static_cast<size_t>(seconds * kAudioSampleRate));
        mixer.Render(out.data(), out.size() / 2);
        return out;
    }

    /// The loudest sample of one channel (0 left, 1 right) over 20 ms, after one block that
    /// lets gain changes settle.
    float Level(int channel = 0) {
        Render(static_cast<float>(Mixer::kBlockFrames) / kAudioSampleRate);
        return Peak(Render(0.02f), channel);
    }

    static float Peak(const std::vector<float>& interleaved, int channel) {
        float peak = 0;
        for (size_t i = static_cast<size_t>(channel); i < interleaved.size(); i += 2) peak = std::max(peak, std::fabs(interleaved[i]));
        return peak;
    }

    /// A mono clip holding `level` at every sample: its rendered amplitude is its gain × level.
    static std::unique_ptr<AudioClip> Constant(float level, float seconds, const char* name = "Constant") {
        return std::make_unique<AudioClip>(name, 1, std::vector<float>(static_cast<size_t>(seconds * kAudioSampleRate), level));
    }
};

/// A content folder of its own under the system's temporary directory, removed afterwards.
class AudioContentDir {
public:
    AudioContentDir() {
        static std::atomic<int> counter{0};
        path_ = std::filesystem::temp_directory_path() /
            ("rollkey-audio-" + std::to_string(std::random_device{}()) + "-" + std::to_string(counter++));
        std::filesystem::create_directories(path_);
    }
    ~AudioContentDir() {
        std::error_code ignored;
        std::filesystem::remove_all(path_, ignored);
    }
    AudioContentDir(const AudioContentDir&) = delete;
    AudioContentDir& operator=(const AudioContentDir&) = delete;

    std::string Path() const { return path_.string(); }
    /// Writes `bytes` to `relative` (folders made as needed) and returns the full path.
    std::string Write(const std::string& relative, const std::string& bytes) const {
        const auto file = path_ / relative;
        std::filesystem::create_directories(file.parent_path());
        std::ofstream(file, std::ios::binary) << bytes;
        return file.string();
    }

private:
    std::filesystem::path path_;
};

} // namespace rk::test

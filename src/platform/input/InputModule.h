#pragma once

#include "platform/core/Event.h"
#include "platform/engine/EngineModule.h"
#include "platform/input/Input.h"
#include "platform/input/InputRecorder.h"
#include "platform/input/InputScript.h"

#include <functional>
#include <memory>
#include <optional>
#include <string>

union SDL_Event;

namespace rk {

class SdlInput;

/// The engine's input: at the start of every frame (step 1) it fixes that frame's InputState
/// from one of two sources, and at the end of the frame it can append the frame to a recording.
///  - A script (an input file or a recording, see InputScript), while one is loaded and has
///    frames left: its frames are played one per engine frame, exactly as stored.
///  - Otherwise the live devices: with `readDevices`, SDL's event queue (keyboard, mouse, touch
///    and the first gamepad); without, an idle input (nothing held, axes at zero) for headless runs.
/// A replay is exact when each frame is run for the duration the script gives for it:
///     for (size_t i = 0; i < input.ScriptFrameCount(); ++i) engine.RunFrame(input.ScriptFrameDuration(i));
class InputModule final : public EngineModule, public Input {
public:
    /// `readDevices`: poll SDL's event queue every frame (windowed runs; SDL_QUIT then asks the
    /// engine to quit). Without it nothing of SDL is touched.
    explicit InputModule(bool readDevices = false);
    ~InputModule() override;

    /// Loads an input file to play from the next frame on; the message naming the file and
    /// the problem on failure (the current script, if any, stays).
    std::optional<std::string> LoadScript(const std::string& path);
    /// Plays `script` from the next frame on (its first frame is the next frame).
    void PlayScript(InputScript script);
    /// Frames of the loaded script (0 when none).
    size_t ScriptFrameCount() const { return script_.FrameCount(); }
    /// The real duration the script gives frame `index` (0 is the first frame played).
    float ScriptFrameDuration(size_t index) const { return script_.FrameDuration(index); }
    /// The duration of the script frame the next frame will play, or nothing when the script
    /// has ended (or none is loaded).
    std::optional<float> NextScriptFrameDuration() const;
    /// True while script frames remain to be played.
    bool ScriptPlaying() const { return scriptNext_ < script_.FrameCount(); }

    /// Records into `path` (created or truncated) every frame that ends after this call, so,
    /// called between frames, from the next frame on; the message on failure. A write that fails later is logged once and ends
    /// the recording; the frames written until then stay readable.
    std::optional<std::string> StartRecording(const std::string& path);
    /// Ends the recording and closes its file.
    void StopRecording();
    /// True while frames are being recorded.
    bool Recording() const { return recorder_.IsOpen(); }

    /// Calls `handler` with every SDL event polled at the start of a frame (window events for
    /// the window and renderer), after input has taken what it reads.
    [[nodiscard]] Subscription SubscribeEvents(std::function<void(const SDL_Event&)> handler);
    /// Empty when the devices are read or not wanted; SDL's message when they could not start.
    const std::string& DeviceError() const;

    /// Offers itself as the engine's input, with the player's bindings read from the store.
    void OnAttach(ModuleHost& host) override;
    /// Fixes this frame's state: the next script frame, or the devices' events since the last
    /// frame; while the engine holds the game, only the pointer of it.
    void BeginFrame(ModuleHost& host) override;
    /// Appends the frame (its real duration and state) to the recording, when one is running.
    void EndFrame(ModuleHost& host) override;

    /// The player's bindings, or while a recording plays the ones it was made with.
    const InputBindings& Bindings() const override;

    /// Kept runs live in "<data folder>/runs/": "<level>.last.jsonl" and "<level>.best.jsonl",
    /// recordings whose header holds the store's values at the run's start.
    void BeginRun(std::string_view level) override;
    void EndRun(bool won, bool best) override;
    bool HasBestRun(std::string_view level) const override;
    bool WatchBestRun(std::string_view level) override;
    bool WatchingRun() const override { return watching_ && ScriptPlaying(); }
    /// A run asked to be watched starts with the scene created next (its first frame).
    void OnSceneCreated(Scene& scene) override;
    /// The file a kept run of `level` is in ("" without a data folder); `which` is "last" or "best".
    std::string RunFile(std::string_view level, std::string_view which) const;

protected:
    void OnPointerModeChanged() override;

private:
    void LatchIdle();
    /// Closes the run being recorded and keeps or drops it as EndRun asked (drops it when not asked).
    void FinishRun();
    void KeepPointerOnly();

    std::unique_ptr<SdlInput> devices_;
    InputScript script_;
    size_t scriptNext_ = 0;
    bool scriptFrame_ = false; ///< this frame's state came from the script
    InputRecorder recorder_;
    Event<const SDL_Event&> events_;

    ModuleHost* host_ = nullptr;
    InputRecorder runRecorder_; ///< the level run being recorded, into RunFile(runLevel_, "run")
    std::string runLevel_;
    bool runArmed_ = false; ///< the run's first frame is the next one to begin
    bool runLive_ = false; ///< this frame belongs to the run
    bool watching_ = false; ///< the script playing is a kept run
    struct RunEnd {
        bool won = false;
        bool best = false;
    };
    std::optional<RunEnd> runEnd_; ///< how the run ends, once the frame it ended in is written
    std::optional<InputScript> toWatch_; ///< a kept run waiting for the next scene
};

} // namespace rk

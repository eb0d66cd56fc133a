/*
 * Fills one InputState per frame in BeginFrame, from the script while frames remain, otherwise
 * from the devices or an idle state, and EndFrame writes that state to whichever recorders are
 * running. One recorder serves StartRecording, the other the level run that BeginRun opens and
 * FinishRun keeps or drops. Requests made during a frame wait for their moment: runArmed_ for the
 * next BeginFrame, toWatch_ for the next scene, and runEnd_ for EndFrame, unless a new run or the
 * destructor closes the run first. A watched run plays as an ordinary script, marked by watching_.
 */
#include "platform/input/InputModule.h"

#include "platform/core/Log.h"
#include "platform/core/Services.h"
#include "platform/core/Time.h"
#include "platform/input/SdlInput.h"

#include <SDL.h>

#include <filesystem>

namespace rk {

InputModule::InputModule(bool readDevices) {
    if (!readDevices) return;
    devices_ = std::make_unique<SdlInput>();
    if (!devices_->StartError().empty())
        Log::Error("input: SDL's event and game controller subsystems did not start: " + devices_->StartError());
}

InputModule::~InputModule() {
    // A run that EndRun never marked is dropped here; one already marked is kept or dropped as
    // asked.
    if (runRecorder_.IsOpen()) FinishRun();
}

std::optional<std::string> InputModule::LoadScript(const std::string& path) {
    // Loaded into a local, so a failed load leaves the current script and its position alone.
    InputScript script;
    if (auto error = InputScript::Load(path, script)) return error;
    PlayScript(std::move(script));
    return std::nullopt;
}

void InputModule::PlayScript(InputScript script) {
    script_ = std::move(script);
    scriptNext_ = 0;
    watching_ = false;
}

std::optional<float> InputModule::NextScriptFrameDuration() const {
    if (!ScriptPlaying()) return std::nullopt;
    return script_.FrameDuration(scriptNext_);
}

std::optional<std::string> InputModule::StartRecording(const std::string& path) { return recorder_.Open(path, Bindings()); }

void InputModule::StopRecording() {
    if (auto error = recorder_.Close()) Log::Error(*error);
}

// Tests scriptFrame_ rather than ScriptPlaying(), because BeginFrame has already advanced
// scriptNext_: during the script's last frame ScriptPlaying() is false, yet its bindings must
// still apply.
const InputBindings& InputModule::Bindings() const { return scriptFrame_ && script_.Bindings() ? *script_.Bindings() : PlayerBindings(); }

Subscription InputModule::SubscribeEvents(std::function<void(const SDL_Event&)> handler) { return events_.Subscribe(std::move(handler)); }

const std::string& InputModule::DeviceError() const {
    static const std::string none;
    return devices_ ? devices_->StartError() : none;
}

void InputModule::LatchIdle() {
    // Keys held in the previous frame come up once: if a script ends with W held, the first idle
    // frame reports W up and the second reports nothing.
    state_.up = state_.held;
    state_.held.reset();
    state_.down.reset();
    state_.axes = {};
    state_.pointerDelta = {0, 0};
    state_.scroll = 0;
    state_.text.clear();
    state_.focusLost = false;
}

void InputModule::OnAttach(ModuleHost& host) {
    host_ = &host;
    SetPlayerBindings(InputBindings::Load(host.GetServices().Prefs()));
    host.OfferInput(*this);
}

void InputModule::BeginFrame(ModuleHost& host) {
    const bool sdlReady = devices_ && devices_->StartError().empty();
    if (sdlReady) {
        SDL_Event e;
        while (SDL_PollEvent(&e)) {
            if (e.type == SDL_QUIT) host.RequestQuit();
            devices_->HandleEvent(e);
            events_.Raise(e);
        }
        devices_->Refresh();
    }
    // BeginRun is called in the middle of a frame, so the run goes live only here; the frame that
    // called it is not written by EndFrame.
    if (runArmed_) {
        runArmed_ = false;
        runLive_ = runRecorder_.IsOpen();
    }
    if (watching_ && !ScriptPlaying()) watching_ = false;
    scriptFrame_ = ScriptPlaying();
    if (scriptFrame_) {
        state_ = script_.Frame(scriptNext_++).state;
        // Events are polled during a script too, so quitting and event subscribers keep working,
        // but what the devices gathered must not reach the game.
        if (sdlReady) devices_->Discard();
    } else if (sdlReady) {
        devices_->Latch(state_, PlayerBindings());
    } else {
        LatchIdle();
    }
    // Comes after every source, so script frames are trimmed as well and the recorders store what
    // the game really saw.
    if (host.GameHeld()) KeepPointerOnly();
}

void InputModule::KeepPointerOnly() {
    // The pointer stays for the interface over the held game; the primary button is the
    // pointer's own. Everything the game steers by reads idle.
    const auto mouse = static_cast<size_t>(KeyCode::Mouse0);
    const bool held = state_.held[mouse], down = state_.down[mouse], up = state_.up[mouse];
    state_.held.reset();
    state_.down.reset();
    state_.up.reset();
    state_.held[mouse] = held;
    state_.down[mouse] = down;
    state_.up[mouse] = up;
    state_.axes = {};
    state_.pointerDelta = {0, 0};
    state_.scroll = 0;
    state_.text.clear();
}

void InputModule::EndFrame(ModuleHost& host) {
    if (runLive_ && runRecorder_.IsOpen()) {
        // A run that cannot be written is only not kept: the player plays on.
        if (auto error = runRecorder_.Write(host.GetTime().UnscaledDeltaTime(), state_)) Log::Error(*error);
    }
    // Closed after the write above, so the frame in which EndRun was called is still in the file.
    if (runEnd_) FinishRun();
    if (!recorder_.IsOpen()) return;
    if (auto error = recorder_.Write(host.GetTime().UnscaledDeltaTime(), state_)) Log::Error(*error);
}

std::string InputModule::RunFile(std::string_view level, std::string_view which) const {
    if (!host_ || host_->Config().dataDir.empty()) return {};
    return (std::filesystem::path(host_->Config().dataDir) / "runs" / (std::string(level) + "." + std::string(which) + ".jsonl")).string();
}

void InputModule::BeginRun(std::string_view level) {
    if (runRecorder_.IsOpen()) {
        if (!runEnd_) runEnd_ = RunEnd{};
        FinishRun();
    }
    // While a kept run is watched, its level may start a run as usual; ignoring that keeps the
    // replay from being recorded. Separators and dots are refused because the name becomes part of
    // a file name.
    if (watching_ || level.empty() || level.find_first_of("/\\.") != std::string_view::npos) return;
    const std::string file = RunFile(level, "run");
    if (file.empty()) return;
    std::error_code ec;
    std::filesystem::create_directories(std::filesystem::path(file).parent_path(), ec);
    // A run is only of use whole, so its frames are not flushed one by one.
    if (auto error = runRecorder_.Open(file, Bindings(), host_->StoreSnapshot(), false)) {
        Log::Error("input: this run will not be kept: " + *error);
        return;
    }
    runLevel_ = std::string(level);
    runArmed_ = true;
}

void InputModule::EndRun(bool won, bool best) {
    // The first call in a run decides: a win stays a win even if WatchBestRun asks to drop the run
    // later in the same frame.
    if (runRecorder_.IsOpen() && !runEnd_) runEnd_ = RunEnd{won, best};
}

void InputModule::FinishRun() {
    RunEnd end = runEnd_.value_or(RunEnd{});
    runEnd_.reset();
    if (auto error = runRecorder_.Close()) {
        Log::Error("input: this run is not kept: " + *error);
        // An incomplete file must not replace a kept one, so a failed close turns even a won run
        // into a dropped one.
        end = RunEnd{};
    }
    runArmed_ = runLive_ = false;
    const std::string run = RunFile(runLevel_, "run");
    std::error_code ec;
    if (end.won) {
        // Renames replace the kept files whole: a crash leaves the old one or the new one.
        if (end.best) {
            const std::string bestFile = RunFile(runLevel_, "best");
            // The best file is a copy, made before the rename below moves the run file away.
            // Copying to ".new" first means that a failed copy leaves the old best as it was.
            std::filesystem::copy_file(run, bestFile + ".new", std::filesystem::copy_options::overwrite_existing, ec);
            if (!ec) std::filesystem::rename(bestFile + ".new", bestFile, ec);
            if (ec) Log::Error("input: the best run of " + runLevel_ + " could not be kept in " + bestFile + ": " + ec.message());
        }
        std::filesystem::rename(run, RunFile(runLevel_, "last"), ec);
        if (ec) Log::Error("input: the last run of " + runLevel_ + " could not be kept: " + ec.message());
    } else {
        std::filesystem::remove(run, ec);
    }
    // Cleared last, since RunFile needs the level for each path above.
    runLevel_.clear();
}

bool InputModule::HasBestRun(std::string_view level) const {
    const std::string file = RunFile(level, "best");
    std::error_code ec;
    return !file.empty() && std::filesystem::is_regular_file(file, ec);
}

bool InputModule::WatchBestRun(std::string_view level) {
    if (!HasBestRun(level)) return false;
    InputScript run;
    if (auto error = InputScript::Load(RunFile(level, "best"), run)) {
        Log::Error("input: the best run of " + std::string(level) + " cannot be watched: " + *error);
        return false;
    }
    if (run.StoreSnapshot()) {
        // A found best run implies that RunFile had a host, so host_ is set here. The file is
        // loaded before this, so an unreadable run leaves the next scene's store alone.
        if (auto error = host_->PlayNextSceneOnStore(*run.StoreSnapshot())) {
            Log::Error("input: the best run of " + std::string(level) + " cannot be watched: " + *error);
            return false;
        }
    }
    EndRun(false, false);
    toWatch_ = std::move(run);
    return true;
}

void InputModule::OnSceneCreated(Scene& scene) {
    (void)scene;
    if (!toWatch_) return;
    PlayScript(std::move(*toWatch_));
    toWatch_.reset();
    // Set after PlayScript, which clears the flag for every script it starts.
    watching_ = true;
}

void InputModule::OnPointerModeChanged() {
    if (devices_) devices_->SetPointerMode(PointerVisible(), PointerLocked());
}

} // namespace rk

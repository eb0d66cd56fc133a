#include "platform/input/InputModule.h"

#include "platform/core/Log.h"
#include "platform/core/Services.h"
#include "platform/core/Time.h"
#include "platform/input/SdlInput.h"

#include <SDL.h>

namespace rk {

InputModule::InputModule(bool readDevices) {
    if (!readDevices) return;
    devices_ = std::make_unique<SdlInput>();
    if (!devices_->StartError().empty())
        Log::Error("input: SDL's event and game controller subsystems did not start: " + devices_->StartError());
}

InputModule::~InputModule() = default;

std::optional<std::string> InputModule::LoadScript(const std::string& path) {
    InputScript script;
    if (auto error = InputScript::Load(path, script)) return error;
    PlayScript(std::move(script));
    return std::nullopt;
}

void InputModule::PlayScript(InputScript script) {
    script_ = std::move(script);
    scriptNext_ = 0;
}

std::optional<float> InputModule::NextScriptFrameDuration() const {
    if (!ScriptPlaying()) return std::nullopt;
    return script_.FrameDuration(scriptNext_);
}

std::optional<std::string> InputModule::StartRecording(const std::string& path) { return recorder_.Open(path, Bindings()); }

const InputBindings& InputModule::Bindings() const { return scriptFrame_ && script_.Bindings() ? *script_.Bindings() : PlayerBindings(); }

Subscription InputModule::SubscribeEvents(std::function<void(const SDL_Event&)> handler) { return events_.Subscribe(std::move(handler)); }

const std::string& InputModule::DeviceError() const {
    static const std::string none;
    return devices_ ? devices_->StartError() : none;
}

void InputModule::LatchIdle() {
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
    scriptFrame_ = ScriptPlaying();
    if (scriptFrame_) {
        state_ = script_.Frame(scriptNext_++).state;
        if (sdlReady) devices_->Discard();
    } else if (sdlReady) {
        devices_->Latch(state_, PlayerBindings());
    } else {
        LatchIdle();
    }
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
    if (!recorder_.IsOpen()) return;
    if (auto error = recorder_.Write(host.GetTime().UnscaledDeltaTime(), state_)) Log::Error(*error);
}

void InputModule::OnPointerModeChanged() {
    if (devices_) devices_->SetPointerMode(PointerVisible(), PointerLocked());
}

} // namespace rk

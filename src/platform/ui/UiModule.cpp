#include "platform/ui/UiModule.h"

#include "platform/core/Log.h"
#include "platform/engine/Engine.h"
#include "platform/input/Input.h"
#include "platform/ui/UiRenderer.h"
#include "platform/ui/UiSystem.h"

namespace rk::ui {

UiModule::UiModule() = default;

UiModule::~UiModule() = default;

void UiModule::SetScreenSize(Vec2 pixels) { screen_ = pixels; }

void UiModule::OnSceneCreated(Scene& scene) {
    auto& system = static_cast<UiSystem&>(scene.AddSystem(std::make_unique<UiSystem>(scene)));
    system.SetScreenSize(screen_);
}

void UiModule::BeginFrame(Engine& engine) {
    UiSystem* system = UiSystem::Of(engine.ActiveScene());
    if (!system) return;
    system->SetScreenSize(screen_);
    const Input* input = engine.GetModule<Input>();
    if (!input) return;
    if (gui_.WantsPointer()) {
        // The pointer works a debug control: the interface sees the keys only.
        InputState keysOnly = input->State();
        keysOnly.down.reset(static_cast<size_t>(KeyCode::Mouse0));
        keysOnly.up.reset(static_cast<size_t>(KeyCode::Mouse0));
        system->ProcessInput(keysOnly);
        return;
    }
    system->ProcessInput(input->State());
}

void UiModule::RunDebugPass(Engine& engine) {
    const Input* input = engine.GetModule<Input>();
    gui_.BeginPass(screen_, engine.GetTime().UnscaledDeltaTime(), input ? &input->State() : nullptr);
    engine.ActiveScene().RunDebugOverlay();
    gui_.EndPass();
}

void UiModule::Render(Engine& engine) {
    // With a window the pass runs inside DrawOverlay, where ImGui can draw.
    if (!drawing_) RunDebugPass(engine);
}

void UiModule::DrawOverlay(Engine& engine, int width, int height) {
    if (!renderer_) {
        renderer_ = std::make_unique<UiRenderer>();
        if (!renderer_->Error().empty()) Log::Error(renderer_->Error());
        gui_.StartDrawing();
        drawing_ = true;
    }
    screen_ = {static_cast<float>(width), static_cast<float>(height)};
    if (UiSystem* system = UiSystem::Of(engine.ActiveScene())) {
        system->SetScreenSize(screen_);
        system->BuildDrawList();
        renderer_->Draw(system->DrawList(), screen_);
    }
    RunDebugPass(engine);
}

} // namespace rk::ui

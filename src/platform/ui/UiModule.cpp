/*
 * Connects the engine's frame to the active scene's UiSystem and the debug overlay. SDL finger
 * events queue up in HandleEvent until BeginFrame hands them over, followed by the sampled input.
 * Canvases are drawn in DrawOverlay; until its first call, Render runs the debug pass instead. The
 * module's interface scale and palette choice outlive a scene: BeginFrame reads them back from the
 * active one, and OnSceneCreated gives them to the next.
 */
#include "platform/ui/UiModule.h"

#include "platform/core/Log.h"
#include "platform/core/Services.h"
#include "platform/core/Time.h"
#include "platform/input/Input.h"
#include "platform/prefs/PrefsStore.h"
#include "platform/ui/UiRenderer.h"
#include "platform/ui/UiSystem.h"

#include <SDL.h>

namespace rk::ui {

namespace {
/// The store's keys of the player's display choices (the Accessibility page writes them).
constexpr const char* kInterfaceScaleKey = "InterfaceScale";
constexpr const char* kColourSafeKey = "ColourSafePalette";
} // namespace

UiModule::UiModule() {
    slots_.fill(-1);
    fingers_.reserve(32);
}

// Defined here, where UiRenderer is a complete type, because the unique_ptr needs that to delete
// it.
UiModule::~UiModule() = default;

void UiModule::SetScreenSize(Vec2 pixels) { screen_ = pixels; }

void UiModule::OnAttach(ModuleHost& host) {
    const PrefsStore& prefs = host.GetServices().Prefs();
    // Without the key the scale keeps its default of 1.
    if (prefs.HasKey(kInterfaceScaleKey)) interfaceScale_ = prefs.GetFloat(kInterfaceScaleKey);
    colourSafe_ = prefs.GetInt(kColourSafeKey) == 1;
}

void UiModule::OnSceneCreated(Scene& scene) {
    auto& system = static_cast<UiSystem&>(scene.AddSystem(std::make_unique<UiSystem>(scene)));
    system.SetScreenSize(screen_);
    system.SetInterfaceScale(interfaceScale_);
    system.SetColourSafe(colourSafe_);
    system.SetDebugGui(gui_);
}

void UiModule::HandleEvent(const SDL_Event& event) {
    // The event is a union whose tfinger member is valid only for these three types, so the check
    // comes before reading it.
    if (event.type != SDL_FINGERDOWN && event.type != SDL_FINGERMOTION && event.type != SDL_FINGERUP) return;
    const int kind = event.type == SDL_FINGERDOWN ? 0 : event.type == SDL_FINGERMOTION ? 1 : 2;
    fingers_.push_back({kind, static_cast<std::int64_t>(event.tfinger.fingerId), {event.tfinger.x, event.tfinger.y}});
}

// Follows each further finger from down to up under one pointer id. Id 0 belongs to the mouse
// finger, so the searches start at 1 and nine more fingers fit in the ten slots. A move or up of a
// finger that holds no slot is dropped.
void UiModule::DispatchFingers(UiSystem& system) {
    for (const FingerEvent& f : fingers_) {
        // SDL turns the first finger down into the mouse, which the frame's input carries.
        if (f.kind == 0 && mouseFinger_ < 0) mouseFinger_ = f.finger;
        // The mouse finger is skipped because the frame's input already delivers it; once it
        // lifts, the next finger to go down takes over the role.
        if (f.finger == mouseFinger_) {
            if (f.kind == 2) mouseFinger_ = -1;
            continue;
        }
        // Touch positions are fractions of the window: (0.5, 0.25) in 1280 by 720 becomes (640,
        // 180).
        const Vec2 position{f.position.x * screen_.x, f.position.y * screen_.y};
        int slot = -1;
        for (int i = 1; i < static_cast<int>(slots_.size()); ++i)
            if (slots_[i] == f.finger) slot = i;
        if (f.kind == 0 && slot < 0) {
            for (int i = 1; i < static_cast<int>(slots_.size()) && slot < 0; ++i)
                if (slots_[i] < 0) slot = i;
            if (slot < 0) continue; // more fingers than pointers: the extra ones are ignored
            slots_[slot] = f.finger;
            system.PointerDown(position, slot);
        } else if (slot > 0 && f.kind == 1) {
            system.PointerMove(position, slot);
        } else if (slot > 0 && f.kind == 2) {
            system.PointerUp(position, slot);
            // Frees the id on release, so a later finger can take it.
            slots_[slot] = -1;
        }
    }
    fingers_.clear();
}

void UiModule::BeginFrame(ModuleHost& host) {
    UiSystem* system = UiSystem::Of(host.ActiveScene());
    if (!system) {
        fingers_.clear();
        return;
    }
    DispatchFingers(*system);
    system->SetScreenSize(screen_);
    interfaceScale_ = system->InterfaceScale();
    colourSafe_ = system->ColourSafe();
    const Input* input = &host.GetServices().GetInput();
    if (gui_.WantsPointer()) {
        // The pointer works a debug control: the interface sees the keys only.
        InputState keysOnly = input->State();
        // Cleared in a copy, so other readers of the frame's input still see the button.
        keysOnly.down.reset(static_cast<size_t>(KeyCode::Mouse0));
        keysOnly.up.reset(static_cast<size_t>(KeyCode::Mouse0));
        system->ProcessInput(keysOnly);
        return;
    }
    system->ProcessInput(input->State());
}

void UiModule::RunDebugPass(ModuleHost& host) {
    gui_.BeginPass(screen_, host.GetTime().UnscaledDeltaTime(), &host.GetServices().GetInput().State());
    host.ActiveScene().RunDebugOverlay();
    gui_.EndPass();
}

void UiModule::Render(ModuleHost& host) {
    // With a window the pass runs inside DrawOverlay, where ImGui can draw.
    if (!drawing_) RunDebugPass(host);
}

void UiModule::DrawOverlay(ModuleHost& host, int width, int height) {
    if (!renderer_) {
        // Made on the first call and kept even when it reports an error, so the error is logged
        // once and not every frame.
        renderer_ = std::make_unique<UiRenderer>();
        if (!renderer_->Error().empty()) Log::Error(renderer_->Error());
        gui_.StartDrawing();
        drawing_ = true;
    }
    screen_ = {static_cast<float>(width), static_cast<float>(height)};
    if (UiSystem* system = UiSystem::Of(host.ActiveScene())) {
        // The size must be set before the list is built, since the layout is done in window
        // pixels.
        system->SetScreenSize(screen_);
        system->BuildDrawList();
        renderer_->Draw(system->DrawList(), screen_);
    }
    RunDebugPass(host);
}

} // namespace rk::ui

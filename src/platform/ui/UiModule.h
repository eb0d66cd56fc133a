#pragma once

#include "platform/core/Event.h"
#include "platform/core/Math.h"
#include "platform/engine/EngineModule.h"
#include "platform/ui/DebugGui.h"

#include <array>
#include <cstdint>
#include <memory>
#include <vector>

union SDL_Event;

namespace rk::ui {

class UiRenderer;

/// The engine's interface: every scene gets a UiSystem; at the start of every frame (after
/// the input module has sampled) the frame's pointer and keys go to the active scene's
/// interface; in step 7 the debug overlay pass runs (OnDebugOverlay of every component that
/// has one). Headless runs do all of that without drawing.
///
/// Touch: the first finger arrives as the pointer of the frame's input (SDL reports it as the
/// mouse), pointer 0; in windowed runs every further finger held at the same time comes from
/// SDL's touch events as pointers 1 and up, so a finger on the on-screen stick and another on
/// a button work together. (Recordings keep the first finger only.)
///
/// Windowed runs draw with DrawOverlay, which the renderer calls once the 3D picture and its
/// post-effects are in the default framebuffer and before it is read back or presented:
/// canvases first, the debug overlay (Dear ImGui) on top. Add this module after the input
/// module, so it reads the frame's input of the same frame.
class UiModule : public EngineModule {
public:
    /// A module that draws nothing until DrawOverlay is called.
    UiModule();
    ~UiModule() override;

    /// The window's drawable size in pixels (headless: 1280 × 720 unless set); every scene's
    /// interface is laid out in it.
    void SetScreenSize(Vec2 pixels);
    Vec2 ScreenSize() const { return screen_; } ///< see SetScreenSize

    /// Draws the active scene's canvases and the debug overlay into the current framebuffer
    /// of `width` × `height` pixels. The first call makes the GL resources (the GL context
    /// must be current); the debug overlay pass then runs here instead of in Render.
    void DrawOverlay(ModuleHost& host, int width, int height);

    /// The debug overlay's layout calls (see GetDebugGui).
    DebugGui& Gui() { return gui_; }

    /// Takes one SDL event (touch fingers; others are ignored), dispatched at the next frame's
    /// start. The platform set-up subscribes it to the input module's events.
    void HandleEvent(const SDL_Event& event);

    /// Reads the player's interface scale and palette choice from the store ("InterfaceScale",
    /// "ColourSafePalette"); every scene's interface starts with them, and a change made in one
    /// scene's interface carries over to the next scene.
    void OnAttach(ModuleHost& host) override;
    void OnSceneCreated(Scene& scene) override;
    void BeginFrame(ModuleHost& host) override;
    void Render(ModuleHost& host) override;

private:
    struct FingerEvent {
        int kind; ///< 0 down, 1 move, 2 up
        std::int64_t finger;
        Vec2 position; ///< 0..1 of the window
    };
    void RunDebugPass(ModuleHost& host);
    void DispatchFingers(class UiSystem& system);

    Vec2 screen_{1280, 720};
    float interfaceScale_ = 1;
    bool colourSafe_ = false;
    DebugGui gui_;
    std::unique_ptr<UiRenderer> renderer_;
    bool drawing_ = false;
    std::vector<FingerEvent> fingers_;
    std::int64_t mouseFinger_ = -1; ///< the finger SDL reports as the mouse
    std::array<std::int64_t, 10> slots_; ///< finger of each pointer id (-1: free)
};

} // namespace rk::ui

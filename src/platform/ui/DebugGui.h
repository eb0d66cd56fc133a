#pragma once

#include "platform/core/Math.h"

#include <string>
#include <string_view>
#include <vector>

namespace rk {
class Component;
struct InputState;
} // namespace rk

namespace rk::ui {

/// The immediate-mode layout calls of the debug overlay pass, for OnDebugOverlay hooks:
///     gui.BeginHorizontal();
///     if (gui.Button("LowShader")) selecter->UpdateShaders(false);
///     gui.EndHorizontal();
/// Items flow downwards, or to the right inside a horizontal group; a width of 0 means "as
/// wide as the content" (buttons in a vertical group of fixed width take that width);
/// FlexibleSpace shares a horizontal group's free width between its flexible spaces (as
/// measured in the previous pass, so a layout settles after one frame).
///
/// Windowed runs draw through Dear ImGui over the interface. Headless runs keep the same calls
/// working without drawing: a Button returns true once for every PressNext of its label, and
/// with tracing on each pass's calls are listed (tests read them).
class DebugGui {
public:
    /// A headless overlay (no drawing until StartDrawing).
    DebugGui();
    ~DebugGui();
    DebugGui(const DebugGui&) = delete;
    DebugGui& operator=(const DebugGui&) = delete;

    /// A row whose items flow to the right; `width` pixels wide (0: as wide as its items).
    void BeginHorizontal(float width = 0);
    /// Closes the innermost group (a pass closes what is left open at its end).
    void EndHorizontal();
    /// A column whose items flow downwards; its buttons take `width` when it is set.
    void BeginVertical(float width = 0);
    /// Closes the innermost group.
    void EndVertical();
    /// Space that takes an equal share of its row's free width.
    void FlexibleSpace();
    /// A fixed gap of `pixels` along the group's direction.
    void Space(float pixels);
    /// A labelled button; true in the pass in which it was clicked.
    bool Button(std::string_view label, float width = 0);
    /// A line of text.
    void Label(std::string_view text);
    /// A line graph of `count` values between `min` and `max`, `size` pixels.
    void Graph(const float* values, int count, float min, float max, Vec2 size);

    /// A line between two screen points (pixels, origin top left), drawn over the 3D picture
    /// and under the overlay's panels: world guides projected by their caller.
    void ScreenLine(Vec2 from, Vec2 to, Rgba color, float thickness = 1.5f);

    /// The screen width in pixels, for rows "as wide as the screen".
    float ScreenWidth() const { return screen_.x; }

    /// Makes the next Button labelled `label` report a click (headless runs, tests).
    void PressNext(std::string label);
    /// Lists each pass's calls ("BeginHorizontal 0", "Button LowShader", ...) in Trace().
    void SetTracing(bool on) { tracing_ = on; }
    /// The calls of the last pass while tracing.
    const std::vector<std::string>& Trace() const { return trace_; }

    /// Engine side: starts drawing through Dear ImGui (a current GL context is needed);
    /// false with a logged reason when it cannot.
    bool StartDrawing();
    /// True once StartDrawing succeeded.
    bool Drawing() const { return imgui_; }
    /// Engine side: brackets one pass. `input` feeds the pointer to ImGui (may be null).
    void BeginPass(Vec2 screen, float realDeltaTime, const InputState* input);
    /// Engine side: ends the pass and, when drawing, draws it.
    void EndPass();
    /// True when the pointer is over a debug control (the interface then leaves it alone).
    bool WantsPointer() const { return wantsPointer_; }

private:
    struct Frame {
        bool horizontal = false;
        bool first = true;
        float width = 0;
        int ordinal = 0;
        float fixed = 0;
        int flexible = 0;
    };
    struct Measure {
        float fixed = 0;
        int flexible = 0;
    };
    void BeforeItem();
    void AfterItem();
    void Record(std::string_view what, std::string_view detail);
    void Begin(bool horizontal, float width);
    void End();
    float ItemWidth(float width) const;

    std::vector<Frame> stack_;
    std::vector<Measure> measures_;
    int groups_ = 0;
    std::vector<std::string> presses_;
    std::vector<std::string> trace_;
    bool tracing_ = false;
    bool imgui_ = false;
    void* context_ = nullptr; ///< this overlay's own ImGui context (several engines may live at once)
    bool inPass_ = false;
    bool wantsPointer_ = false;
    Vec2 screen_{1280, 720};
};

/// The debug overlay of the engine running `component` (one idle instance when the engine
/// has no UI module, so overlay hooks always have one to call).
DebugGui& GetDebugGui(const Component& component);

} // namespace rk::ui

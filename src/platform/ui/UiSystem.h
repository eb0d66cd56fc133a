#pragma once

#include "platform/core/Ref.h"
#include "platform/core/Scene.h"
#include "platform/input/KeyCode.h"
#include "platform/ui/PointerEvent.h"
#include "platform/ui/Selectable.h"
#include "platform/ui/UiDrawList.h"
#include "platform/ui/UiRect.h"

#include <array>
#include <cstdint>
#include <string_view>
#include <vector>

namespace rk {
struct InputState;
} // namespace rk

namespace rk::ui {

class Canvas;
class DebugGui;
class Graphic;
class InputField;

/// The interface of one scene: lays out every canvas, finds what the pointer is over, routes
/// pointer, keyboard and gamepad events to the controls, and builds the frame's geometry.
/// Exists in headless runs too (every widget keeps its state and raises its events there;
/// only drawing needs a renderer).
///
/// Pointer events use window pixels (origin top left, y down). Each injected event lays the
/// interface out first, so it always sees the current rectangles. The graphic caught is the
/// topmost one that catches pointers (Graphic::CatchesPointer), canvases in descending sort
/// order; its event goes to the first active, enabled IPointerHandler on its object or an
/// ancestor. Pressing selects the control pressed (or nothing).
///
/// Keys (from ProcessInput, or the calls below): while an InputField is being edited it takes
/// typed text and its editing keys; otherwise arrows, the gamepad's pad and its left stick move
/// the focus among the controls of a canvas with navigation on (the first control of the
/// topmost such canvas when none is focused, when the focused one is on a canvas no longer
/// shown, or when a navigable canvas with a control the player can use comes up over the
/// focused one, as a dialog does), Return and the gamepad's south button submit the focused
/// control, Escape and the east button close an open dropdown, or else raise the topmost
/// navigable canvas's onBack. A focus reached from the keyboard is framed in focusColor.
///
/// The player's two display choices live here for the scene and are carried from scene to
/// scene by the UI module: the interface scale, which multiplies every canvas's scale, and the
/// colour-safe palette, under which control states differ in brightness, not in hue.
class UiSystem : public SceneSystem {
public:
    static constexpr int kMaxPointers = 10; ///< pointer ids 0..9

    /// The interface of `scene` (made by the UI module for every scene).
    explicit UiSystem(Scene& scene);
    ~UiSystem() override;

    /// The interface system of `scene`, or nullptr when the engine has no UI module.
    static UiSystem* Of(const Scene& scene) { return scene.GetSystem<UiSystem>(); }

    /// The debug overlay of the engine's UI module, which its components lay out in their pass.
    void SetDebugGui(DebugGui& gui) { debugGui_ = &gui; }
    DebugGui* GetDebugGui() const { return debugGui_; }

    /// The window's size in pixels (headless runs: 1280 × 720 unless set).
    void SetScreenSize(Vec2 pixels) { screen_ = pixels; }
    Vec2 ScreenSize() const { return screen_; } ///< see SetScreenSize

    /// The player's interface scale: 1 to 2 (clamped), multiplying every canvas's scale.
    void SetInterfaceScale(float scale);
    float InterfaceScale() const { return interfaceScale_; } ///< see SetInterfaceScale
    /// The colour-safe palette: control states tinted by a ladder of brightness (ColorBlock::
    /// ColourSafe) in place of their authored tints. Game code reads the same choice from the store.
    void SetColourSafe(bool on) { colourSafe_ = on; }
    bool ColourSafe() const { return colourSafe_; } ///< see SetColourSafe

    /// Lays every canvas out now: rectangles, group alphas and flags, control tints.
    void UpdateLayout();
    /// Grows with every layout pass.
    std::uint32_t LayoutStamp() const { return stamp_; }

    /// A pointer moved to `position` (hover changes, drags of a held pointer).
    void PointerMove(Vec2 position, int pointerId = 0);
    /// A pointer went down at `position` (after moving there).
    void PointerDown(Vec2 position, int pointerId = 0);
    /// A pointer came up at `position`: OnPointerUp, then a click when still over what it pressed.
    void PointerUp(Vec2 position, int pointerId = 0);
    /// Down then up at the same place.
    void Click(Vec2 position, int pointerId = 0);
    /// The graphic a pointer at `position` would be caught by, or nullptr (lays out first).
    Graphic* GraphicAt(Vec2 position);
    /// The component that would take a pointer's events at `position`, or nullptr.
    Component* HandlerAt(Vec2 position);

    /// Moves the focus (or lets the focused control use the key).
    void Navigate(NavDirection direction);
    /// Submits the focused control of a navigable canvas.
    void Submit();
    /// Closes an open dropdown list; without one, raises the back action of the topmost canvas
    /// that navigates.
    void Cancel();
    /// Text typed (UTF-8) and editing keys, for the field being edited.
    void TypeText(std::string_view utf8);
    /// A key that went down, with the modifiers held.
    void PressKey(KeyCode key, bool shift = false, bool control = false);
    /// Takes one frame's input: the pointer (position, Mouse0 as its button) and the keys.
    void ProcessInput(const InputState& state);

    /// The control with the keyboard focus, or nullptr.
    Selectable* Selected() const { return selected_.Get(); }
    /// Moves the focus; `byKeyboard` makes it visible.
    void SetSelected(Selectable* selectable, bool byKeyboard);
    /// True while a focus reached from the keyboard is shown.
    bool FocusVisible() const { return focusVisible_ && selected_; }
    Rgba focusColor{1.0f, 0.78f, 0.2f, 1}; ///< the focus frame

    /// Lays out and fills the frame's geometry.
    void BuildDrawList();
    /// The geometry of the last BuildDrawList.
    const UiDrawList& DrawList() const { return drawList_; }

    /// Number of graphics and controls in the last layout (benchmarks, diagnostics).
    size_t GraphicCount() const { return graphics_.size(); }
    size_t ControlCount() const { return controls_.size(); } ///< see GraphicCount

private:
    DebugGui* debugGui_ = nullptr;
    struct Group {
        float alpha = 1;
        bool interactable = true;
        bool blocks = true;
    };
    struct GraphicEntry {
        Graphic* graphic;
        UiRect rect;
        float alpha;
        bool blocks;
    };
    struct ControlEntry {
        Selectable* control;
        UiRect rect;
        std::uint32_t layer;
    };
    struct Layer {
        Canvas* canvas;
        std::uint32_t firstGraphic = 0, endGraphic = 0;
        std::uint32_t firstControl = 0, endControl = 0;
        float scale = 1;
    };
    struct PendingCanvas {
        Canvas* canvas;
        UiRect rect;
        Group group;
        float scale;
    };
    struct Pointer {
        bool down = false;
        bool known = false;
        Vec2 position{0, 0};
        Vec2 pressPosition{0, 0};
        Ref<Component> hovered;
        Ref<Component> pressed;
    };

    void Walk(SceneObject& object, const UiRect& parent, Group group, float scale, std::uint32_t layer, bool layerRoot);
    const GraphicEntry* HitTest(Vec2 position) const;
    Component* HandlerOf(const Graphic* graphic) const;
    void UpdateHover(Pointer& p, Component* over, const PointerEvent& e);
    PointerEvent EventOf(const Pointer& p, int id, Vec2 position, Vec2 delta) const;
    const ControlEntry* EntryOf(const Selectable* control) const;
    bool Navigable(const ControlEntry& entry) const;
    /// The first interactable control of the topmost canvas that navigates, or nullptr.
    const ControlEntry* TopNavigableControl() const;
    /// The drawing rank of a layer: higher ranks lie on top.
    size_t Rank(std::uint32_t layer) const;

    Scene& scene_;
    Vec2 screen_{1280, 720};
    float interfaceScale_ = 1;
    bool colourSafe_ = false;
    std::uint32_t stamp_ = 0;
    std::vector<Canvas*> canvases_;
    std::vector<PendingCanvas> pending_;
    std::vector<Layer> layers_;
    std::vector<std::uint32_t> order_;
    std::vector<GraphicEntry> graphics_;
    std::vector<ControlEntry> controls_;
    std::vector<std::pair<InputField*, std::uint32_t>> editors_;
    std::array<Pointer, kMaxPointers> pointers_{};
    Ref<Selectable> selected_;
    bool focusVisible_ = false;
    UiDrawList drawList_;
};

} // namespace rk::ui

#pragma once

#include "platform/core/Ref.h"
#include "platform/ui/ColorBlock.h"
#include "platform/ui/PointerEvent.h"
#include "platform/ui/UiElement.h"

#include <cstdint>

namespace rk::ui {

class Graphic;
class UiSystem;

/// The state a control shows through its target graphic's tint.
enum class SelectionState : int { Normal = 0, Highlighted = 1, Pressed = 2, Selected = 3, Disabled = 4 };

/// A direction of keyboard or gamepad navigation.
enum class NavDirection : int { Up = 0, Down = 1, Left = 2, Right = 3 };

/// Base of the controls (Button, Toggle, Slider, Dropdown, InputField): interactable flag,
/// target graphic tinted by state, pointer hover/press tracking, keyboard focus.
///
/// A control reacts only while IsInteractable(): its component enabled and its object active,
/// `interactable` set, and every CanvasGroup above it interactable. A control that does not
/// react still takes the pointer events over it (they do not fall through to what is behind):
/// use the graphic's raycastTarget or a CanvasGroup's blocksRaycasts for that.
class Selectable : public UiElement, public IPointerHandler {
public:
    bool interactable = true; ///< false: shows the disabled tint and ignores the player
    /// Tinted by state; the Graphic on the same object when not authored.
    Ref<Graphic> targetGraphic;
    ColorBlock colors; ///< the tint of each state

    /// True when it reacts to the player (see the class comment).
    bool IsInteractable() const;
    /// The state its tint shows.
    SelectionState State() const;
    /// A pointer is over it.
    bool IsPointerOver() const { return hovered_ > 0; }
    /// A pointer that went down over it is still down.
    bool IsPressed() const { return pressed_ > 0; }

    /// Gives this control the keyboard focus of its scene's event system (shown as visibly as
    /// the focus it replaces).
    void Select();
    /// True while it has the focus.
    bool IsSelected() const;

    /// The submit key (Return, the gamepad's south button) while focused.
    virtual void OnSubmit() {}
    /// A navigation key while focused; true when the control used it (a slider takes
    /// left/right), false to let the focus move.
    virtual bool OnMove(NavDirection direction) {
        (void)direction;
        return false;
    }
    /// Focus gained and lost.
    virtual void OnSelect() {}
    virtual void OnDeselect() {} ///< see OnSelect
    /// Called by the layout pass every frame before its children are laid out, to bring the
    /// control's parts (check mark, fill, caption) in line with its value.
    virtual void OnLayout() {}

    void OnCreate() override;
    void OnDisable() override;
    void OnPointerEnter(const PointerEvent& e) override;
    void OnPointerExit(const PointerEvent& e) override;
    void OnPointerDown(const PointerEvent& e) override;
    void OnPointerUp(const PointerEvent& e) override;

    /// The tint of the current state.
    Rgba StateTint() const { return StateTint(colors); }
    /// The tint of the current state in `block` (the colour-safe palette's).
    Rgba StateTint(const ColorBlock& block) const;

    static void Describe(TypeBuilder<Selectable>& t);

protected:
    Selectable() : UiElement(UiKind::Selectable) {}
    UiSystem* System() const;

private:
    friend class UiSystem;
    int hovered_ = 0;
    int pressed_ = 0;
    bool groupInteractable_ = true;
};

} // namespace rk::ui

/*
 * Works out what state a control is in and which tint shows it. The pointer callbacks only move
 * two counters; State combines these with the interactable flags and the scene's focus whenever it
 * is asked, so no state is stored. The focus itself lives in the UiSystem of the owner's scene,
 * which Select and OnDisable change.
 */
#include "platform/ui/Selectable.h"

#include "platform/data/TypeDescription.h"
#include "platform/input/InputCodecs.h"
#include "platform/ui/Graphic.h"
#include "platform/ui/UiSystem.h"

namespace rk::ui {

void ColorBlock::Describe(TypeBuilder<ColorBlock>& t) {
    t.Field("normalColor", &ColorBlock::normalColor)
        .Field("highlightedColor", &ColorBlock::highlightedColor)
        .Field("pressedColor", &ColorBlock::pressedColor)
        .Field("selectedColor", &ColorBlock::selectedColor)
        .Field("disabledColor", &ColorBlock::disabledColor)
        .Field("colorMultiplier", &ColorBlock::colorMultiplier);
}

bool Selectable::IsInteractable() const { return interactable && groupInteractable_ && IsActiveAndEnabled(); }

// The order of the tests is the priority: a pressed control usually has the pointer over it too
// and must show Pressed, and a disabled one ignores both counters.
SelectionState Selectable::State() const {
    if (!IsInteractable()) return SelectionState::Disabled;
    if (pressed_ > 0) return SelectionState::Pressed;
    if (hovered_ > 0) return SelectionState::Highlighted;
    // Focus from the keyboard shows; a control merely clicked last looks normal again.
    if (const UiSystem* system = System(); system && system->Selected() == this && system->FocusVisible()) return SelectionState::Selected;
    return SelectionState::Normal;
}

ColorBlock ColorBlock::ColourSafe() {
    ColorBlock b;
    b.normalColor = {1, 1, 1, 1};
    b.highlightedColor = {0.8f, 0.8f, 0.8f, 1};
    b.pressedColor = {0.55f, 0.55f, 0.55f, 1};
    b.selectedColor = {0.8f, 0.8f, 0.8f, 1};
    b.disabledColor = {0.5f, 0.5f, 0.5f, 0.4f};
    return b;
}

// The multiplier scales alpha as well as colour, and nothing is clamped here: alpha 0.4 with a
// multiplier of 2 becomes 0.8.
Rgba Selectable::StateTint(const ColorBlock& block) const {
    Rgba c;
    switch (State()) {
    case SelectionState::Normal:
        c = block.normalColor;
        break;
    case SelectionState::Highlighted:
        c = block.highlightedColor;
        break;
    case SelectionState::Pressed:
        c = block.pressedColor;
        break;
    case SelectionState::Selected:
        c = block.selectedColor;
        break;
    case SelectionState::Disabled:
        c = block.disabledColor;
        break;
    }
    const float m = block.colorMultiplier;
    return {c.r * m, c.g * m, c.b * m, c.a * m};
}

// Null while the owner is in no scene, so callers test the result.
UiSystem* Selectable::System() const { return Owner().GetScene() ? UiSystem::Of(*Owner().GetScene()) : nullptr; }

void Selectable::Select() {
    // The focus stays visible when it was (a list opened from the keyboard focuses its item).
    if (UiSystem* system = System()) system->SetSelected(this, system->FocusVisible());
}

bool Selectable::IsSelected() const {
    const UiSystem* system = System();
    return system && system->Selected() == this;
}

void Selectable::OnCreate() {
    if (!targetGraphic) targetGraphic = Ref<Graphic>(GetComponent<Graphic>());
}

void Selectable::OnDisable() {
    // The matching exit and up events may come after this or not at all, so the counters restart
    // from zero here.
    hovered_ = 0;
    pressed_ = 0;
    if (UiSystem* system = System(); system && system->Selected() == this) system->SetSelected(nullptr, false);
    // A switched-off control looks as in its normal state (a faded button keeps its look at
    // its low alpha); only the interactable flags show the disabled tint.
    const float m = colors.colorMultiplier;
    const Rgba c = colors.normalColor;
    if (Graphic* g = targetGraphic.Get()) g->SetTint({c.r * m, c.g * m, c.b * m, c.a * m});
}

// A count rather than a flag, because with two fingers over the control one may leave while the
// other stays.
void Selectable::OnPointerEnter(const PointerEvent&) { ++hovered_; }
void Selectable::OnPointerExit(const PointerEvent&) {
    if (hovered_ > 0) --hovered_;
}
void Selectable::OnPointerDown(const PointerEvent&) { ++pressed_; }
void Selectable::OnPointerUp(const PointerEvent&) {
    // An up event can follow the reset in OnDisable. Without the test the count would drop to -1,
    // and the next press would bring it to 0 and not show.
    if (pressed_ > 0) --pressed_;
}

void Selectable::Describe(TypeBuilder<Selectable>& t) {
    t.Field("interactable", &Selectable::interactable)
        .Field("targetGraphic", &Selectable::targetGraphic)
        .Field("colors", &Selectable::colors)
        .Method("Select", &Selectable::Select);
}

} // namespace rk::ui

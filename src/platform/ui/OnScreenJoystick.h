#pragma once

#include "platform/core/Ref.h"
#include "platform/input/IJoystick.h"
#include "platform/ui/PointerEvent.h"
#include "platform/ui/UiElement.h"

namespace rk {
template <class T>
class TypeBuilder;
} // namespace rk

namespace rk::ui {

class RectTransform;

/// The on-screen stick of the fixed kind: its background stays where it is placed; the player
/// presses inside it and drags, and the handle follows the pointer within the background's
/// radius × handleRange. Direction is the handle's offset over that radius (length at most 1),
/// x to the right and y up the screen; offsets shorter than deadZone read zero. Releasing the
/// pointer (or disabling the stick) recentres it. One pointer drives it at a time, so another
/// finger can press a button meanwhile.
class OnScreenJoystick : public UiElement, public IPointerHandler, public IJoystick {
public:
    /// A released stick.
    OnScreenJoystick() : UiElement(UiKind::Other) {}

    float handleRange = 1; ///< the handle's reach as a multiple of the background's radius
    float deadZone = 0; ///< deflections shorter than this (0..1) read zero
    /// The knob moved with the pointer (a child of the stick, pinned at its centre).
    Ref<RectTransform> handle;

    Vec2 Direction() const override { return direction_; }

    void OnPointerDown(const PointerEvent& e) override;
    void OnDrag(const PointerEvent& e) override;
    void OnPointerUp(const PointerEvent& e) override;
    void OnDisable() override;

    static void Describe(TypeBuilder<OnScreenJoystick>& t);

private:
    void Follow(Vec2 position);
    void Release();

    Vec2 direction_{0, 0};
    int pointer_ = -1;
};

} // namespace rk::ui

#pragma once

#include "platform/core/Math.h"
#include "platform/core/WiredEvent.h"
#include "platform/ui/UiElement.h"

namespace rk {
template <class T>
class TypeBuilder;
} // namespace rk

namespace rk::ui {

/// The root of a piece of interface drawn over the 3D scene: its objects below it are laid
/// out in its rectangle (the whole window) and drawn in hierarchy order, later ones on top.
/// Disabling the canvas hides everything under it and takes it out of pointer hit tests.
/// Canvases draw in ascending sortOrder (ties in scene order); a canvas below another canvas
/// is laid out in its parent's rectangle but sorts on its own.
///
/// Scaling: with scaleWithScreen, one canvas unit is `ScaleFactor()` pixels, chosen so that
/// the reference resolution fills the window: the width's and height's ratios are blended in
/// log space by matchWidthOrHeight (0 follows the width, 1 the height). Without it, the
/// canvas uses scaleFactor as given. Either way the player's interface scale (100–200 %,
/// UiSystem::SetInterfaceScale) multiplies it.
class Canvas : public UiElement {
public:
    /// A canvas drawn at sort order 0, scaled for a 1920 × 1080 reference.
    Canvas() : UiElement(UiKind::Canvas) {}

    int sortOrder = 0; ///< higher draws later (on top) and is hit first
    bool scaleWithScreen = true; ///< scale from referenceResolution, else use scaleFactor
    Vec2 referenceResolution{1920, 1080}; ///< the window size, in pixels, at which one unit is one pixel
    float matchWidthOrHeight = 0.5f; ///< 0 follows the width's ratio, 1 the height's, blended in log space
    float scaleFactor = 1; ///< pixels per unit when not scaling with the screen
    /// The least room, in canvas units, the canvas's layout needs (0: none given). The player's
    /// interface scale then grows the canvas only as far as the window still holds this much,
    /// never below its own scale: a menu laid out for the whole window stays whole at 200 %.
    Vec2 minimumSize{0, 0};
    /// Arrow keys / the gamepad's pad move a visible focus between this canvas's controls,
    /// and the submit keys (Return, the gamepad's south button) press the focused one. Off
    /// for play canvases, whose arrow keys steer the ball.
    bool navigation = false;
    /// The back action of a menu or dialog: raised by Escape or the gamepad's east button when
    /// this is the topmost navigable canvas and no dropdown list is open (what closes it).
    WiredEvent<> onBack;

    /// Pixels per canvas unit in a window of `screen` pixels.
    float ComputeScale(Vec2 screen) const;
    /// Pixels per canvas unit in a window of `screen` pixels at the player's interface scale
    /// `interfaceScale` (see minimumSize).
    float ComputeScale(Vec2 screen, float interfaceScale) const;
    /// Pixels per canvas unit as of the last layout pass.
    float ScaleFactor() const { return lastScale_; }

    static void Describe(TypeBuilder<Canvas>& t);

private:
    friend class UiSystem;
    float lastScale_ = 1;
};

} // namespace rk::ui

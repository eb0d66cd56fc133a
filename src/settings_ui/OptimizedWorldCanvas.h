#pragma once

#include "platform/core/Component.h"
#include "platform/data/TypeBuilderFwd.h"
#include "platform/ui/Canvas.h"
#include "settings_ui/AlphaController.h"

#include <vector>

namespace rk {

/// Tween fade of a set of marked elements that also switches this object's canvas: on at once
/// for a visible alpha, off `duration` seconds of game time after a fade to 0. A pending
/// switch-off is never cancelled: a fade in that follows a fade out within `duration` still
/// sees the canvas switched off when the earlier delay ends.
class OptimizedWorldCanvas : public Component {
public:
    std::vector<Ref<AlphaController>> alphaControllers; ///< authored: the elements faded, in order
    float duration = 1; ///< authored: tween length and switch-off delay, seconds of game time

    /// Tweens every element's text, then its image, to `amount` over `duration`; for each
    /// faded graphic the canvas is enabled (amount not 0) or a switch-off is scheduled (0).
    void SetAlpha(float amount);

    void OnCreate() override; // takes the canvas of its own object

    static void Describe(TypeBuilder<OptimizedWorldCanvas>& t);

private:
    void Fade(ui::Graphic& graphic, float amount);
    TimedRoutine SwitchOffAfter(float seconds);

    Ref<ui::Canvas> canvas;
};

} // namespace rk

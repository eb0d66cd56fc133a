/*
 * Fades a list of texts and images by tween and switches the canvas to suit. SetAlpha hands each
 * graphic to Fade, which starts the tween and then either enables the canvas or starts a timed
 * routine that disables it. OnCreate must have run first: without the canvas reference only the
 * tweens happen.
 */
#include "settings_ui/OptimizedWorldCanvas.h"

#include "platform/core/Services.h"
#include "platform/data/TypeDescription.h"
#include "platform/tween/TweenManager.h"
#include "platform/ui/UiFade.h"

namespace rk {

void OptimizedWorldCanvas::Describe(TypeBuilder<OptimizedWorldCanvas>& t) {
    t.Field("alphaControllers", &OptimizedWorldCanvas::alphaControllers)
        .Field("duration", &OptimizedWorldCanvas::duration)
        .Method("SetAlpha", &OptimizedWorldCanvas::SetAlpha);
}

void OptimizedWorldCanvas::OnCreate() { canvas = Ref<ui::Canvas>(GetComponent<ui::Canvas>()); }

void OptimizedWorldCanvas::SetAlpha(float amount) {
    for (const Ref<AlphaController>& element : alphaControllers) {
        if (!element) continue;
        if (ui::Text* text = element->Text()) Fade(*text, amount);
        if (ui::Image* image = element->Image()) Fade(*image, amount);
    }
}

void OptimizedWorldCanvas::Fade(ui::Graphic& graphic, float amount) {
    ui::FadeAlpha(GetServices().Tweens(), graphic, amount, duration);
    if (amount != 0) {
        if (canvas) canvas->SetEnabled(true);
    } else {
        // Runs once per graphic, so three elements with a text and an image each start six
        // routines, all with the same delay.
        StartRoutine(SwitchOffAfter(duration));
    }
}

TimedRoutine OptimizedWorldCanvas::SwitchOffAfter(float seconds) {
    // Waits as long as the tween lasts, so the canvas is not cut off in the middle of the fade.
    co_await WaitSeconds{seconds};
    if (canvas) canvas->SetEnabled(false);
}

} // namespace rk

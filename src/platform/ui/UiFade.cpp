/*
 * Starts tweens that read and write an element's alpha or colour, and applies the rule for hidden
 * elements. The fades do not apply that rule themselves, so code that fades an element to make it
 * inert must also call ApplyHiddenRule as the alpha changes.
 */
#include "platform/ui/UiFade.h"

#include "platform/tween/TweenManager.h"
#include "platform/ui/CanvasGroup.h"
#include "platform/ui/Graphic.h"
#include "platform/ui/Selectable.h"

namespace rk::ui {

void ApplyHiddenRule(Selectable& control, float alpha) {
    // Calls SetEnabled only when the answer flips, so repeated calls during a fade change nothing.
    // Alpha 0.05 counts as hidden, 0.06 as shown.
    if (control.Enabled() != ShownAt(alpha)) control.SetEnabled(ShownAt(alpha));
}

void ApplyHiddenRule(Graphic& graphic, float alpha) { graphic.raycastTarget = ShownAt(alpha); }

Tween FadeAlpha(TweenManager& tweens, Graphic& graphic, float alpha, float duration) {
    Graphic* g = &graphic;
    Tween t = tweens.To([g] { return g->Alpha(); }, [g](float a) { g->SetAlpha(a); }, alpha, duration);
    // The callbacks hold a bare pointer to the graphic, so the tween is tied to it.
    t.SetTarget(graphic);
    return t;
}

Tween FadeAlpha(TweenManager& tweens, CanvasGroup& group, float alpha, float duration) {
    CanvasGroup* g = &group;
    Tween t = tweens.To([g] { return g->alpha; }, [g](float a) { g->alpha = a; }, alpha, duration);
    t.SetTarget(group);
    return t;
}

Tween FadeColor(TweenManager& tweens, Graphic& graphic, Rgba color, float duration) {
    Graphic* g = &graphic;
    Tween t = tweens.To([g] { return g->color; }, [g](Rgba c) { g->color = c; }, color, duration);
    t.SetTarget(graphic);
    return t;
}

} // namespace rk::ui

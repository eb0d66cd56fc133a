#pragma once

#include "platform/core/Math.h"
#include "platform/tween/Tween.h"

namespace rk {
class TweenManager;
} // namespace rk

namespace rk::ui {

class CanvasGroup;
class Graphic;
class Selectable;

/// Fades of interface elements and the rule for elements faded out.
///
/// The toolkit never decides from an alpha whether something reacts: a graphic at alpha 0
/// still catches the pointer, and a button at alpha 0 still clicks, until code says otherwise
/// (a fade may be meant to leave a control usable). A fade that must make an element inert
/// applies the hidden rule below on every change: an element counts as shown only while its
/// alpha is strictly above kHiddenAlpha; at or below it, a control is switched off (it ignores
/// the pointer and the keyboard, keeping its look at its low alpha) and a graphic stops
/// catching the pointer (it passes to what lies behind). For whole branches, fade a
/// CanvasGroup and clear its blocksRaycasts / interactable instead.
inline constexpr float kHiddenAlpha = 0.05f;

/// True while an element at `alpha` counts as shown.
constexpr bool ShownAt(float alpha) { return alpha > kHiddenAlpha; }

/// The hidden rule for a control: enabled exactly while shown at `alpha`.
void ApplyHiddenRule(Selectable& control, float alpha);
/// The hidden rule for a graphic: it catches the pointer exactly while shown at `alpha`.
void ApplyHiddenRule(Graphic& graphic, float alpha);

/// Tweens `graphic`'s alpha (red, green and blue kept) to `alpha` over `duration` seconds,
/// with the library's default ease and clock, tied to the graphic.
Tween FadeAlpha(TweenManager& tweens, Graphic& graphic, float alpha, float duration);
/// Tweens a group's alpha, tied to the group.
Tween FadeAlpha(TweenManager& tweens, CanvasGroup& group, float alpha, float duration);
/// Tweens `graphic`'s whole colour.
Tween FadeColor(TweenManager& tweens, Graphic& graphic, Rgba color, float duration);

} // namespace rk::ui

#pragma once

#include "platform/ui/UiElement.h"

namespace rk {
template <class T>
class TypeBuilder;
} // namespace rk

namespace rk::ui {

/// Fades and blocks a whole branch of the interface at once: every graphic below it is drawn
/// with its alpha multiplied by `alpha`; with interactable false no control below reacts;
/// with blocksRaycasts false nothing below catches the pointer (it passes to what is behind).
/// Nested groups multiply their alphas and combine their flags.
class CanvasGroup : public UiElement {
public:
    /// A group that changes nothing until its fields are set.
    CanvasGroup() : UiElement(UiKind::Group) {}

    float alpha = 1; ///< multiplies the alpha of every graphic below
    bool interactable = true; ///< false: no control below reacts
    bool blocksRaycasts = true; ///< false: nothing below catches the pointer

    static void Describe(TypeBuilder<CanvasGroup>& t);
};

} // namespace rk::ui

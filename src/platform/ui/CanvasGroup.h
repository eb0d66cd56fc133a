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
    CanvasGroup() : UiElement(UiKind::Group) {}

    float alpha = 1;
    bool interactable = true;
    bool blocksRaycasts = true;

    static void Describe(TypeBuilder<CanvasGroup>& t);
};

} // namespace rk::ui

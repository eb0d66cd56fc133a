/*
 * Registers the group's alpha and its two flags with the type builder, each under its member's
 * name.
 */
#include "platform/ui/CanvasGroup.h"

#include "platform/data/TypeDescription.h"

namespace rk::ui {

void CanvasGroup::Describe(TypeBuilder<CanvasGroup>& t) {
    t.Field("alpha", &CanvasGroup::alpha)
        .Field("interactable", &CanvasGroup::interactable)
        .Field("blocksRaycasts", &CanvasGroup::blocksRaycasts);
}

} // namespace rk::ui

/*
 * Settles at creation which image and text it hands out: one found on its own object replaces the
 * authored reference, which otherwise stays.
 */
#include "settings_ui/AlphaController.h"

#include "platform/data/TypeDescription.h"

namespace rk {

void AlphaController::Describe(TypeBuilder<AlphaController>& t) {
    t.Field("Image", &AlphaController::image).Field("Text", &AlphaController::text);
}

void AlphaController::OnCreate() {
    if (auto* own = GetComponent<ui::Image>()) image = Ref<ui::Image>(own);
    if (auto* own = GetComponent<ui::Text>()) text = Ref<ui::Text>(own);
}

} // namespace rk

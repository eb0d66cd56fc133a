/*
 * Answers pointer hit tests from what the last layout pass stored in the graphic, and registers
 * its two fields by name.
 */
#include "platform/ui/Graphic.h"

#include "platform/data/TypeDescription.h"
#include "platform/input/InputCodecs.h"
#include "platform/ui/UiSystem.h"

namespace rk::ui {

bool Graphic::CatchesPointer() const {
    if (!raycastTarget || !groupBlocks_ || !IsActiveAndEnabled() || !canvas_) return false;
    const UiSystem* system = UiSystem::Of(GetScene());
    // An older stamp means the stored rectangle and group state are stale, so the graphic does not
    // catch.
    return system && laidOutFrame_ == system->LayoutStamp();
}

void Graphic::Describe(TypeBuilder<Graphic>& t) { t.Field("color", &Graphic::color).Field("raycastTarget", &Graphic::raycastTarget); }

} // namespace rk::ui

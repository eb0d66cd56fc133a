/*
 * Copies the name of the current level into up to two texts once, at creation, so a name that
 * changes later is not picked up here.
 */
#include "level_flow/WinControllerUI.h"

#include "level_flow/LevelData.h"
#include "level_flow/WinController.h"
#include "platform/core/Scene.h"
#include "platform/data/TypeDescription.h"
#include "platform/ui/Text.h"

namespace rk {

void WinControllerUI::Describe(TypeBuilder<WinControllerUI>& t) {
    t.Field("worldLevelID", &WinControllerUI::worldLevelID).Field("canvasLevelID", &WinControllerUI::canvasLevelID);
}

void WinControllerUI::OnCreate() {
    const WinController* controller = GetScene().Find<WinController>();
    // No controller and a controller without a level both end as null, so one check covers both.
    const LevelData* level = controller ? controller->LevelData() : nullptr;
    if (!level) return;
    if (ui::Text* text = canvasLevelID.Get()) text->text = level->Name();
    if (ui::Text* text = worldLevelID.Get()) text->text = level->Name();
}

} // namespace rk

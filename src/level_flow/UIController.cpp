/*
 * Reveals the win buttons by activating their scene objects; nothing here hides them beforehand,
 * so their starting state comes from the scene.
 */
#include "level_flow/UIController.h"

#include "platform/core/Log.h"
#include "platform/core/Scene.h"
#include "platform/data/TypeDescription.h"
#include "platform/ui/Button.h"

namespace rk {

void UIController::Describe(TypeBuilder<UIController>& t) {
    t.Field("winButtons", &UIController::winButtons).Method("ShowWinIcon", &UIController::ShowWinIcon);
}

UIController* UIController::Of(const Scene& scene) { return scene.Find<UIController>(FindInactive::Yes); }

void UIController::ShowWinIcon() {
    Log::Info("WinUIShowed");
    if (winButtons.empty()) {
        Log::Error("winButtons.Length == 0");
        return;
    }
    // A reference that no longer resolves is skipped, and the remaining buttons still appear.
    for (const Ref<ui::Button>& button : winButtons)
        if (ui::Button* b = button.Get()) b->Owner().SetActive(true);
}

} // namespace rk

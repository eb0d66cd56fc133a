#include "level_flow/UIController.h"

#include "platform/core/Log.h"
#include "platform/data/TypeDescription.h"
#include "platform/ui/Button.h"

namespace rk {

void UIController::Describe(TypeBuilder<UIController>& t) {
    t.Field("winButtons", &UIController::winButtons).Method("ShowWinIcon", &UIController::ShowWinIcon);
}

Ref<UIController>& UIController::InstanceRef() {
    static Ref<UIController> instance;
    return instance;
}

UIController* UIController::Instance() { return InstanceRef().Get(); }

void UIController::OnCreate() { InstanceRef() = Ref<UIController>(this); }

void UIController::ShowWinIcon() {
    Log::Info("WinUIShowed");
    if (winButtons.empty()) {
        Log::Error("winButtons.Length == 0");
        return;
    }
    for (const Ref<ui::Button>& button : winButtons)
        if (ui::Button* b = button.Get()) b->Owner().SetActive(true);
}

} // namespace rk

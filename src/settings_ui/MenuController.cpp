#include "settings_ui/MenuController.h"

#include "platform/core/Services.h"
#include "platform/core/Time.h"
#include "platform/data/TypeDescription.h"
#include "platform/input/Input.h"
#include "platform/input/InputCodecs.h"

namespace rk {

namespace {
constexpr float kOpenBlurSize = 10;
/// Share of the distance to the blur's goal size covered each frame, whatever the frame's length.
constexpr float kBlurStep = 0.05f;
/// A closing blur at or below this size snaps to 0 and is switched off.
constexpr float kBlurOffSize = 0.01f;
} // namespace

void MenuController::Describe(TypeBuilder<MenuController>& t) {
    t.Field("blur", &MenuController::blur)
        .Field("controllButton", &MenuController::controllButton)
        .Field("uiColorControllers", &MenuController::uiColorControllers)
        .Method("Open", &MenuController::Open)
        .Method("Close", &MenuController::Close)
        .Method("SetMenuState", &MenuController::SetMenuState);
}

void MenuController::SetMenuState(bool open) {
    if (open == menuState) return;
    menuState = open;
    changedFrame_ = GetServices().GetTime().FrameCount();
    for (const Ref<UIColorController>& widget : uiColorControllers)
        if (widget) widget->SetColorAlpha(menuState ? 1.0f : 0.0f);
}

void MenuController::Open() { SetMenuState(true); }
void MenuController::Close() { SetMenuState(false); }

void MenuController::OnFrame() {
    const Input& input = GetInput(*this);
    const bool pressed = controllButton == KeyCode::None ? input.GetActionDown(InputAction::Pause) : input.GetKeyDown(controllButton);
    // Escape can be the menu's key and its canvas's back action at once: a key that already
    // closed (or opened) the menu in this frame does not toggle it back.
    const bool changedNow = changedFrame_ == GetServices().GetTime().FrameCount();
    // A game left behind another window stops: the focus lost opens the menu, never closes it.
    if ((pressed && !changedNow) || (input.FocusLost() && !menuState)) SetMenuState(!menuState);
    Time& time = GetServices().GetTime();
    if (menuState) {
        if (blur) {
            blur->SetEnabled(true);
            blur->blurSize += (kOpenBlurSize - blur->blurSize) * kBlurStep;
        }
        time.SetTimeScale(0);
        return;
    }
    if (blur) blur->blurSize += (0 - blur->blurSize) * kBlurStep;
    time.SetTimeScale(1);
    if (blur && blur->blurSize <= kBlurOffSize) {
        blur->blurSize = 0;
        blur->SetEnabled(false);
    }
}

} // namespace rk

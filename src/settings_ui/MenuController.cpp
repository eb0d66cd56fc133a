/*
 * Runs a pause menu from its frame method, which reads the toggle key, flips the state through
 * SetMenuState and then drives the blur and the time scale from that state. SetMenuState can also
 * be called from scene data; it only records the state and sets the widgets' alpha, and the rest
 * follows when OnFrame next gets there.
 */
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
        .Field("otherButton", &MenuController::otherButton)
        .Field("uiColorControllers", &MenuController::uiColorControllers)
        .Method("SetMenuState", &MenuController::SetMenuState);
}

void MenuController::SetMenuState(bool open) {
    // A call that repeats the current state stops here, so the widgets get one alpha call per
    // change.
    if (open == menuState) return;
    menuState = open;
    for (const Ref<UIColorController>& widget : uiColorControllers)
        if (widget) widget->SetColorAlpha(menuState ? 1.0f : 0.0f);
}

void MenuController::OnFrame() {
    const Input& input = GetInput(*this);
    // With controllButton None the Pause action decides alone and otherButton is not read;
    // otherButton counts only beside a fixed key.
    const bool toggle = controllButton == KeyCode::None
                            ? input.GetActionDown(InputAction::Pause)
                            : input.GetKeyDown(controllButton) || (otherButton != KeyCode::None && input.GetKeyDown(otherButton));
    if (toggle) SetMenuState(!menuState);
    Time& time = GetServices().GetTime();
    if (menuState) {
        if (blur) {
            blur->SetEnabled(true);
            // Covers a twentieth of what is left: from 0 the size becomes 0.5, then 0.975, nearing
            // 10 without passing it.
            blur->blurSize += (kOpenBlurSize - blur->blurSize) * kBlurStep;
        }
        time.SetTimeScale(0);
        return;
    }
    if (blur) blur->blurSize += (0 - blur->blurSize) * kBlurStep;
    time.SetTimeScale(1);
    // The shrinking size only approaches 0, so a cutoff has to end it; from 10 that takes about
    // 135 frames.
    if (blur && blur->blurSize <= kBlurOffSize) {
        blur->blurSize = 0;
        blur->SetEnabled(false);
    }
}

} // namespace rk

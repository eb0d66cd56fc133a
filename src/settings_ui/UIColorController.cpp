/*
 * Eases a widget's graphic towards a target alpha that can be changed at any time. OnCreate finds
 * the graphics and starts them at the target, SetColorAlpha moves only the target, and OnFrame
 * takes the steps and applies the hidden state if asked. The current alpha is read back from the
 * graphic each frame, so a change made elsewhere becomes the start of the next step.
 */
#include "settings_ui/UIColorController.h"

#include "platform/core/Time.h"
#include "platform/data/TypeDescription.h"
#include "platform/ui/Button.h"
#include "platform/ui/Image.h"
#include "platform/ui/Text.h"
#include "platform/ui/UiCodecs.h"
#include "platform/ui/UiFade.h"

#include <algorithm>

namespace rk {

namespace {
/// The graphic a button tints: its authored target, else the graphic on its own object.
ui::Graphic* TargetOf(const ui::Button& button) {
    if (ui::Graphic* g = button.targetGraphic.Get()) return g;
    return button.GetComponent<ui::Graphic>();
}
} // namespace

void UIColorController::Describe(TypeBuilder<UIColorController>& t) {
    t.Field("lerpTime", &UIColorController::lerpTime)
        .Field("currentColorAlpha", &UIColorController::currentColorAlpha)
        .Field("disableObjectHidden", &UIColorController::disableObjectHidden)
        .Field("realTime", &UIColorController::realTime)
        .Method("SetColorAlpha", &UIColorController::SetColorAlpha);
}

// Each step lands between the current alpha and this target, so clamping here keeps the fade from
// heading outside 0..1.
void UIColorController::SetColorAlpha(float colorAlpha) { currentColorAlpha = std::clamp(colorAlpha, 0.0f, 1.0f); }

void UIColorController::OnCreate() {
    if (auto* button = GetComponent<ui::Button>()) {
        currentButton = Ref<ui::Button>(button);
        if (ui::Graphic* target = TargetOf(*button)) target->SetAlpha(currentColorAlpha);
    }
    if (auto* text = GetComponent<ui::Text>()) {
        currentText = Ref<ui::Text>(text);
        text->SetAlpha(currentColorAlpha);
    }
    if (auto* image = GetComponent<ui::Image>()) {
        currentImage = Ref<ui::Image>(image);
        image->SetAlpha(currentColorAlpha);
    }
    if (!currentButton && !currentText && !currentImage) {
        // Nothing to fade: leave the object as if this component had never been put there.
        SetEnabled(false);
        DestroySelf();
    }
}

ui::Graphic* UIColorController::FadedGraphic() const {
    // The button comes first: on an object with a button and a separate text, only the button's
    // target fades, and the text keeps the alpha it got at creation.
    if (currentButton) return TargetOf(*currentButton);
    if (currentImage) return currentImage.Get();
    return currentText.Get();
}

void UIColorController::OnFrame() {
    ui::Graphic* graphic = FadedGraphic();
    if (!graphic) return;
    const float dt = realTime ? GetTime().UnscaledDeltaTime() : GetTime().DeltaTime();
    // With lerpTime 4 and a frame of 0.1 s this is 0.4, so a fade from 0 to 1 goes to 0.4 and then
    // 0.64. A frame of 0.25 s or more gives 1 and lands on the target.
    const float t = std::clamp(lerpTime * dt, 0.0f, 1.0f);
    const float alpha = graphic->Alpha() + (currentColorAlpha - graphic->Alpha()) * t;
    graphic->SetAlpha(alpha);
    if (!disableObjectHidden) return;
    // Same order as FadedGraphic, so the rule is applied to the widget whose alpha was just set.
    if (currentButton) {
        ui::ApplyHiddenRule(*currentButton, alpha);
    } else if (currentImage) {
        if (Owner().ActiveSelf() != ui::ShownAt(alpha)) Owner().SetActive(ui::ShownAt(alpha));
    } else if (currentText) {
        ui::ApplyHiddenRule(*currentText, alpha);
    }
}

} // namespace rk

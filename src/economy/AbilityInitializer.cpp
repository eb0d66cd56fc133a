/*
 * Reads the saved ability id at creation and sets the matching ability up on the level's button
 * and ball, then checks the ability key each frame and presses the button for it. The three
 * abilities are members of this component, so the chosen one lives as long as it does.
 */
#include "economy/AbilityInitializer.h"

#include "ball/Ball.h"
#include "platform/core/Scene.h"
#include "platform/data/TypeDescription.h"
#include "platform/input/Input.h"
#include "platform/ui/Button.h"
#include "save/SaveKeys.h"
#include "save/SaveSystem.h"

namespace rk {

void AbilityInitializer::Describe(TypeBuilder<AbilityInitializer>& t) {
    t.Field("abilityButton", &AbilityInitializer::abilityButton)
        .Field("timeDilation", &AbilityInitializer::timeDilation)
        .Field("jumpIncrease", &AbilityInitializer::jumpIncrease)
        .Field("speedIncrease", &AbilityInitializer::speedIncrease);
}

void AbilityInitializer::OnCreate() {
    const int id = SaveSystem::Of(*this).LoadInt(SaveKeys::kAbilityId);
    Ball* ball = GetScene().Find<Ball>();
    ui::Button* button = abilityButton.Get();
    if (!ball || !button) return;
    Ability* chosen = nullptr;
    switch (id) {
    case 1:
        chosen = &timeDilation;
        break;
    case 2:
        chosen = &jumpIncrease;
        break;
    case 3:
        chosen = &speedIncrease;
        break;
    default:
        return;
    }
    chosen->InitializeButton(*button, *ball);
}

void AbilityInitializer::OnFrame() {
    ui::Button* button = abilityButton.Get();
    if (!button || !button->IsActiveAndEnabled() || !button->IsInteractable()) return;
    // The press acts as a click, so ButtonAbility::Use still turns it down while the effect or the
    // cooldown runs.
    if (GetInput(*this).GetActionDown(InputAction::Ability)) button->Press();
}

} // namespace rk

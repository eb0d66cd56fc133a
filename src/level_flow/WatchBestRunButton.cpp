/*
 * Decides once, at creation, whether a level's best run can be offered, then on a click requests
 * that run from the input service and loads the level.
 */
#include "level_flow/WatchBestRunButton.h"

#include "level_flow/LevelController.h"
#include "level_flow/LevelData.h"
#include "platform/core/Scene.h"
#include "platform/core/SceneObject.h"
#include "platform/core/Services.h"
#include "platform/data/TypeDescription.h"
#include "platform/input/Input.h"
#include "platform/ui/Button.h"
#include "save/SaveSystem.h"

namespace rk {

void WatchBestRunButton::Describe(TypeBuilder<WatchBestRunButton>& t) {
    t.Field("levelData", &WatchBestRunButton::levelData)
        .Field("button", &WatchBestRunButton::button)
        .Method("Watch", &WatchBestRunButton::Watch);
}

void WatchBestRunButton::OnCreate() {
    ui::Button* b = button.Get();
    if (!b) return;
    // The null test must come first, as both later conditions use levelData.
    const bool shown = levelData && levelData->Completed(SaveSystem::Of(*this)) && GetServices().GetInput().HasBestRun(levelData->Name());
    b->Owner().SetActive(shown);
    if (shown) b->onClick.AddListener(this, &WatchBestRunButton::Watch);
}

void WatchBestRunButton::Watch() {
    // When the input service declines the run, the level is not loaded either, so a click cannot
    // start an ordinary attempt.
    if (!levelData || !GetServices().GetInput().WatchBestRun(levelData->Name())) return;
    // The string argument selects the overload that loads by name.
    if (LevelController* levels = GetScene().Find<LevelController>()) levels->LoadScene(levelData->Name());
}

} // namespace rk

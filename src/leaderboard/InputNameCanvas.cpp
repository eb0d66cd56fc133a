/*
 * Decides at creation whether the name-entry screen is needed, by asking PlayerName whether the
 * save holds a name. Nothing here watches the save afterwards: a later change of state needs a
 * call of SetActiveCanvases.
 */
#include "leaderboard/InputNameCanvas.h"

#include "leaderboard/PlayerName.h"
#include "platform/core/SceneObject.h"
#include "platform/data/TypeDescription.h"
#include "save/SaveSystem.h"

namespace rk {

void InputNameCanvas::Describe(TypeBuilder<InputNameCanvas>& t) {
    t.Field("canvases", &InputNameCanvas::canvases).Method("SetActiveCanvases", &InputNameCanvas::SetActiveCanvases);
}

void InputNameCanvas::OnCreate() { SetActiveCanvases(PlayerName::HasStoredName(SaveSystem::Of(*this))); }

void InputNameCanvas::SetActiveCanvases(bool isSaved) {
    Owner().SetActive(!isSaved);
    for (const Ref<ui::Canvas>& canvas : canvases)
        if (canvas) canvas->SetEnabled(isSaved);
}

} // namespace rk

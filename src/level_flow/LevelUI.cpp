/*
 * Chooses a level's map icon once, at creation, by combining the level's saved flags with the
 * sprites of a settings asset.
 */
#include "level_flow/LevelUI.h"

#include "level_flow/LevelData.h"
#include "level_flow/LevelUISettings.h"
#include "platform/data/TypeDescription.h"
#include "platform/ui/Image.h"
#include "platform/ui/UiCodecs.h"
#include "save/SaveSystem.h"

namespace rk {

void LevelUI::Describe(TypeBuilder<LevelUI>& t) {
    t.Field("levelData", &LevelUI::levelData).Field("lockImage", &LevelUI::lockImage).Field("settings", &LevelUI::settings);
}

void LevelUI::OnCreate() {
    ui::Image* image = lockImage.Get();
    if (!levelData || !image || !settings) return;
    const SaveSystem save = SaveSystem::Of(*this);
    // Tested first, since completing a level also saves its unlock flag and the unlocked icon
    // would otherwise win.
    if (levelData->Completed(save)) {
        image->sprite = settings->Completed();
        image->color = settings->ColorCompleted();
        return;
    }
    // Leaves the image's colour alone.
    image->sprite = levelData->Unlocked(save) ? settings->Unlocked() : settings->Locked();
}

} // namespace rk

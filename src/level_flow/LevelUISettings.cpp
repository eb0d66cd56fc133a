/*
 * Binds the data names of the level map's icon settings to the private members behind the getters,
 * which other classes only read.
 */
#include "level_flow/LevelUISettings.h"

#include "platform/data/TypeDescription.h"
#include "platform/ui/Sprite.h"
#include "platform/ui/UiCodecs.h"

namespace rk {

void LevelUISettings::Describe(TypeBuilder<LevelUISettings>& t) {
    t.Field("Locked", &LevelUISettings::locked_)
        .Field("Unlocked", &LevelUISettings::unlocked_)
        .Field("Completed", &LevelUISettings::completed_)
        .Field("ColorCompleted", &LevelUISettings::colorCompleted_);
}

} // namespace rk

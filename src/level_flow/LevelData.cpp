/*
 * Derives a level's two preference keys from its asset name and reads or writes its progress
 * through the save layer passed in. Completing a level also opens the one after it, so progress
 * moves along the nextLevel chain.
 */
#include "level_flow/LevelData.h"

#include "platform/core/Log.h"
#include "platform/data/TypeDescription.h"
#include "save/SaveKeys.h"
#include "save/SaveSystem.h"

namespace rk {

namespace {
/// The first level's unlock key: that level is open from the start.
constexpr std::string_view kFirstLevelUnlockKey = "Level0Unlock";
} // namespace

void LevelData::Describe(TypeBuilder<LevelData>& t) { t.Field("nextLevel", &LevelData::nextLevel); }

std::string LevelData::UnlockKey() const { return SaveKeys::LevelUnlockKey(Name()); }

std::string LevelData::CompleteKey() const { return SaveKeys::LevelCompleteKey(Name()); }

bool LevelData::Unlocked(const SaveSystem& save) const {
    const std::string key = UnlockKey();
    return key == kFirstLevelUnlockKey || save.LoadBool(key);
}

bool LevelData::Completed(const SaveSystem& save) const { return save.LoadBool(CompleteKey()); }

void LevelData::Unlock(const SaveSystem& save) {
    const std::string key = UnlockKey();
    if (save.LoadBool(key)) {
        Log::Error("Level is completed, why unlock?");
        return;
    }
    save.SaveBool(key, true);
}

void LevelData::Complete(const SaveSystem& save) {
    // Tests the saved flag, not Unlocked: Level0 counts as open with nothing stored, so its first
    // completion saves the flag here.
    if (!save.LoadBool(UnlockKey())) Unlock(save);
    // Reads the flag back, so nothing is marked completed unless the unlock was stored.
    if (!save.LoadBool(UnlockKey())) return;
    save.SaveBool(CompleteKey(), true);
    // Written directly, because Unlock would log an error each time a level is completed again.
    if (nextLevel) save.SaveBool(nextLevel->UnlockKey(), true);
}

} // namespace rk

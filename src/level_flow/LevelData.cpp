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

bool LevelData::Unlocked() const {
    const std::string key = UnlockKey();
    return key == kFirstLevelUnlockKey || SaveSystem::LoadBool(key);
}

bool LevelData::Completed() const { return SaveSystem::LoadBool(CompleteKey()); }

void LevelData::Unlock() {
    const std::string key = UnlockKey();
    if (SaveSystem::LoadBool(key)) {
        Log::Error("Level is completed, why unlock?");
        return;
    }
    SaveSystem::SaveBool(key, true);
}

void LevelData::Complete() {
    if (!SaveSystem::LoadBool(UnlockKey())) Unlock();
    if (!SaveSystem::LoadBool(UnlockKey())) return;
    SaveSystem::SaveBool(CompleteKey(), true);
    if (nextLevel) SaveSystem::SaveBool(nextLevel->UnlockKey(), true);
}

} // namespace rk

#pragma once

#include "level_flow/ILevelData.h"
#include "platform/data/DataAsset.h"

#include <string>

namespace rk {

class SaveSystem;

template <class T>
class TypeBuilder;

/// One level's record: a data asset named after the level whose two saved flags (unlocked,
/// completed) live in the preference store under the asset's name followed by "Unlock" and
/// "Complete"; they are read and written through the save layer of the engine that asks, as
/// the asset is content shared by every scene. The asset named "Level0" counts as unlocked without any saved flag.
class LevelData : public DataAsset, public ILevelData {
public:
    LevelData* nextLevel = nullptr; ///< authored: the level completing this one unlocks; none for the last

    /// Saves the unlock flag; when it is already saved, logs "Level is completed, why unlock?"
    /// as an error and changes nothing.
    void Unlock(const SaveSystem& save) override;
    /// Saves the unlock flag (when missing), the complete flag, then the next level's unlock flag.
    void Complete(const SaveSystem& save) override;

    /// True for the first level ("Level0") or when the unlock flag is saved as 1.
    bool Unlocked(const SaveSystem& save) const;
    /// True when the complete flag is saved as 1.
    bool Completed(const SaveSystem& save) const;
    /// The saved keys: the asset's name followed by "Unlock" and by "Complete".
    std::string UnlockKey() const;
    std::string CompleteKey() const;

    static void Describe(TypeBuilder<LevelData>& t);
};

} // namespace rk

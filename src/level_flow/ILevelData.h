#pragma once

namespace rk {

class SaveSystem;

/// A level's persistent record, as the level flow changes it.
class ILevelData {
public:
    virtual ~ILevelData() = default;
    /// Marks the level unlocked; an error (and no change) when its unlock flag is already saved.
    virtual void Unlock(const SaveSystem& save) = 0;
    /// Marks the level completed and unlocks the next one; never raises the unlock error.
    virtual void Complete(const SaveSystem& save) = 0;
};

} // namespace rk

#pragma once

namespace rk {

/// A level's persistent record, as the level flow changes it.
class ILevelData {
public:
    virtual ~ILevelData() = default;
    /// Marks the level unlocked; an error (and no change) when its unlock flag is already saved.
    virtual void Unlock() = 0;
    /// Marks the level completed and unlocks the next one; never raises the unlock error.
    virtual void Complete() = 0;
};

} // namespace rk

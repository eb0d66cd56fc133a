#pragma once

#include "platform/core/Math.h"
#include "platform/data/DataAsset.h"

namespace rk {

namespace ui {
class Sprite;
}
template <class T>
class TypeBuilder;

/// The level map's icons for the three states of a level, and the tint of a completed one.
class LevelUISettings : public DataAsset {
public:
    /// Icon of a locked level (none when not authored).
    const ui::Sprite* Locked() const { return locked_; }
    /// Icon of an unlocked level that is not completed.
    const ui::Sprite* Unlocked() const { return unlocked_; }
    /// Icon of a completed level.
    const ui::Sprite* Completed() const { return completed_; }
    /// Tint of a completed level's icon; white unless authored.
    Rgba ColorCompleted() const { return colorCompleted_; }
    /// Tint of a completed level's icon under the colour-safe palette: a sky blue that eyes of
    /// every common colour vision tell from the white of the other states; authored or default.
    Rgba ColorCompletedSafe() const { return colorCompletedSafe_; }

    static void Describe(TypeBuilder<LevelUISettings>& t);

private:
    const ui::Sprite* locked_ = nullptr;
    const ui::Sprite* unlocked_ = nullptr;
    const ui::Sprite* completed_ = nullptr;
    Rgba colorCompleted_{1, 1, 1, 1};
    Rgba colorCompletedSafe_{0.34f, 0.71f, 0.91f, 1};
};

} // namespace rk

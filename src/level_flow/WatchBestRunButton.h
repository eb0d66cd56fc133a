#pragma once

#include "platform/core/Component.h"

#include <string>

namespace rk {

class LevelData;
template <class T>
class TypeBuilder;
namespace ui {
class Button;
}

/// "Watch your best run" of one level on the level map: shown only while the level is
/// completed and a best run of it is kept; a click plays that run in the level, as it was
/// played, without touching the player's progress (see Input::WatchBestRun).
class WatchBestRunButton : public Component {
public:
    rk::LevelData* levelData = nullptr; ///< authored: the level (its asset's name is its scene's)
    Ref<ui::Button> button; ///< authored: the button; its object is hidden when there is nothing to watch

    /// Shows or hides the button and binds its click.
    void OnCreate() override;
    /// Plays the level's best run in the level (loaded directly).
    void Watch();

    static void Describe(TypeBuilder<WatchBestRunButton>& t);
};

} // namespace rk

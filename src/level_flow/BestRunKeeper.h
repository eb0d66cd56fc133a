#pragma once

#include "platform/core/Component.h"

namespace rk {

class Timer;
class WinController;
template <class T>
class TypeBuilder;

/// Keeps the player's runs of this level: each run is recorded from the level's first frame,
/// a won run is kept as the level's last run, and as its best when its time beats the best kept
/// one (saved under SaveKeys::BestRunKey), so the level map can play it again. A run left
/// unfinished (a reload, a return to the map, a quit) is dropped. A run being watched is not
/// recorded again.
class BestRunKeeper : public Component {
public:
    Ref<SceneObject> replayLabel; ///< authored: shown while a kept run of this level is being watched

    /// Starts recording this scene's run (its name names the level).
    void OnCreate() override;
    /// Shows the replay label while a kept run plays; keeps the run in the frame the level is completed.
    void OnFrame() override;
    /// Drops a run the level was left without finishing.
    void OnDestroy() override;

    static void Describe(TypeBuilder<BestRunKeeper>& t);

private:
    Ref<WinController> win_;
    Ref<Timer> timer_;
    bool ended_ = false;
};

} // namespace rk

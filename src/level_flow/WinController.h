#pragma once

#include "platform/core/Component.h"
#include "platform/core/Event.h"
#include "platform/core/Math.h"

#include <vector>

namespace rk {

class BallUserControl;
class LevelData;
class UIArrayAlphaController;
template <class T>
class TypeBuilder;

/// Runs one level scene's outcome: sends the ball back to where it started, at rest and
/// without its trail and with the follow camera cut to its place behind it, whenever it falls
/// into a dead zone, and completes the level when the
/// key is reached (submits the run time, saves the completion, takes the ball's control, stops
/// it, hides the play interface, then flashes the win text and opens the leaderboard view,
/// whose Close shows the win buttons).
class WinController : public Component {
public:
    rk::LevelData* currentLevel = nullptr; ///< authored: the level this scene plays
    std::vector<Ref<UIArrayAlphaController>> canvases; ///< authored: groups hidden at completion
    Ref<UIArrayAlphaController> winText; ///< authored: the win text's group

    /// Finds the ball's control and its start, and subscribes the completion to the active key.
    void OnCreate() override;
    /// Subscribes the return to start to every dead zone active now.
    void OnStart() override;

    /// The level this scene plays (none when not authored).
    rk::LevelData* LevelData() const { return currentLevel; }
    /// True once the level was completed in this scene; never reset.
    bool IsCompleted() const { return isCompleted_; }
    /// The ball's position when this component was created.
    Vec3 BallStartPosition() const { return ballStartPosition_; }

    static void Describe(TypeBuilder<WinController>& t);

private:
    void Complete();
    void ResetBall();
    TimedRoutine WinRoutine();

    Ref<BallUserControl> player_;
    Vec3 ballStartPosition_{0, 0, 0};
    bool isCompleted_ = false;
    Subscription keySubscription_;
    std::vector<Subscription> deadZoneSubscriptions_;
};

/// True once the level played by `scene` was completed (its WinController says so): what a
/// headless run reports as won.
bool LevelCompleted(const Scene& scene);

} // namespace rk

#pragma once

#include "level_objects/PlatformState.h"

#include <vector>

namespace rk {

/// Moves the platform straight toward `target` by moveSpeed / dependenceSpeedByDistance units
/// per update (not scaled by frame time), landing on it when closer than that; finished once
/// the platform is within minDistance of the target.
class PlatformMoveState : public PlatformState {
public:
    Ref<SceneObject> target; ///< where the platform goes (set by the driver: assets hold no scene objects)
    float moveSpeed = 0; ///< length of one step
    float minDistance = 0.1f; ///< distance at which the state counts as finished
    float dependenceSpeedByDistance = 1; ///< divisor of the step
    float currentSpeed = 0; ///< fraction of the remaining way of the last update, before clamping

    /// The platform is the first element, which must be a scene object or none.
    void Init(const std::vector<Object*>& params) override;
    /// Clears isFinished.
    void Enter() override;
    /// One step toward the target; finishes (through Exit) when within minDistance.
    void Update() override;
    /// Sets isFinished.
    void Exit() override;

    static void Describe(TypeBuilder<PlatformMoveState>& t);
};

} // namespace rk

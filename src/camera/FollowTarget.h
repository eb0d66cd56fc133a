#pragma once

#include "camera/CameraSettings.h"
#include "platform/core/Component.h"
#include "platform/data/TypeBuilderFwd.h"

namespace rk {

class Body;

/// The level camera's controller: after every frame's updates it glides toward its follow
/// target plus an offset, turns toward its look target and rolls with the follow body's speed
/// along world z (unless the player turned the camera's roll off, SaveKeys::kCameraRollOff;
/// the roll then stays 0). It removes itself once the follow target is gone, leaving the camera in place.
class FollowTarget : public Component {
public:
    Ref<SceneObject> targetMove; ///< where the camera heads (plus the offset)
    Ref<SceneObject> targetLook; ///< what the camera faces
    CameraSettings* settings = nullptr; ///< rate and starting offset
    float roll = 0; ///< latest roll angle, degrees
    Ref<Body> targetRigibody; ///< the follow target's body, taken at creation
    Vec3 currentOffest{0, 0, 0}; ///< the offset in force

    void OnCreate() override;
    void OnLateFrame() override;

    /// Changes the follow target; a missing one (none or destroyed) is ignored.
    void SetTargetMove(SceneObject* target);
    /// Changes the look target; a missing one is ignored.
    void SetTargetLook(SceneObject* target);
    void SetOffest(Vec3 newOffets) { currentOffest = newOffets; }

    float SpeedBoost() const { return speedBoost_; }
    void SetSpeedBoost(float boost) { speedBoost_ = boost; }
    Vec3 Offest() const { return currentOffest; }
    SceneObject* TargetMove() const { return targetMove.Get(); }
    SceneObject* TargetLook() const { return targetLook.Get(); }

    static void Describe(TypeBuilder<FollowTarget>& t);

private:
    float speedBoost_ = 1;
};

/// The rotation whose forward axis is `forward` and whose up axis leans toward `up`; the
/// identity's forward is +z. A zero or vertical forward keeps `fallback`.
Quat LookRotation(Vec3 forward, Vec3 up, Quat fallback);
/// Normalised linear interpolation between two rotations (the shorter way round), t clamped to 0..1.
Quat Nlerp(Quat from, Quat to, float t);

} // namespace rk

#pragma once

#include "camera/CameraSettings.h"
#include "platform/core/Component.h"
#include "platform/data/TypeBuilderFwd.h"

namespace rk {

class Body;

/// The level camera's controller: after every frame's updates it glides toward its follow
/// target plus an offset, turns toward its look target and rolls with the follow body's speed
/// along world z (unless the player turned the camera's roll off, SaveKeys::kCameraRollOff;
/// the roll then stays 0). A solid collider between the look target and the camera's place pulls
/// the camera in front of it along that line (CameraSettings::PullInRadius), without turning it;
/// it then eases back out at the follow rate.
/// It removes itself once the follow target is gone, leaving the camera in place.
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

    /// Places the camera at its follow target plus the offset, facing the look target, at the
    /// next update instead of gliding there: for a ball sent back to its start from far away.
    void Cut() { cutPending_ = true; }
    bool CutPending() const { return cutPending_; }

    float SpeedBoost() const { return speedBoost_; }
    void SetSpeedBoost(float boost) { speedBoost_ = boost; }
    Vec3 Offest() const { return currentOffest; }
    /// Where the camera would stand with nothing in the way: its glide's place while a pull-in
    /// moved it in front of something, its own place otherwise.
    Vec3 UnobstructedPosition() const;
    SceneObject* TargetMove() const { return targetMove.Get(); }
    SceneObject* TargetLook() const { return targetLook.Get(); }

    static void Describe(TypeBuilder<FollowTarget>& t);

private:
    /// `place` moved toward the look target to just in front of the first solid collider
    /// between them (unchanged when nothing is in the way or the pull-in is off); after a
    /// pull-in the camera goes back out by `easeOut` of the remaining way per update.
    Vec3 PulledIn(Vec3 place, float easeOut);
    /// Whether the player turned the camera's roll off, as saved now.
    bool RollOff();

    float speedBoost_ = 1;
    bool cutPending_ = false;
    bool hasPlace_ = false; ///< the places below were set by the last update
    Vec3 freePlace_{0, 0, 0}; ///< where the glide has the camera, obstacles aside
    Vec3 shownPlace_{0, 0, 0}; ///< where the last update put the camera
    bool pulled_ = false; ///< the last update pulled the camera in
    float pulledDistance_ = 0; ///< the camera's distance from the look target then
    bool rollOff_ = false; ///< the saved roll switch as last read
    bool rollOffRead_ = false; ///< it was read at store revision `rollOffRevision_`
    unsigned long rollOffRevision_ = 0;
};

/// The rotation whose forward axis is `forward` and whose up axis leans toward `up`; the
/// identity's forward is +z. A zero or vertical forward keeps `fallback`.
Quat LookRotation(Vec3 forward, Vec3 up, Quat fallback);
/// Normalised linear interpolation between two rotations (the shorter way round), t clamped to 0..1.
Quat Nlerp(Quat from, Quat to, float t);

} // namespace rk

#pragma once

#include "platform/core/Math.h"
#include "platform/data/DataAsset.h"
#include "platform/data/TypeBuilderFwd.h"
#include "platform/physics/LayerMask.h"

namespace rk {

/// Shared tuning of the follow camera: its follow and turn rate, its starting offset, the
/// largest roll it takes, and how it keeps out of the level's geometry.
class CameraSettings : public DataAsset {
public:
    /// Follow and turn rate, per second of game time.
    float Speed() const { return speed; }
    /// Starting offset of the camera from its follow target, in world axes.
    Vec3 Offest() const { return offest; }
    /// Largest roll of the camera either way, degrees: the roll of 5 degrees per unit of the
    /// ball's speed along z stops growing here. The default, a half turn, caps nothing a ball
    /// reaches; levels set a few degrees so that the picture stays level at speed.
    float MaxRoll() const { return maxRoll; }

    /// Radius of the sphere swept from the look target to the camera's place: a solid collider
    /// on the way pulls the camera in front of it at once; it then glides back out at the follow
    /// rate. 0 turns the pull-in off.
    float PullInRadius() const { return pullInRadius; }
    /// The layers whose solid colliders the camera is pulled in front of (triggers never count,
    /// nor the look target's own body). Every layer by default.
    LayerMask PullInLayers() const { return pullInLayers; }

    static void Describe(TypeBuilder<CameraSettings>& t);

private:
    float speed = 0.75f;
    Vec3 offest{0, 7.5f, -10};
    float maxRoll = 180;
    float pullInRadius = 0.3f;
    LayerMask pullInLayers = LayerMask::All();
};

} // namespace rk

#pragma once

#include "platform/core/Math.h"
#include "platform/data/DataAsset.h"
#include "platform/data/TypeBuilderFwd.h"

namespace rk {

/// Shared tuning of the follow camera: its follow and turn rate, its starting offset and the
/// largest roll it takes.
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

    static void Describe(TypeBuilder<CameraSettings>& t);

private:
    float speed = 0.75f;
    Vec3 offest{0, 7.5f, -10};
    float maxRoll = 180;
};

} // namespace rk

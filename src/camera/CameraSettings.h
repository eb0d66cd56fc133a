#pragma once

#include "platform/core/Math.h"
#include "platform/data/DataAsset.h"
#include "platform/data/TypeBuilderFwd.h"

namespace rk {

/// Shared tuning of the follow camera: its follow and turn rate and its starting offset.
class CameraSettings : public DataAsset {
public:
    /// Follow and turn rate, per second of game time.
    float Speed() const { return speed; }
    /// Starting offset of the camera from its follow target, in world axes.
    Vec3 Offest() const { return offest; }

    static void Describe(TypeBuilder<CameraSettings>& t);

private:
    float speed = 0.75f;
    Vec3 offest{0, 7.5f, -10};
};

} // namespace rk

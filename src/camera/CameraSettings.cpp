/*
 * Describes the camera's tuning values under string names, "Offest" included, which stand apart
 * from the member names and do not follow a rename.
 */
#include "camera/CameraSettings.h"

#include "platform/data/TypeDescription.h"
#include "platform/physics/PhysicsCodecs.h"

namespace rk {

void CameraSettings::Describe(TypeBuilder<CameraSettings>& t) {
    t.Field("Speed", &CameraSettings::speed)
        .Field("Offest", &CameraSettings::offest)
        .Field("MaxRoll", &CameraSettings::maxRoll)
        .Field("PullInRadius", &CameraSettings::pullInRadius)
        .Field("PullInLayers", &CameraSettings::pullInLayers);
}

} // namespace rk

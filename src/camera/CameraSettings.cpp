#include "camera/CameraSettings.h"

#include "platform/data/TypeDescription.h"

namespace rk {

void CameraSettings::Describe(TypeBuilder<CameraSettings>& t) {
    t.Field("Speed", &CameraSettings::speed).Field("Offest", &CameraSettings::offest).Field("MaxRoll", &CameraSettings::maxRoll);
}

} // namespace rk

/*
 * Binds the curve, end colour and blend share to their authored names; the values are otherwise
 * readable only through const getters.
 */
#include "level_objects/LightTimeControllerData.h"

#include "platform/data/TypeDescription.h"

namespace rk {

void LightTimeControllerData::Describe(TypeBuilder<LightTimeControllerData>& t) {
    t.Field("lightIntensityCurve", &LightTimeControllerData::lightIntensityCurve)
        .Field("lightEndColor", &LightTimeControllerData::lightEndColor)
        .Field("timeColorLerp", &LightTimeControllerData::timeColorLerp);
}

} // namespace rk

/*
 * Registers the sky's settings by text name, each paired with a pointer to its member.
 */
#include "platform/render/Sky.h"

#include "platform/data/TypeDescription.h"

namespace rk {

// The text names are separate from the members, so renaming a member leaves its string unchanged.
void Sky::Describe(TypeBuilder<Sky>& t) {
    t.Field("zenithColor", &Sky::zenithColor)
        .Field("horizonColor", &Sky::horizonColor)
        .Field("groundColor", &Sky::groundColor)
        .Field("sunSize", &Sky::sunSize)
        .Field("sunGlow", &Sky::sunGlow)
        .Field("cloudCover", &Sky::cloudCover)
        .Field("cloudSpeed", &Sky::cloudSpeed)
        .Field("cloudColor", &Sky::cloudColor)
        .Field("ambientIntensity", &Sky::ambientIntensity)
        .Field("lightSaturation", &Sky::lightSaturation);
}

} // namespace rk

/*
 * Lists the fog's five fields under their names for the type description; nothing is computed
 * here.
 */
#include "platform/render/Fog.h"

#include "platform/data/TypeDescription.h"

namespace rk {

void Fog::Describe(TypeBuilder<Fog>& t) {
    t.Field("matchSky", &Fog::matchSky)
        .Field("color", &Fog::color)
        .Field("start", &Fog::start)
        .Field("end", &Fog::end)
        .Field("maxOpacity", &Fog::maxOpacity);
}

} // namespace rk

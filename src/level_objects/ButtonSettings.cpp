/*
 * Ties the shared button settings to their data names, which are capitalized unlike the private
 * members they fill.
 */
#include "level_objects/ButtonSettings.h"

#include "platform/data/TypeDescription.h"
#include "platform/render/RenderCodecs.h"

namespace rk {

void ButtonSettings::Describe(TypeBuilder<ButtonSettings>& t) {
    t.Field("Green", &ButtonSettings::green)
        .Field("Red", &ButtonSettings::red)
        .Field("Yellow", &ButtonSettings::yellow)
        .Field("InvokeType", &ButtonSettings::invokeType);
}

} // namespace rk

/*
 * Registers the mobile effect's fields by name: the component exposes `settings`, and
 * MobilePostSettings the values inside it. The names are separate text, so renaming a member does
 * not rename its registered field.
 */
#include "platform/render/MobilePostProcessing.h"

#include "platform/data/TypeDescription.h"

namespace rk {

void MobilePostSettings::Describe(TypeBuilder<MobilePostSettings>& t) {
    t.Field("bloom", &MobilePostSettings::bloom)
        .Field("bloomThreshold", &MobilePostSettings::bloomThreshold)
        .Field("bloomAmount", &MobilePostSettings::bloomAmount)
        .Field("vignette", &MobilePostSettings::vignette)
        .Field("contrast", &MobilePostSettings::contrast)
        .Field("saturation", &MobilePostSettings::saturation);
}

void MobilePostProcessing::Describe(TypeBuilder<MobilePostProcessing>& t) { t.Field("settings", &MobilePostProcessing::settings); }

} // namespace rk

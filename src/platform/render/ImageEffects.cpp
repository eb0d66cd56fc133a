/*
 * Pairs the settings of the screen effects with field names, so that generic code can reach them
 * by name. Each Describe passes its builder a chain of names and member pointers and does no
 * drawing or range checking itself. The names are plain strings, so renaming a member does not
 * change the name used outside.
 */
#include "platform/render/ImageEffects.h"

#include "platform/data/TypeDescription.h"

namespace rk {

void Blur::Describe(TypeBuilder<Blur>& t) { t.Field("blurSize", &Blur::blurSize).Field("iterations", &Blur::iterations); }

// The builder learns of a setting only through its Field call, so a new member needs one here as
// well.
void Bloom::Describe(TypeBuilder<Bloom>& t) {
    t.Field("threshold", &Bloom::threshold)
        .Field("intensity", &Bloom::intensity)
        .Field("radius", &Bloom::radius)
        .Field("flares", &Bloom::flares);
}

void AmbientObscurance::Describe(TypeBuilder<AmbientObscurance>& t) {
    t.Field("intensity", &AmbientObscurance::intensity).Field("radius", &AmbientObscurance::radius);
}

void ColorCorrection::Describe(TypeBuilder<ColorCorrection>& t) {
    t.Field("saturation", &ColorCorrection::saturation)
        .Field("contrast", &ColorCorrection::contrast)
        .Field("brightness", &ColorCorrection::brightness)
        .Field("tint", &ColorCorrection::tint)
        .Field("channelGamma", &ColorCorrection::channelGamma);
}

void DepthOfField::Describe(TypeBuilder<DepthOfField>& t) {
    t.Field("focalDistance", &DepthOfField::focalDistance)
        .Field("focalRange", &DepthOfField::focalRange)
        .Field("maxBlur", &DepthOfField::maxBlur);
}

void SunShafts::Describe(TypeBuilder<SunShafts>& t) {
    t.Field("intensity", &SunShafts::intensity)
        .Field("threshold", &SunShafts::threshold)
        .Field("length", &SunShafts::length)
        .Field("color", &SunShafts::color);
}

} // namespace rk

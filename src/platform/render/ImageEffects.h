#pragma once

#include "platform/core/Component.h"
#include "platform/core/Math.h"

namespace rk {

template <class T>
class TypeBuilder;

/// A full-screen image effect applied to the drawn scene while it is active and enabled (its
/// enabled flag is its switch). Effects anywhere in the scene apply, each once (the first
/// active, enabled one of its kind), in a fixed order: ambient obscurance, depth of field,
/// sun shafts, bloom, colour correction, then the fast mobile effect, then blur, so the pause
/// menu's blur softens the finished picture. Quality levels without post-effects skip all but
/// blur and the mobile effect. Headless runs keep their settings and draw nothing.
class ImageEffect : public Component {
public:
    /// The effect's place in the fixed order.
    enum class Kind : int { AmbientObscurance = 0, DepthOfField = 1, SunShafts = 2, Bloom = 3, ColorCorrection = 4, Blur = 5 };
    virtual Kind EffectKind() const = 0;
};

/// Blurs the whole picture (the pause menu drives its size); size 0 leaves it sharp.
class Blur : public ImageEffect {
public:
    float blurSize = 3; ///< spread of the blur, 0..10 (roughly pixels per pass at 720 lines)
    int iterations = 2; ///< passes; more is smoother and slower (1..4)

    Kind EffectKind() const override { return Kind::Blur; }
    static void Describe(TypeBuilder<Blur>& t);
};

/// Bright parts of the picture glow over their surroundings, with a faint lens flare ring.
class Bloom : public ImageEffect {
public:
    float threshold = 0.8f; ///< brightness (0..1 after exposure) above which a pixel glows
    float intensity = 0.7f; ///< strength of the glow
    float radius = 1.0f; ///< spread of the glow
    float flares = 0.15f; ///< strength of the flare ghosts, 0 for none

    Kind EffectKind() const override { return Kind::Bloom; }
    static void Describe(TypeBuilder<Bloom>& t);
};

/// Darkens creases and contacts where surfaces meet, from the depth of the drawn scene.
class AmbientObscurance : public ImageEffect {
public:
    float intensity = 0.8f; ///< 0 none .. 1 full darkening
    float radius = 0.5f; ///< reach of the darkening, world units

    Kind EffectKind() const override { return Kind::AmbientObscurance; }
    static void Describe(TypeBuilder<AmbientObscurance>& t);
};

/// Colour grading: saturation, contrast, brightness and a tint, with a curve per channel.
class ColorCorrection : public ImageEffect {
public:
    float saturation = 1.15f; ///< 0 grey .. 1 unchanged .. 2 vivid
    float contrast = 1.08f; ///< around mid grey
    float brightness = 1.0f; ///< factor on every channel
    Rgba tint{1, 1, 1, 1}; ///< multiplies the picture
    Vec3 channelGamma{1, 1, 1}; ///< curve per channel (r, g, b): below 1 lifts, above 1 deepens

    Kind EffectKind() const override { return Kind::ColorCorrection; }
    static void Describe(TypeBuilder<ColorCorrection>& t);
};

/// Blurs what lies away from the focal distance, as a camera lens does.
class DepthOfField : public ImageEffect {
public:
    float focalDistance = 10; ///< distance in sharp focus, world units
    float focalRange = 8; ///< depth around it that stays sharp
    float maxBlur = 4; ///< blur far from focus, pixels at 720 lines

    Kind EffectKind() const override { return Kind::DepthOfField; }
    static void Describe(TypeBuilder<DepthOfField>& t);
};

/// Rays of light streaming from the sun (the main light's place in the sky) past objects.
class SunShafts : public ImageEffect {
public:
    float intensity = 0.6f; ///< strength of the rays
    float threshold = 0.75f; ///< sky brightness that feeds the rays
    float length = 0.85f; ///< reach of the rays across the screen, 0..1
    Rgba color{1, 0.92f, 0.78f, 1}; ///< colour of the rays

    Kind EffectKind() const override { return Kind::SunShafts; }
    static void Describe(TypeBuilder<SunShafts>& t);
};

} // namespace rk

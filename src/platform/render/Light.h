#pragma once

#include "platform/core/Component.h"
#include "platform/core/Math.h"
#include "platform/render/RenderEnums.h"

namespace rk {

template <class T>
class TypeBuilder;

/// A light of the scene. A directional light shines along its object's forward axis; the
/// brightest enabled directional light is the main light: it gives the sun its place in the
/// sky and, when `shadows` is on, casts the shadow (desktop shader family, quality permitting).
/// A point light shines from its object's position and fades to nothing at `range`.
/// Colour and intensity may change every frame; the next drawn frame shows the change.
class Light : public Component {
public:
    LightType lightType = LightType::Directional; ///< authored as "lightType" ("type" names the component)
    Rgba color{1, 0.96f, 0.88f, 1}; ///< colour of the light (rgb; alpha unused)
    float intensity = 1; ///< brightness factor, 0 for off
    float range = 10; ///< point lights: distance in world units where the light ends
    bool shadows = true; ///< directional: casts the main shadow when it is the main light

    /// World direction the light travels in (directional lights).
    Vec3 Direction() const;

    void OnEnable() override; // joins the scene's lights
    void OnDisable() override; // leaves them

    static void Describe(TypeBuilder<Light>& t);
};

} // namespace rk

#pragma once

#include "platform/core/Component.h"
#include "platform/core/Math.h"

namespace rk {

template <class T>
class TypeBuilder;

/// Distance fog: surfaces fade into the fog colour between `start` and `end` world units
/// from the camera, so far geometry melts into the horizon instead of ending at a hard edge.
/// A scene without a Fog has these defaults; a disabled Fog turns fog off.
class Fog : public Component {
public:
    bool matchSky = true; ///< use the sky's horizon colour, ignoring `color`
    Rgba color{0.62f, 0.76f, 0.92f, 1}; ///< fog colour when not matching the sky
    float start = 35; ///< distance where fog begins
    float end = 220; ///< distance where the fog colour covers everything
    float maxOpacity = 0.85f; ///< fog never hides more than this share of a surface

    static void Describe(TypeBuilder<Fog>& t);
};

} // namespace rk

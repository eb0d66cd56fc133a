#pragma once

#include "platform/core/Component.h"
#include "platform/core/Math.h"

namespace rk {

template <class T>
class TypeBuilder;

/// The scene's sky: a gradient from the horizon to the zenith (and down to the ground colour
/// below the horizon), a sun disc with a soft glow where the main light comes from, and soft
/// drifting clouds. It also lights the scene: surfaces facing up take mostly the zenith colour
/// as ambient light, surfaces facing down the ground colour, both paled by `lightSaturation`. A scene without a Sky is drawn with
/// these defaults, so every level has one; the first active, enabled Sky wins.
class Sky : public Component {
public:
    Rgba zenithColor{0.16f, 0.36f, 0.80f, 1}; ///< straight up
    Rgba horizonColor{0.62f, 0.76f, 0.92f, 1}; ///< at the horizon (and the default fog colour)
    Rgba groundColor{0.36f, 0.34f, 0.31f, 1}; ///< below the horizon
    float sunSize = 2.0f; ///< angular radius of the sun disc, degrees
    float sunGlow = 0.35f; ///< strength of the halo around the sun
    float cloudCover = 0.45f; ///< 0 clear .. 1 overcast
    float cloudSpeed = 0.02f; ///< drift of the clouds, sky units per second of game time
    Rgba cloudColor{1, 1, 1, 1};
    float ambientIntensity = 1.0f; ///< strength of the sky's light on surfaces
    /// How much of the sky's hue its light on surfaces keeps (0 neutral grey, 1 the sky's own
    /// colours): what colours the side of things the sun does not reach.
    float lightSaturation = 0.4f;

    static void Describe(TypeBuilder<Sky>& t);
};

} // namespace rk

#pragma once

#include "platform/core/Component.h"
#include "platform/core/Math.h"
#include "platform/data/TypeBuilderFwd.h"

namespace rk {

/// Spins its object every frame by rotateVector × Δt degrees about its own x, y and z axes.
/// With a collider in the default motion mode the simulation sees a spin about the vertical
/// axis as teleports (the ball is not swung along) and a tilt as angular velocity (the ball
/// rides up the tilting surface instead of sinking into it).
class RotatingPlatform : public Component {
public:
    Vec3 rotateVector{0, 0, 1}; ///< degrees per second about the object's own axes

    void OnFrame() override;

    static void Describe(TypeBuilder<RotatingPlatform>& t);
};

} // namespace rk

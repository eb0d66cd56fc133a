#pragma once

#include "platform/core/Math.h"

namespace rk {

class Body;
class Collider;

/// The nearest hit of a ray cast. The pointers are valid until the scene changes its objects.
struct RaycastHit {
    Vec3 point{0, 0, 0}; ///< where the ray met the collider's surface, world space
    Vec3 normal{0, 0, 0}; ///< the surface normal there, unit length
    float distance = 0; ///< from the ray's origin to `point`
    Collider* collider = nullptr;
    Body* body = nullptr; ///< the Body moving `collider`, or nullptr for a static collider
};

} // namespace rk

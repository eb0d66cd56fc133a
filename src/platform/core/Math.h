#pragma once

#include <glm/gtc/quaternion.hpp>
#include <glm/vec2.hpp>
#include <glm/vec3.hpp>

namespace rk {

/// World-space vectors in world units; y is up.
using Vec2 = glm::vec2;
using Vec3 = glm::vec3;
/// A rotation.
using Quat = glm::quat;

/// A colour of four floats in 0..1.
struct Rgba {
    float r = 0, g = 0, b = 0, a = 0;
    bool operator==(const Rgba&) const = default;
};

/// The identity rotation.
inline Quat IdentityQuat() { return Quat(1, 0, 0, 0); }

/// Rotation from Euler angles in degrees, applied about z, then x, then y (the order level
/// data uses for "rotation": [x, y, z]).
Quat QuatFromEuler(Vec3 degrees);

/// Euler angles in degrees (x, y, z) of a rotation, each in [0, 360); inverse of QuatFromEuler.
Vec3 EulerDegrees(Quat rotation);

/// World axes.
inline constexpr Vec3 kUp{0, 1, 0};
inline constexpr Vec3 kForward{0, 0, 1};
inline constexpr Vec3 kRight{1, 0, 0};

} // namespace rk

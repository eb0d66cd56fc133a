#include "platform/core/Math.h"

#include <cmath>
#include <glm/gtc/constants.hpp>

namespace rk {

Quat QuatFromEuler(Vec3 degrees) {
    const Vec3 r = glm::radians(degrees);
    const Quat qx = glm::angleAxis(r.x, kRight);
    const Quat qy = glm::angleAxis(r.y, kUp);
    const Quat qz = glm::angleAxis(r.z, kForward);
    return qy * qx * qz;
}

namespace {
float Wrap360(float degrees) {
    float d = std::fmod(degrees, 360.0f);
    if (d < 0) d += 360.0f;
    if (d >= 360.0f) d -= 360.0f;
    return d;
}
} // namespace

Vec3 EulerDegrees(Quat q) {
    // Decompose R = Ry * Rx * Rz. Row 2 of R gives x directly: R[2][1] = -sin(x) in the
    // column-major glm layout below, read through the rotated axes.
    const Vec3 fwd = q * kForward; // Ry*Rx*(0,0,1)
    const Vec3 up = q * kUp;
    const Vec3 right = q * kRight;
    const float sx = glm::clamp(-fwd.y, -1.0f, 1.0f);
    float x = std::asin(sx);
    float y, z;
    if (std::abs(sx) < 0.9999f) {
        y = std::atan2(fwd.x, fwd.z);
        z = std::atan2(right.y, up.y);
    } else {
        // Gimbal lock: fold all yaw into y, none into z.
        z = 0;
        y = std::atan2(-right.z, right.x);
    }
    return {Wrap360(glm::degrees(x)), Wrap360(glm::degrees(y)), Wrap360(glm::degrees(z))};
}

} // namespace rk

/*
 * Turns radius, height, direction and the object's scale into a Bullet capsule along the chosen
 * local axis. The shape and the sweep radius both come from Scaled, so they agree on the radius.
 * Each setter stores its value and then rebuilds the collider.
 */
#include "platform/physics/CapsuleCollider.h"

#include "platform/data/TypeDescription.h"

#include <btBulletCollisionCommon.h>

#include <algorithm>
#include <cmath>

namespace rk {

namespace {
struct CapsuleSize {
    float radius;
    float cylinder; ///< length between the centres of the caps
};

CapsuleSize Scaled(float radius, float height, CapsuleDirection direction, Vec3 scale) {
    const Vec3 s = glm::abs(scale);
    // The enum's values serve as axis indices here, so X, Y and Z must stay 0, 1 and 2.
    const int axis = static_cast<int>(direction);
    const float across = axis == 0 ? std::max(s.y, s.z) : axis == 1 ? std::max(s.x, s.z) : std::max(s.x, s.y);
    const float r = std::max(radius * across, 1e-4f);
    const float h = height * s[axis];
    // Bullet wants the length without the caps. Radius 0.5 and height 2 along Y give 1 at scale 1;
    // at scale (3, 1, 1) the radius is 1.5, 2 - 3 is negative, and the capsule becomes a sphere.
    return {r, std::max(h - 2 * r, 0.0f)};
}
} // namespace

void CapsuleCollider::SetRadius(float value) {
    radius = value;
    Rebuild();
}

void CapsuleCollider::SetHeight(float value) {
    height = value;
    Rebuild();
}

void CapsuleCollider::SetDirection(CapsuleDirection value) {
    direction = value;
    Rebuild();
}

std::unique_ptr<btCollisionShape> CapsuleCollider::BuildShape(Vec3 scale) const {
    const CapsuleSize size = Scaled(radius, height, direction, scale);
    switch (direction) {
    case CapsuleDirection::X:
        return std::make_unique<btCapsuleShapeX>(size.radius, size.cylinder);
    case CapsuleDirection::Z:
        return std::make_unique<btCapsuleShapeZ>(size.radius, size.cylinder);
    case CapsuleDirection::Y:
        break;
    }
    return std::make_unique<btCapsuleShape>(size.radius, size.cylinder);
}

float CapsuleCollider::SweepRadius(Vec3 scale) const { return Scaled(radius, height, direction, scale).radius; }

void CapsuleCollider::Describe(TypeBuilder<CapsuleCollider>& t) {
    t.Base<Collider>()
        .Field("radius", &CapsuleCollider::radius)
        .Min(0)
        .Field("height", &CapsuleCollider::height)
        .Min(0)
        .Field("direction", &CapsuleCollider::direction);
}

} // namespace rk

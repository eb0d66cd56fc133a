/*
 * Turns a radius, a height and an object's scale into a Bullet cylinder standing along the local y
 * axis. The shape and the sweep radius both come from the same scaled size, so they agree with
 * each other. Each setter stores its value before it asks for a rebuild.
 */
#include "platform/physics/CylinderCollider.h"

#include "platform/data/TypeDescription.h"

#include <btBulletCollisionCommon.h>

#include <algorithm>
#include <cmath>

namespace rk {

namespace {
struct CylinderSize {
    float radius;
    float halfHeight;
};

// The absolute scale gives a mirrored object a positive size, and the floor of 1e-4 keeps a zero
// scale from giving an empty shape. Radius 0.5 and height 2 at scale (2, 3, -4) give radius 2 and
// half height 3.
CylinderSize Scaled(float radius, float height, Vec3 scale) {
    const Vec3 s = glm::abs(scale);
    return {std::max(radius * std::max(s.x, s.z), 1e-4f), std::max(height * s.y * 0.5f, 1e-4f)};
}
} // namespace

void CylinderCollider::SetRadius(float value) {
    radius = value;
    Rebuild();
}

void CylinderCollider::SetHeight(float value) {
    height = value;
    Rebuild();
}

std::unique_ptr<btCollisionShape> CylinderCollider::BuildShape(Vec3 scale) const {
    const CylinderSize size = Scaled(radius, height, scale);
    auto cylinder = std::make_unique<btCylinderShape>(btVector3(size.radius, size.halfHeight, size.radius));
    // The rounding margin lies inside the extents; thin discs get a thinner one.
    const float smallest = std::min(size.radius, size.halfHeight);
    if (smallest < 2 * cylinder->getMargin()) cylinder->setMargin(smallest * 0.5f);
    return cylinder;
}

float CylinderCollider::SweepRadius(Vec3 scale) const {
    const CylinderSize size = Scaled(radius, height, scale);
    return std::min(size.radius, size.halfHeight);
}

void CylinderCollider::Describe(TypeBuilder<CylinderCollider>& t) {
    t.Base<Collider>().Field("radius", &CylinderCollider::radius).Field("height", &CylinderCollider::height);
}

} // namespace rk

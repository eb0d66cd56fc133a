/*
 * Sizes a Bullet sphere from the radius and the object's scale, with one shared calculation so
 * that shape and sweep radius agree.
 */
#include "platform/physics/SphereCollider.h"

#include "platform/data/TypeDescription.h"

#include <btBulletCollisionCommon.h>

#include <algorithm>
#include <cmath>

namespace rk {

namespace {
float ScaledRadius(float radius, Vec3 scale) {
    // Negative scales count by size: radius 0.5 at scale (1, -3, 2) gives 1.5, while a zero radius
    // gives 0.0001.
    return std::max(radius * std::max({std::abs(scale.x), std::abs(scale.y), std::abs(scale.z)}), 1e-4f);
}
} // namespace

void SphereCollider::SetRadius(float value) {
    radius = value;
    Rebuild();
}

std::unique_ptr<btCollisionShape> SphereCollider::BuildShape(Vec3 scale) const {
    return std::make_unique<btSphereShape>(ScaledRadius(radius, scale));
}

float SphereCollider::SweepRadius(Vec3 scale) const { return ScaledRadius(radius, scale); }

void SphereCollider::Describe(TypeBuilder<SphereCollider>& t) { t.Base<Collider>().Field("radius", &SphereCollider::radius).Min(0); }

} // namespace rk

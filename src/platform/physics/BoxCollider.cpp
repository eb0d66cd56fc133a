/*
 * Turns a box's edge lengths and its object's scale into a Bullet box shape and a sweep radius,
 * both taken from the same clamped half extents.
 */
#include "platform/physics/BoxCollider.h"

#include "platform/data/TypeDescription.h"

#include <btBulletCollisionCommon.h>

#include <algorithm>
#include <cmath>

namespace rk {

namespace {
// Mirrored scales count as positive and a flat side keeps a little thickness: size (2, 1, 0) at
// scale (-1, 3, 1) gives (1, 1.5, 0.0001).
Vec3 HalfExtents(Vec3 size, Vec3 scale) { return glm::max(glm::abs(size * scale) * 0.5f, Vec3(1e-4f)); }
} // namespace

void BoxCollider::SetSize(Vec3 value) {
    size = value;
    Rebuild();
}

std::unique_ptr<btCollisionShape> BoxCollider::BuildShape(Vec3 scale) const {
    const Vec3 half = HalfExtents(size, scale);
    auto box = std::make_unique<btBoxShape>(btVector3(half.x, half.y, half.z));
    // The rounding margin lies inside the extents; thin boxes get a thinner one.
    const float smallest = std::min({half.x, half.y, half.z});
    if (smallest < 2 * box->getMargin()) box->setMargin(smallest * 0.5f);
    return box;
}

float BoxCollider::SweepRadius(Vec3 scale) const {
    const Vec3 half = HalfExtents(size, scale);
    return std::min({half.x, half.y, half.z});
}

void BoxCollider::Describe(TypeBuilder<BoxCollider>& t) { t.Base<Collider>().Field("size", &BoxCollider::size).Min(0); }

} // namespace rk

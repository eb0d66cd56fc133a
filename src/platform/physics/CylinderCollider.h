#pragma once

#include "platform/physics/Collider.h"

namespace rk {

/// An upright cylinder around the centre, the shape the Cylinder mesh draws: `radius` scales
/// with the larger of the object's x and z scales, `height` (its whole length along the local
/// y axis) with its y scale. The defaults match the mesh at scale 1 (radius 0.5, 2 units tall),
/// so a pillar drawn with the mesh collides as drawn. Its rims are rounded by a few centimetres
/// inside its extents, as a box's edges are.
class CylinderCollider : public Collider {
public:
    float Radius() const { return radius; }
    void SetRadius(float value);
    float Height() const { return height; }
    void SetHeight(float value);

    static void Describe(TypeBuilder<CylinderCollider>& t);

protected:
    std::unique_ptr<btCollisionShape> BuildShape(Vec3 scale) const override;
    float SweepRadius(Vec3 scale) const override;

private:
    float radius = 0.5f;
    float height = 2;
};

} // namespace rk

#pragma once

#include "platform/physics/Collider.h"

namespace rk {

/// A sphere around the collider's centre; its radius scales with the object's largest axis.
class SphereCollider : public Collider {
public:
    float Radius() const { return radius; }
    void SetRadius(float value);

    static void Describe(TypeBuilder<SphereCollider>& t);

protected:
    std::unique_ptr<btCollisionShape> BuildShape(Vec3 scale) const override;
    float SweepRadius(Vec3 scale) const override;

private:
    float radius = 0.5f;
};

} // namespace rk

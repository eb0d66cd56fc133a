#pragma once

#include "platform/physics/Collider.h"

namespace rk {

/// A capsule along a local axis: `height` is its whole length, caps included (at least 2 ×
/// radius); the radius scales with the larger of the other two axes.
class CapsuleCollider : public Collider {
public:
    float Radius() const { return radius; }
    void SetRadius(float value);
    float Height() const { return height; }
    void SetHeight(float value);
    CapsuleDirection Direction() const { return direction; }
    void SetDirection(CapsuleDirection value);

    static void Describe(TypeBuilder<CapsuleCollider>& t);

protected:
    std::unique_ptr<btCollisionShape> BuildShape(Vec3 scale) const override;
    float SweepRadius(Vec3 scale) const override;

private:
    float radius = 0.5f;
    float height = 2;
    CapsuleDirection direction = CapsuleDirection::Y;
};

} // namespace rk

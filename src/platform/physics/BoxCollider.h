#pragma once

#include "platform/physics/Collider.h"

namespace rk {

/// A box of `size` (full edge lengths along the object's local axes) around the centre. Its
/// edges are rounded by a few centimetres inside its extents.
class BoxCollider : public Collider {
public:
    Vec3 Size() const { return size; }
    void SetSize(Vec3 value);

    static void Describe(TypeBuilder<BoxCollider>& t);

protected:
    std::unique_ptr<btCollisionShape> BuildShape(Vec3 scale) const override;
    float SweepRadius(Vec3 scale) const override;

private:
    Vec3 size{1, 1, 1};
};

} // namespace rk

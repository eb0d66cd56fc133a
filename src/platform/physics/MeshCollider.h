#pragma once

#include "platform/physics/Collider.h"

#include <cstdint>
#include <vector>

namespace rk {

/// A static triangle mesh (floors and walls of any form): `vertices` in the object's local
/// space, `triangles` as index triples into them. It only serves as a static collider or a
/// static trigger; under a Body it is ignored with a log line. Internal edges are smoothed, so a
/// ball rolls across neighbouring triangles without bumps.
class MeshCollider : public Collider {
public:
    const std::vector<Vec3>& Vertices() const { return vertices; }
    const std::vector<int>& Triangles() const { return triangles; }
    /// Replaces the mesh; every index must be below the vertex count and the index count a
    /// multiple of 3 (otherwise the collider has no shape and says so in the log).
    void SetMesh(std::vector<Vec3> newVertices, std::vector<int> newTriangles);

    static void Describe(TypeBuilder<MeshCollider>& t);

protected:
    std::unique_ptr<btCollisionShape> BuildShape(Vec3 scale) const override;
    float SweepRadius(Vec3 scale) const override;

private:
    std::vector<Vec3> vertices;
    std::vector<int> triangles;
};

} // namespace rk

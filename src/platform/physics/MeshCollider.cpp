/*
 * Builds a triangle mesh shape from a vertex list and an index list. BuildShape checks the
 * indices, copies the scaled corners into a Bullet mesh and hands that to a shape which owns it.
 * SetMesh replaces both lists before its single rebuild, so new vertices are not combined with old
 * indices.
 */
#include "platform/physics/MeshCollider.h"

#include "platform/core/Log.h"
#include "platform/core/SceneObject.h"
#include "platform/data/TypeDescription.h"

#include <BulletCollision/CollisionDispatch/btInternalEdgeUtility.h>
#include <btBulletCollisionCommon.h>

namespace rk {

namespace {

// The triangle data and edge data a mesh shape points into, owned by the shape itself.
struct MeshStorage {
    explicit MeshStorage(std::unique_ptr<btTriangleMesh> m) : mesh(std::move(m)) {}
    std::unique_ptr<btTriangleMesh> mesh;
    btTriangleInfoMap edges;
};

// MeshStorage comes first among the bases, so the triangle data exists before the Bullet shape
// that points into it and outlives that shape on destruction.
class OwnedMeshShape : private MeshStorage, public btBvhTriangleMeshShape {
public:
    explicit OwnedMeshShape(std::unique_ptr<btTriangleMesh> m) : MeshStorage(std::move(m)), btBvhTriangleMeshShape(mesh.get(), true) {
        // Bullet stores a pointer to the edge map in the shape, so the map has to live as long as
        // the shape does.
        btGenerateInternalEdgeInfo(this, &edges);
    }
};

} // namespace

void MeshCollider::SetMesh(std::vector<Vec3> newVertices, std::vector<int> newTriangles) {
    vertices = std::move(newVertices);
    triangles = std::move(newTriangles);
    Rebuild();
}

std::unique_ptr<btCollisionShape> MeshCollider::BuildShape(Vec3 scale) const {
    const std::string where = Owner().Path();
    if (triangles.empty() || triangles.size() % 3 != 0) {
        Log::Info(where + ": MeshCollider needs triangles as index triples, got " + std::to_string(triangles.size()) +
                  " indices; it has no shape");
        return nullptr;
    }
    auto mesh = std::make_unique<btTriangleMesh>();
    for (size_t i = 0; i < triangles.size(); i += 3) {
        btVector3 corner[3];
        for (size_t k = 0; k < 3; ++k) {
            const int index = triangles[i + k];
            if (index < 0 || static_cast<size_t>(index) >= vertices.size()) {
                Log::Info(where + ": MeshCollider triangle index " + std::to_string(index) + " is outside its " +
                          std::to_string(vertices.size()) + " vertices; it has no shape");
                return nullptr;
            }
            // The scale is baked into the corners, so a change of scale needs a new shape.
            const Vec3 v = vertices[static_cast<size_t>(index)] * scale;
            corner[k].setValue(v.x, v.y, v.z);
        }
        mesh->addTriangle(corner[0], corner[1], corner[2]);
    }
    return std::make_unique<OwnedMeshShape>(std::move(mesh));
}

float MeshCollider::SweepRadius(Vec3) const { return 0; }

void MeshCollider::Describe(TypeBuilder<MeshCollider>& t) {
    t.Base<Collider>().Field("vertices", &MeshCollider::vertices).Field("triangles", &MeshCollider::triangles);
}

} // namespace rk

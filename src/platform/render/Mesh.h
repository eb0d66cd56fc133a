#pragma once

#include "platform/core/Math.h"

#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

namespace rk {

/// One corner of a triangle: position and normal in the mesh's own space, texture coordinate.
struct MeshVertex {
    Vec3 position;
    Vec3 normal;
    Vec2 uv;
};

/// A run of consecutive triangles of a mesh and the sphere around them, in the mesh's space.
struct MeshPart {
    std::uint32_t firstIndex = 0;
    std::uint32_t indexCount = 0;
    Vec3 centre{0, 0, 0};
    float radius = 0;
};

/// Triangle geometry in the mesh's own space (GL-free; the renderer uploads it once).
/// The built-in primitives are made here procedurally, so no model files are needed:
/// Cube (1 unit wide), Sphere (radius 0.5), Cylinder and Capsule (radius 0.5, 2 units tall),
/// Plane (10 × 10 in x and z, facing +y), Torus (ring radius 0.5, tube radius 0.2, around y)
/// and Quad (1 × 1 in x and y, facing −z), all centred on the origin.
class Mesh {
public:
    Mesh(std::string name, std::vector<MeshVertex> vertices, std::vector<std::uint32_t> indices);

    const std::string& Name() const { return name_; }
    const std::vector<MeshVertex>& Vertices() const { return vertices_; }
    /// Three indices per triangle (a, b, c), ordered so that (b − a) × (c − a) points out of
    /// the front face: clockwise on screen as the camera sees the front (see Camera).
    const std::vector<std::uint32_t>& Indices() const { return indices_; }
    size_t TriangleCount() const { return indices_.size() / 3; }
    /// Smallest box holding every vertex, in the mesh's own space.
    Vec3 BoundsMin() const { return boundsMin_; }
    Vec3 BoundsMax() const { return boundsMax_; }
    /// Radius of a sphere around the box centre holding every vertex (culling).
    float BoundingRadius() const { return radius_; }
    /// The mesh in runs of kPartTriangles triangles, in index order, each with its own bounds:
    /// a light whose reach touches only part of a large mesh lights only those parts. Empty for
    /// meshes of a single run.
    const std::vector<MeshPart>& Parts() const { return parts_; }
    static constexpr std::uint32_t kPartTriangles = 2;
    /// A coarser tessellation of the same shape, to draw instead when this mesh is small on
    /// screen (null: none), and the largest bounding radius on screen, in pixels, at which the
    /// coarser one stays within half a pixel of the true shape.
    const Mesh* Coarser() const { return coarser_; }
    float CoarserBelowPixels() const { return coarserBelowPixels_; }
    /// `mesh` itself or, following Coarser(), the coarsest tessellation that looks the same at a
    /// bounding radius of `radiusPixels` on screen.
    static const Mesh& ForScreenRadius(const Mesh& mesh, float radiusPixels);

    /// A built-in primitive by name ("Cube", "Sphere", "Cylinder", "Capsule", "Plane",
    /// "Torus", "Quad"), made once and kept for the program's run; nullptr for any other name.
    static const Mesh* Builtin(std::string_view name);
    /// Names of the built-in primitives, for messages.
    static const std::vector<std::string>& BuiltinNames();

    static Mesh MakeCube();
    static Mesh MakeSphere(int segments = 32, int rings = 16);
    static Mesh MakeCylinder(int segments = 32);
    static Mesh MakeCapsule(int segments = 32, int capRings = 8);
    static Mesh MakePlane(int cells = 10);
    static Mesh MakeTorus(int segments = 48, int sides = 16);
    static Mesh MakeQuad();

private:
    std::string name_;
    std::vector<MeshVertex> vertices_;
    std::vector<std::uint32_t> indices_;
    Vec3 boundsMin_{0, 0, 0};
    Vec3 boundsMax_{0, 0, 0};
    float radius_ = 0;
    std::vector<MeshPart> parts_;
    const Mesh* coarser_ = nullptr;
    float coarserBelowPixels_ = 0;
};

} // namespace rk

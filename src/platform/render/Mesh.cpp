/*
 * Generates the built-in shapes as vertex and index lists, measures their bounds and hands them
 * out by name. Each generator fills a Builder, whose Finish fixes the winding, drops degenerate
 * triangles and passes the lists to the Mesh constructor, which computes the bounds and the parts.
 * Builtin makes the shapes once, on its first call, and links the sphere to two coarser versions
 * that ForScreenRadius walks through. The codec resolves "mesh:Name" strings through Builtin, so
 * meshes read from JSON are shared and not owned by their users.
 */
#include "platform/render/Mesh.h"

#include "platform/data/FieldCodecs.h"
#include "platform/render/RenderCodecs.h"

#include <glm/geometric.hpp>
#include <glm/gtc/constants.hpp>

#include <algorithm>
#include <map>
#include <memory>

namespace rk {

namespace {

constexpr float kPi = glm::pi<float>();

/// Collects vertices and triangles of a primitive.
struct Builder {
    std::vector<MeshVertex> vertices;
    std::vector<std::uint32_t> indices;

    // Indices are handed out consecutively, which lets the generators keep the first one and reach
    // the rest as a + 1, a + 2 and so on.
    std::uint32_t Add(Vec3 p, Vec3 n, Vec2 uv) {
        vertices.push_back({p, n, uv});
        return static_cast<std::uint32_t>(vertices.size() - 1);
    }
    void Triangle(std::uint32_t a, std::uint32_t b, std::uint32_t c) { indices.insert(indices.end(), {a, b, c}); }
    // The corners must go around the edge in either direction, since the quad is split along the
    // diagonal from a to c.
    void Quad(std::uint32_t a, std::uint32_t b, std::uint32_t c, std::uint32_t d) {
        Triangle(a, b, c);
        Triangle(a, c, d);
    }
    /// A grid of (columns + 1) × (rows + 1) vertices laid out row by row from `first`,
    /// joined into quads.
    void Grid(std::uint32_t first, int columns, int rows) {
        // With 2 columns a row holds 3 vertices, so the cell at row 1, column 0 joins vertices 3,
        // 4, 7 and 6.
        const auto stride = static_cast<std::uint32_t>(columns + 1);
        for (int r = 0; r < rows; ++r)
            for (int c = 0; c < columns; ++c) {
                const std::uint32_t a = first + static_cast<std::uint32_t>(r) * stride + static_cast<std::uint32_t>(c);
                Quad(a, a + 1, a + stride + 1, a + stride);
            }
    }
    /// Turns every triangle so that (b − a) × (c − a) points to the side its vertex normals
    /// point to (the generators then need not care about the order of corners).
    /// Degenerate triangles (at the poles of a sphere) are dropped.
    Mesh Finish(std::string name) {
        std::vector<std::uint32_t> kept;
        kept.reserve(indices.size());
        for (size_t i = 0; i + 2 < indices.size(); i += 3) {
            std::uint32_t a = indices[i], b = indices[i + 1], c = indices[i + 2];
            const Vec3 face = glm::cross(vertices[b].position - vertices[a].position, vertices[c].position - vertices[a].position);
            // The squared length of the cross product is compared, so this drops triangles whose
            // doubled area is below 1e-7. At a sphere's pole two corners coincide and the product
            // is zero or nearly so.
            if (glm::dot(face, face) < 1e-14f) continue;
            const Vec3 n = vertices[a].normal + vertices[b].normal + vertices[c].normal;
            // Swapping two corners reverses the cross product while the triangle covers the same
            // area.
            if (glm::dot(face, n) < 0) std::swap(b, c);
            kept.insert(kept.end(), {a, b, c});
        }
        return Mesh(std::move(name), std::move(vertices), std::move(kept));
    }
};

} // namespace

// Indices must lie within the vertex list; they are not checked. Without vertices the bounds and
// radius stay 0 and no parts are made.
Mesh::Mesh(std::string name, std::vector<MeshVertex> vertices, std::vector<std::uint32_t> indices)
    : name_(std::move(name)), vertices_(std::move(vertices)), indices_(std::move(indices)) {
    if (vertices_.empty()) return;
    boundsMin_ = boundsMax_ = vertices_.front().position;
    for (const MeshVertex& v : vertices_) {
        boundsMin_ = glm::min(boundsMin_, v.position);
        boundsMax_ = glm::max(boundsMax_, v.position);
    }
    const Vec3 centre = (boundsMin_ + boundsMax_) * 0.5f;
    // Measured from the middle of the box, so the sphere holds every vertex but need not be the
    // smallest that does.
    for (const MeshVertex& v : vertices_) radius_ = std::max(radius_, glm::length(v.position - centre));
    // A cube's parts would be its faces, each nearly as large as itself: only meshes of many
    // triangles are parted.
    constexpr std::uint32_t kPartIndices = kPartTriangles * 3;
    // A cube has exactly 36 indices and so still gets no parts.
    if (indices_.size() <= 12 * 3) return;
    for (std::uint32_t first = 0; first + 2 < indices_.size(); first += kPartIndices) {
        // The last run may be shorter: an odd number of triangles leaves a part of 3 indices
        // instead of 6.
        const auto count = static_cast<std::uint32_t>(std::min<size_t>(kPartIndices, indices_.size() - first));
        Vec3 low = vertices_[indices_[first]].position, high = low;
        for (std::uint32_t i = first; i < first + count; ++i) {
            low = glm::min(low, vertices_[indices_[i]].position);
            high = glm::max(high, vertices_[indices_[i]].position);
        }
        const Vec3 middle = (low + high) * 0.5f;
        float reach = 0;
        for (std::uint32_t i = first; i < first + count; ++i)
            reach = std::max(reach, glm::length(vertices_[indices_[i]].position - middle));
        parts_.push_back({first, count, middle, reach});
    }
}

// Uses 24 vertices, not 8, because the three faces meeting at a corner need different normals and
// texture coordinates there.
Mesh Mesh::MakeCube() {
    Builder b;
    const Vec3 normals[6] = {{1, 0, 0}, {-1, 0, 0}, {0, 1, 0}, {0, -1, 0}, {0, 0, 1}, {0, 0, -1}};
    for (const Vec3& n : normals) {
        // Two axes across the face, so that u × v points along the normal.
        const Vec3 u = std::abs(n.y) > 0.5f ? Vec3(1, 0, 0) : glm::cross(Vec3(0, 1, 0), n);
        const Vec3 v = glm::cross(n, u);
        const Vec3 c = n * 0.5f;
        const std::uint32_t a = b.Add(c - u * 0.5f - v * 0.5f, n, {0, 0});
        b.Add(c + u * 0.5f - v * 0.5f, n, {1, 0});
        b.Add(c + u * 0.5f + v * 0.5f, n, {1, 1});
        b.Add(c - u * 0.5f + v * 0.5f, n, {0, 1});
        b.Quad(a, a + 1, a + 2, a + 3);
    }
    return b.Finish("Cube");
}

// Rings run from the +y pole down to the −y pole. The default 32 × 16 has 33 × 17 = 561 vertices
// and, once one triangle per segment is dropped at either pole, 960 triangles. Both counts are
// divisors and must be positive.
Mesh Mesh::MakeSphere(int segments, int rings) {
    Builder b;
    for (int r = 0; r <= rings; ++r) {
        const float theta = kPi * static_cast<float>(r) / static_cast<float>(rings);
        // The last column repeats the first one's positions with u = 1 instead of 0; sharing the
        // vertices would squeeze the whole texture backwards into the final segment.
        for (int s = 0; s <= segments; ++s) {
            const float phi = 2 * kPi * static_cast<float>(s) / static_cast<float>(segments);
            const Vec3 n(std::sin(theta) * std::cos(phi), std::cos(theta), std::sin(theta) * std::sin(phi));
            b.Add(n * 0.5f, n,
                  {static_cast<float>(s) / static_cast<float>(segments), 1 - static_cast<float>(r) / static_cast<float>(rings)});
        }
    }
    b.Grid(0, segments, rings);
    return b.Finish("Sphere");
}

Mesh Mesh::MakeCylinder(int segments) {
    Builder b;
    constexpr float kRadius = 0.5f, kHalf = 1.0f;
    for (int row = 0; row <= 1; ++row) {
        const float y = row == 0 ? kHalf : -kHalf;
        for (int s = 0; s <= segments; ++s) {
            const float phi = 2 * kPi * static_cast<float>(s) / static_cast<float>(segments);
            const Vec3 n(std::cos(phi), 0, std::sin(phi));
            b.Add({n.x * kRadius, y, n.z * kRadius}, n, {static_cast<float>(s) / static_cast<float>(segments), row == 0 ? 1.0f : 0.0f});
        }
    }
    b.Grid(0, segments, 1);
    // The caps have rims of their own, since the side's rim vertices carry outward normals and
    // would shade the edge round. Both are listed in the same turning order, and Finish turns
    // round the one that faces the wrong way.
    for (float side : {1.0f, -1.0f}) {
        const Vec3 n(0, side, 0);
        const std::uint32_t centre = b.Add({0, side * kHalf, 0}, n, {0.5f, 0.5f});
        for (int s = 0; s <= segments; ++s) {
            const float phi = 2 * kPi * static_cast<float>(s) / static_cast<float>(segments);
            b.Add({std::cos(phi) * kRadius, side * kHalf, std::sin(phi) * kRadius}, n,
                  {0.5f + std::cos(phi) * 0.5f, 0.5f + std::sin(phi) * 0.5f});
        }
        // The rim starts at centre + 1 and has segments + 1 vertices, so centre + 2 + s exists for
        // the last triangle too.
        for (int s = 0; s < segments; ++s)
            b.Triangle(centre, centre + 1 + static_cast<std::uint32_t>(s), centre + 2 + static_cast<std::uint32_t>(s));
    }
    return b.Finish("Cylinder");
}

Mesh Mesh::MakeCapsule(int segments, int capRings) {
    Builder b;
    constexpr float kRadius = 0.5f, kHalfBody = 0.5f;
    int rows = 0;
    // The top cap's rings (pole to equator), then the bottom cap's (equator to pole): the two
    // equator rings, half a unit apart, make the straight body between them.
    for (int half = 0; half < 2; ++half) {
        for (int r = 0; r <= capRings; ++r) {
            // Runs from 0 to π/2 in the top half and from π/2 to π in the bottom half, so the
            // equator is laid down twice, once at y = 0.5 and once at y = −0.5.
            const float theta = kPi * 0.5f * (static_cast<float>(r) / static_cast<float>(capRings) + static_cast<float>(half));
            const float offset = half == 0 ? kHalfBody : -kHalfBody;
            for (int s = 0; s <= segments; ++s) {
                const float phi = 2 * kPi * static_cast<float>(s) / static_cast<float>(segments);
                const Vec3 n(std::sin(theta) * std::cos(phi), std::cos(theta), std::sin(theta) * std::sin(phi));
                const Vec3 p = n * kRadius + Vec3(0, offset, 0);
                // Texture v follows the height, not the ring number, so the pattern is spread over
                // the body as well: y = 0.5 gives 0.75 and y = −0.5 gives 0.25.
                b.Add(p, n, {static_cast<float>(s) / static_cast<float>(segments), (p.y + 1) * 0.5f});
            }
            ++rows;
        }
    }
    // Counts rows of quads, one fewer than the rings of vertices: 8 cap rings lay down 18 vertex
    // rings and so 17 rows.
    b.Grid(0, segments, rows - 1);
    return b.Finish("Capsule");
}

// The two triangles of a cell follow each other, so with parts of two triangles each cell becomes
// a part: the default plane has 100 of them, 1 × 1 unit each.
Mesh Mesh::MakePlane(int cells) {
    Builder b;
    constexpr float kSize = 10;
    for (int r = 0; r <= cells; ++r)
        for (int c = 0; c <= cells; ++c) {
            const float u = static_cast<float>(c) / static_cast<float>(cells);
            const float v = static_cast<float>(r) / static_cast<float>(cells);
            b.Add({(u - 0.5f) * kSize, 0, (v - 0.5f) * kSize}, {0, 1, 0}, {u, v});
        }
    b.Grid(0, cells, cells);
    return b.Finish("Plane");
}

Mesh Mesh::MakeTorus(int segments, int sides) {
    Builder b;
    constexpr float kRing = 0.5f, kTube = 0.2f;
    for (int s = 0; s <= segments; ++s) {
        const float phi = 2 * kPi * static_cast<float>(s) / static_cast<float>(segments);
        const Vec3 around(std::cos(phi), 0, std::sin(phi));
        for (int t = 0; t <= sides; ++t) {
            const float psi = 2 * kPi * static_cast<float>(t) / static_cast<float>(sides);
            // Points away from the tube's centre line, not from the origin. At psi = 0 it faces
            // outward (0.7 from the axis), at π inward (0.3).
            const Vec3 n = around * std::cos(psi) + Vec3(0, std::sin(psi), 0);
            b.Add(around * kRing + n * kTube, n,
                  {static_cast<float>(s) / static_cast<float>(segments), static_cast<float>(t) / static_cast<float>(sides)});
        }
    }
    // A row here is one circle around the tube, so the sides are the columns and the segments the
    // rows, the reverse of the sphere.
    b.Grid(0, sides, segments);
    return b.Finish("Torus");
}

Mesh Mesh::MakeQuad() {
    Builder b;
    const Vec3 n(0, 0, -1);
    const std::uint32_t a = b.Add({-0.5f, -0.5f, 0}, n, {0, 0});
    b.Add({0.5f, -0.5f, 0}, n, {1, 0});
    b.Add({0.5f, 0.5f, 0}, n, {1, 1});
    b.Add({-0.5f, 0.5f, 0}, n, {0, 1});
    // In this order the corners face +z, against the normal, so Finish swaps two corners in both
    // triangles.
    b.Quad(a, a + 1, a + 2, a + 3);
    return b.Finish("Quad");
}

// Kept by hand apart from the map in Builtin, so a new primitive must be added to both for
// messages to list it.
const std::vector<std::string>& Mesh::BuiltinNames() {
    static const std::vector<std::string> names{"Cube", "Sphere", "Cylinder", "Capsule", "Plane", "Torus", "Quad"};
    return names;
}

// Limits must shrink along the chain for the walk to find the coarsest fit. For the sphere they
// are about 26 and 6.6 pixels: a radius of 30 keeps the full mesh, 20 takes the 16 × 8 one and 5
// the 8 × 4 one.
const Mesh& Mesh::ForScreenRadius(const Mesh& mesh, float radiusPixels) {
    const Mesh* m = &mesh;
    while (m->coarser_ && radiusPixels <= m->coarserBelowPixels_) m = m->coarser_;
    return *m;
}

const Mesh* Mesh::Builtin(std::string_view name) {
    // The sphere's coarser tessellations (16 × 8 and 8 × 4 faces), for small or far spheres: a
    // facet of n segments lies at most 1 − cos(π / n) of the radius inside the true surface.
    static const std::vector<std::unique_ptr<Mesh>> coarseSpheres = [] {
        std::vector<std::unique_ptr<Mesh>> v;
        v.push_back(std::make_unique<Mesh>(MakeSphere(16, 8)));
        v.push_back(std::make_unique<Mesh>(MakeSphere(8, 4)));
        v[0]->coarser_ = v[1].get();
        // Solves radius × (1 − cos(π / 8)) = 0.5 for the radius, giving about 6.6 pixels. The
        // limit sits on the finer mesh but uses the segment count of the coarser one, whose error
        // is what would show.
        v[0]->coarserBelowPixels_ = 0.5f / (1 - std::cos(kPi / 8));
        return v;
    }();
    static const std::map<std::string, std::unique_ptr<Mesh>, std::less<>> meshes = [] {
        std::map<std::string, std::unique_ptr<Mesh>, std::less<>> m;
        m.emplace("Cube", std::make_unique<Mesh>(MakeCube()));
        auto sphere = std::make_unique<Mesh>(MakeSphere());
        sphere->coarser_ = coarseSpheres[0].get();
        // The same for 16 segments: 0.5 / 0.0192 is about 26 pixels.
        sphere->coarserBelowPixels_ = 0.5f / (1 - std::cos(kPi / 16));
        m.emplace("Sphere", std::move(sphere));
        m.emplace("Cylinder", std::make_unique<Mesh>(MakeCylinder()));
        m.emplace("Capsule", std::make_unique<Mesh>(MakeCapsule()));
        m.emplace("Plane", std::make_unique<Mesh>(MakePlane()));
        m.emplace("Torus", std::make_unique<Mesh>(MakeTorus()));
        m.emplace("Quad", std::make_unique<Mesh>(MakeQuad()));
        return m;
    }();
    auto it = meshes.find(name);
    return it == meshes.end() ? nullptr : it->second.get();
}

// Null gives no mesh. As in the material codec, the steps after the prefix check rely on Fail not
// returning.
void FieldCodec<const Mesh*, void>::Read(const Json& v, const Mesh*& out, ReadContext& c) {
    if (v.is_null()) {
        out = nullptr;
        return;
    }
    constexpr std::string_view kPrefix = "mesh:";
    if (!v.is_string() || !v.get_ref<const std::string&>().starts_with(kPrefix)) c.Fail("a mesh reference such as \"mesh:Sphere\"", v);
    const std::string_view name = std::string_view(v.get_ref<const std::string&>()).substr(kPrefix.size());
    out = Mesh::Builtin(name);
    // `out` is already null here, and the message lists the valid names to help whoever edits the
    // content.
    if (!out) {
        std::string names;
        for (const std::string& n : Mesh::BuiltinNames()) names += (names.empty() ? "" : ", ") + n;
        c.FailWith("no mesh \"" + std::string(name) + "\" (the meshes are " + names + ")");
    }
}

} // namespace rk

/*
 * Checks geometry and pictures that are computed in code instead of loaded. Built-in meshes are
 * looked up by name and tested for size, winding and normals, and a sphere is exchanged for a
 * coarser one when it covers few pixels. Textures are sampled at single points to show where each
 * colour falls and that the pattern repeats every unit, then written out as bytes, whole or in
 * bands of rows.
 */
#include "platform/render/Mesh.h"
#include "platform/render/ProceduralTexture.h"

#include <gtest/gtest.h>

#include <glm/geometric.hpp>

namespace rk {
namespace {

TEST(MeshTest, BuiltinPrimitivesHaveTheirSizeAndFaceOutwards) {
    struct Case {
        const char* name;
        Vec3 min, max;
        bool closed;
    };
    // The closed flag asks for faces that point away from the origin. The torus goes without it
    // because the faces around its hole point inward, and the plane and quad because they are flat
    // through the origin.
    for (const Case& c : {
             Case{"Cube", {-0.5f, -0.5f, -0.5f}, {0.5f, 0.5f, 0.5f}, true},
             Case{"Sphere", {-0.5f, -0.5f, -0.5f}, {0.5f, 0.5f, 0.5f}, true},
             Case{"Cylinder", {-0.5f, -1, -0.5f}, {0.5f, 1, 0.5f}, true},
             Case{"Capsule", {-0.5f, -1, -0.5f}, {0.5f, 1, 0.5f}, true},
             Case{"Plane", {-5, 0, -5}, {5, 0, 5}, false},
             Case{"Torus", {-0.7f, -0.2f, -0.7f}, {0.7f, 0.2f, 0.7f}, false},
             Case{"Quad", {-0.5f, -0.5f, 0}, {0.5f, 0.5f, 0}, false},
         }) {
        SCOPED_TRACE(c.name);
        const Mesh* mesh = Mesh::Builtin(c.name);
        ASSERT_NE(mesh, nullptr);
        EXPECT_GT(mesh->TriangleCount(), 0u);
        for (int axis = 0; axis < 3; ++axis) {
            EXPECT_NEAR(mesh->BoundsMin()[axis], c.min[axis], 1e-4f);
            EXPECT_NEAR(mesh->BoundsMax()[axis], c.max[axis], 1e-4f);
        }
        // Every triangle's winding agrees with its normals; closed shapes' point away from the centre.
        const auto& v = mesh->Vertices();
        const auto& idx = mesh->Indices();
        for (size_t i = 0; i < idx.size(); i += 3) {
            const Vec3 a = v[idx[i]].position, b = v[idx[i + 1]].position, cc = v[idx[i + 2]].position;
            const Vec3 face = glm::cross(b - a, cc - a);
            // The sum of the corner normals stands in for the face's own direction, since smooth
            // shading tilts them at the corners. Demanding more than 0 also rejects triangles
            // without area, whose cross product is zero.
            ASSERT_GT(glm::dot(face, v[idx[i]].normal + v[idx[i + 1]].normal + v[idx[i + 2]].normal), 0) << "triangle " << i / 3;
            if (c.closed) {
                // The triangle's centroid serves as the outward direction, which works because
                // these shapes are centred on the origin.
                ASSERT_GT(glm::dot(face, (a + b + cc) / 3.0f), 0) << "triangle " << i / 3;
            }
        }
        for (const MeshVertex& vertex : v) ASSERT_NEAR(glm::length(vertex.normal), 1, 1e-4f);
    }
    EXPECT_EQ(Mesh::Builtin("Cone"), nullptr);
    EXPECT_EQ(Mesh::Builtin("Plane"), Mesh::Builtin("Plane")) << "made once";
}

TEST(MeshTest, SmallSpheresUseCoarserTessellationsOfTheSameShape) {
    const Mesh& sphere = *Mesh::Builtin("Sphere");
    struct Case {
        float radiusPixels;
        size_t triangles;
    };
    // The sizes fall into three groups of 960, 224 and 48 triangles. Switches happen somewhere
    // between 30 and 20 pixels and between 8 and 4; the exact limits are left open.
    for (const Case& c : {Case{200, 960}, Case{30, 960}, Case{20, 224}, Case{8, 224}, Case{4, 48}, Case{0.5f, 48}}) {
        SCOPED_TRACE(c.radiusPixels);
        const Mesh& drawn = Mesh::ForScreenRadius(sphere, c.radiusPixels);
        EXPECT_EQ(drawn.TriangleCount(), c.triangles);
        EXPECT_NEAR(drawn.BoundingRadius(), sphere.BoundingRadius(), 1e-4f);
        // Vertices of the coarser spheres must stay on the radius of 0.5, or the ball would change
        // size as it moves away.
        for (const MeshVertex& v : drawn.Vertices()) ASSERT_NEAR(glm::length(v.position), 0.5f, 1e-4f);
    }
    const Mesh& cube = *Mesh::Builtin("Cube");
    EXPECT_EQ(&Mesh::ForScreenRadius(cube, 0.5f), &cube) << "a cube has nothing coarser";
}

TEST(ProceduralTextureTest, PatternsTileAndUseTheirColours) {
    const Rgba a{1, 1, 1, 1}, b{0, 0, 0, 1};
    // Two cells per unit make each 0.5 wide. A step along one axis, from 0.1 to 0.6, changes the
    // colour, and a step along both changes it back.
    ProceduralTexture checker{TexturePattern::Checker, a, b, 2};
    EXPECT_EQ(checker.Sample({0.1f, 0.1f}), a);
    EXPECT_EQ(checker.Sample({0.6f, 0.1f}), b);
    EXPECT_EQ(checker.Sample({0.6f, 0.6f}), a);
    EXPECT_EQ(checker.Sample({1.1f, 0.1f}), checker.Sample({0.1f, 0.1f})) << "repeats every unit";

    ProceduralTexture grid{TexturePattern::Grid, a, b, 4, 0.1f};
    EXPECT_EQ(grid.Sample({0.125f, 0.125f}), a) << "cell middle";
    EXPECT_EQ(grid.Sample({0.25f, 0.125f}), b) << "on a line";

    // Four stripes make a period of 0.25. At u = 0.05 the sample is 0.2 of the way through and
    // takes the second colour; at 0.2 it is 0.8 through and takes the first.
    ProceduralTexture stripes{TexturePattern::Stripes, a, b, 4, 0.5f};
    EXPECT_EQ(stripes.Sample({0.05f, 0.9f}), b);
    EXPECT_EQ(stripes.Sample({0.2f, 0.9f}), a);

    ProceduralTexture noise{TexturePattern::Noise, a, b, 8, 0, 3};
    // The range starts inverted, so the first sample sets both ends.
    float lo = 1, hi = 0;
    for (int i = 0; i < 64; ++i) {
        const float r = noise.Sample({static_cast<float>(i) / 64.0f, 0.3f}).r;
        lo = std::min(lo, r);
        hi = std::max(hi, r);
    }
    EXPECT_GT(hi - lo, 0.2f) << "noise varies";
    EXPECT_NEAR(noise.Sample({0.0001f, 0.3f}).r, noise.Sample({0.9999f, 0.3f}).r, 0.02f) << "and tiles seamlessly";

    ProceduralTexture planks{TexturePattern::Planks, a, b, 4, 0.1f, 2};
    EXPECT_EQ(planks.Sample({0.001f, 0.5f}), b) << "the gap between two boards";
    EXPECT_EQ(planks.Sample({0.249f, 0.5f}), b);
    int joints = 0; // runs of the gap colour along the middle of a board, round the repeat
    // A joint is counted where the gap colour begins, so its width does not matter. At i = 0 the
    // previous sample lies at -1/400, which the tiling wraps to the far end, so a joint across the
    // seam still counts once.
    for (int i = 0; i < 400; ++i)
        joints += planks.Sample({0.125f, static_cast<float>(i) / 400.0f}) == b &&
            planks.Sample({0.125f, static_cast<float>(i - 1) / 400.0f}) != b;
    EXPECT_EQ(joints, 1) << "one end joint along each board";
    // Boards are 0.25 wide, so this is the middle of the third one, at u = 0.625.
    const Rgba wood = planks.Sample({0.125f + 0.25f * 2, 0.3f});
    EXPECT_GT(wood.r, 0.4f) << "a board mostly takes colorA";
    EXPECT_LT(wood.r, 1.0f) << "with its own shade and grain";
    EXPECT_NEAR(planks.Sample({0.6f, 0.0001f}).r, planks.Sample({0.6f, 0.9999f}).r, 0.05f) << "and tiles seamlessly";

    ProceduralTexture tread{TexturePattern::Tread, a, b, 4};
    EXPECT_EQ(tread.Sample({0.125f, 0.125f}), b) << "the top of a stud";
    EXPECT_EQ(tread.Sample({0.01f, 0.01f}), a) << "the plate between studs";
    // Neighbouring studs lean opposite ways: a point up one stud's bar is off the next one's.
    const float along = 0.2f * 0.25f;
    // The offset is 0.05, a fifth of a cell. The same diagonal step from the stud's middle hits
    // the bar in the first cell and the bare plate in the second, where the other diagonal hits
    // instead.
    EXPECT_NE(tread.Sample({0.125f + along, 0.125f - along}), a);
    EXPECT_EQ(tread.Sample({0.375f + along, 0.125f - along}), a);
    EXPECT_NE(tread.Sample({0.375f + along, 0.125f + along}), a);

    // Bands of rows made apart (as several threads make them) are the picture made whole.
    for (const ProceduralTexture* texture : {&noise, &planks, &tread}) {
        // The banded buffer starts with a filler value, so a row that no band writes shows up in
        // the comparison.
        std::vector<std::uint8_t> whole, banded(32u * 32u * 4u, 7);
        texture->Generate(32, whole);
        // Ranges exclude their end. The four bands cover rows 0..31 once, out of order and with
        // one band of a single row, and each writes at its place in the full picture.
        for (const auto& [first, end] : {std::pair{17, 31}, std::pair{0, 5}, std::pair{31, 32}, std::pair{5, 17}})
            texture->GenerateRows(32, first, end, banded.data());
        EXPECT_EQ(banded, whole);
    }

    std::vector<std::uint8_t> pixels;
    checker.Generate(16, pixels);
    ASSERT_EQ(pixels.size(), 16u * 16u * 4u);
    EXPECT_EQ(pixels[0], 255);
    // Pixels take four bytes. Pixel 12 of 16 in the first row lies past the middle, in the second
    // checker cell, so its red is that of the black colour.
    EXPECT_EQ(pixels[(0 * 16 + 12) * 4], 0);
}

} // namespace
} // namespace rk

/*
 * Checks the camera's geometry without a window: its axes, its view and projection matrices, and
 * the two conversions between world and screen. The tests place a camera by position and Euler
 * angles, then compare results with values worked out by hand or send a point to the screen and
 * back. Together they fix the conventions: +z is forward, +x is right, screen y grows downward,
 * and screen z carries the depth along the view direction.
 */
#include "platform/render/Camera.h"
#include "support/TestScene.h"

#include "support/Expect.h"

#include <gtest/gtest.h>

#include <glm/geometric.hpp>

namespace rk::test {
namespace {

/// Camera maths is exact to float rounding.
constexpr float kExact = 1e-5f;

Camera& MakeCamera(TestScene& t, Vec3 position, Vec3 eulerDegrees) {
    SceneObject& o = t.Create("Camera");
    o.SetPosition(position);
    o.SetRotation(QuatFromEuler(eulerDegrees));
    return o.AddComponent<Camera>();
}

TEST(Camera, DirectionsFollowTheObjectsRotation) {
    struct Case {
        const char* name;
        Vec3 euler;
        Vec3 forward, right, up;
    };
    for (auto c : {Case{"unturned looks along +z", {0, 0, 0}, {0, 0, 1}, {1, 0, 0}, {0, 1, 0}},
                   Case{"turned right a quarter looks along +x", {0, 90, 0}, {1, 0, 0}, {0, 0, -1}, {0, 1, 0}},
                   Case{"turned around", {0, 180, 0}, {0, 0, -1}, {-1, 0, 0}, {0, 1, 0}},
                   Case{"pitched down looks at the ground", {90, 0, 0}, {0, -1, 0}, {1, 0, 0}, {0, 0, 1}},
                   Case{"rolled a quarter to the left", {0, 0, 90}, {0, 0, 1}, {0, 1, 0}, {-1, 0, 0}}}) {
        SCOPED_TRACE(c.name);
        TestScene t;
        Camera& cam = MakeCamera(t, {1, 2, 3}, c.euler);
        ExpectNear(cam.Forward(), c.forward, kExact);
        ExpectNear(cam.Right(), c.right, kExact);
        ExpectNear(cam.Up(), c.up, kExact);
    }
}

TEST(Camera, WorldPointsLandWhereTheViewPutsThem) {
    TestScene t;
    Camera& cam = MakeCamera(t, {0, 0, 0}, {0, 0, 0});
    cam.SetViewportSize({800, 600});
    // This takes a vertical field of view of 60 degrees for granted as the camera's default. The
    // half height is 10 * tan(30) = 5.77, and the half width follows from the aspect: 5.77 * 800 /
    // 600 = 7.70.
    const float edge = 10 * std::tan(glm::radians(30.0f)); // half the view's height at depth 10
    struct Case {
        const char* name;
        Vec3 world;
        Vec3 screen;
    };
    for (auto c : {Case{"ahead: the centre", {0, 0, 10}, {400, 300, 10}},
                   Case{"at the top edge: y is 0 (y grows downward)", {0, edge, 10}, {400, 0, 10}},
                   Case{"at the right edge", {edge * 800 / 600, 0, 10}, {800, 300, 10}},
                   Case{"bottom left corner", {-edge * 800 / 600, -edge, 10}, {0, 600, 10}},
                   Case{"behind: negative depth", {0, 0, -5}, {400, 300, -5}}}) {
        SCOPED_TRACE(c.name);
        ExpectNear(cam.WorldToScreenPoint(c.world), c.screen, 1e-3f);
    }
}

TEST(Camera, ScreenRaysPassThroughTheWorldPointsSeenThere) {
    TestScene t;
    Camera& cam = MakeCamera(t, {2, 5, -8}, {25, -40, 10});
    cam.fieldOfView = 50;
    // An aspect of 0 means none is set, so the camera takes it from the viewport; 2 overrides
    // that. The round trip has to hold for both, since each direction of the conversion uses the
    // aspect.
    for (float aspect : {0.0f, 2.0f}) {
        SCOPED_TRACE(aspect);
        cam.aspect = aspect;
        for (Vec3 p : {Vec3{0, 0, 0}, Vec3{-3, 1, 4}, Vec3{1, -2, -1}}) {
            const Vec3 screen = cam.WorldToScreenPoint(p);
            // The point must be in front of the camera, because a ray that starts at the near
            // plane and runs forward cannot reach one behind it.
            ASSERT_GT(screen.z, 0);
            const ScreenRay ray = cam.ScreenPointToRay({screen.x, screen.y});
            EXPECT_NEAR(glm::length(ray.direction), 1, 1e-5);
            // Projecting p onto the ray gives the ray's closest point to it. That point equals p
            // just when the ray really passes through p.
            const float along = glm::dot(p - ray.origin, ray.direction);
            ExpectNear(ray.origin + ray.direction * along, p, 1e-3f);
            // The ray starts on the near plane.
            EXPECT_NEAR(glm::dot(ray.origin - cam.Position(), cam.Forward()), cam.nearClipPlane, 1e-5);
        }
    }
}

TEST(Camera, MatricesMapTheViewVolumeToClipSpace) {
    TestScene t;
    Camera& cam = MakeCamera(t, {3, 1, 2}, {0, 90, 0}); // looks along +x
    cam.nearClipPlane = 0.5f;
    cam.farClipPlane = 50;
    // Vectors are columns, so the view matrix on the right is applied first and the projection
    // second.
    const glm::mat4 viewProjection = cam.ProjectionMatrix() * cam.ViewMatrix();
    auto ndc = [&](Vec3 world) {
        const glm::vec4 clip = viewProjection * glm::vec4(world, 1);
        // The division by w turns clip space into normalised coordinates, where the visible depth
        // runs from -1 at the near plane to 1 at the far plane.
        return Vec3(clip) / clip.w;
    };
    ExpectNear(Vec3(cam.ViewMatrix() * glm::vec4(3, 1, 2, 1)), {0, 0, 0}, kExact);
    ExpectNear(Vec3(cam.ViewMatrix() * glm::vec4(4, 1, 2, 1)), {0, 0, 1}, kExact); // forward is +z in view space
    // The camera stands at x = 3 and looks along +x, so the near plane is at 3 + 0.5 = 3.5 and the
    // far plane at 3 + 50 = 53.
    ExpectNear(ndc({3.5f, 1, 2}), {0, 0, -1}, kExact); // near plane
    ExpectNear(ndc({53, 1, 2}), {0, 0, 1}, 1e-4f); // far plane
    // The camera's right (-z in the world here) is +x on the screen, its up is +y.
    EXPECT_GT(ndc({10, 1, 1}).x, 0);
    EXPECT_GT(ndc({10, 2, 2}).y, 0);
}

TEST(Camera, AspectFollowsTheViewportUnlessSet) {
    TestScene t;
    Camera& cam = MakeCamera(t, {0, 0, 0}, {0, 0, 0});
    // Before a viewport size is given, the camera assumes 1280 by 720.
    EXPECT_FLOAT_EQ(cam.Aspect(), 1280.0f / 720.0f);
    cam.SetViewportSize({1000, 500});
    EXPECT_FLOAT_EQ(cam.Aspect(), 2.0f);
    cam.SetViewportSize({0, 300}); // a minimised window keeps the last size
    EXPECT_FLOAT_EQ(cam.Aspect(), 2.0f);
    cam.aspect = 1.25f;
    EXPECT_FLOAT_EQ(cam.Aspect(), 1.25f);
}

} // namespace
} // namespace rk::test

/*
 * Checks a component that turns its own object by the state of a referenced body: by its velocity,
 * or by its rotation when useStart is set. Each test builds a Rig, sets the body's state where
 * needed, steps frames and compares the arrow's rotation.
 */
#include "ball/JoystickDirection.h"
#include "platform/physics/Body.h"
#include "platform/physics/PhysicsModule.h"
#include "platform/physics/SphereCollider.h"
#include "support/TestScene.h"

#include <gtest/gtest.h>

#include <glm/geometric.hpp>

namespace rk::test {
namespace {

/// Rotations compared by what they do to two axes (q and -q are the same rotation).
void ExpectSameRotation(Quat actual, Quat expected) {
    // Two perpendicular axes settle a rotation; one alone would miss any turn about itself.
    for (Vec3 axis : {kRight, kUp}) {
        const Vec3 a = actual * axis, e = expected * axis;
        EXPECT_NEAR(glm::length(a - e), 0, 1e-4f) << "axis " << axis.x << "," << axis.y << "," << axis.z;
    }
}

struct Rig {
    TestScene t;
    Body* body = nullptr;
    JoystickDirection* direction = nullptr;
    Rig(Vec3 ownEuler, bool useStart, bool withBody = true) {
        if (!t.GetEngine().GetModule<PhysicsModule>()) t.GetEngine().AddModule(std::make_unique<PhysicsModule>());
        SceneObject& ball = t.Create("Ball");
        ball.AddComponent<SphereCollider>();
        body = &ball.AddComponent<Body>();
        // Gravity would change the y velocity that the tests set, and with it the expected angle.
        body->SetUseGravity(false);
        SceneObject& arrow = t.Create("Arrow");
        // The start rotation is taken on activation, so rotation, flag and body reference must all
        // be set before that.
        arrow.SetActive(false);
        arrow.SetRotation(QuatFromEuler(ownEuler));
        direction = &arrow.AddComponent<JoystickDirection>();
        direction->useStart = useStart;
        if (withBody) direction->rigidbody = Ref<Body>(body);
        arrow.SetActive(true);
    }
};

TEST(JoystickDirection, TurnsAboutZByTheBodysVelocity) {
    struct Case {
        const char* name;
        Vec3 velocity;
        float degrees;
    };
    // The angle is 180 × (x + y), each first limited to 0..1: velocity (3, 0.25) gives 180 × 1.25
    // = 225.
    for (auto c : {Case{"at rest", {0, 0, 0}, 0}, Case{"half a unit along x: a quarter turn", {0.5f, 0, 0}, 90},
                   Case{"x and y each counted up to 1", {3, 0.25f, 0}, 225}, Case{"negative components count as 0", {-2, -1, 0}, 0},
                   Case{"z does not count", {0, 0, 5}, 0}}) {
        SCOPED_TRACE(c.name);
        // The tilted start shows that the old rotation is replaced, not added to.
        Rig r({10, 20, 30}, false);
        r.body->SetVelocity(c.velocity);
        r.t.Step(1);
        ExpectSameRotation(r.direction->Owner().Rotation(), QuatFromEuler({0, 0, c.degrees}));
    }
}

TEST(JoystickDirection, WithUseStartFollowsTheBodysRotationFromItsOwnStart) {
    Rig r({0, 0, 30}, true);
    ExpectSameRotation(r.direction->startRotation, QuatFromEuler({0, 0, 30}));
    r.body->SetRotation(QuatFromEuler({0, 90, 0}));
    r.t.Step(1);
    // These two turns do not commute, so a swapped product would fail.
    ExpectSameRotation(r.direction->Owner().Rotation(), QuatFromEuler({0, 0, 30}) * QuatFromEuler({0, 90, 0}));
}

TEST(JoystickDirection, WithoutABodyTheObjectStaysAsItIs) {
    Rig r({0, 45, 0}, false, false);
    r.t.Step(3);
    // A body at rest would have reset the arrow to 0 degrees; a missing one leaves its 45 alone.
    ExpectSameRotation(r.direction->Owner().Rotation(), QuatFromEuler({0, 45, 0}));
}

} // namespace
} // namespace rk::test

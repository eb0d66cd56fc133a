/*
 * Checks how Body responds to forces, limits, sleep and moves made by code, each time in a small
 * PhysicsScene with numbers worked out by hand. A physics step lasts 0.02 s and Step runs one per
 * frame by default; tests that pass shorter frames do so to separate frame work from step work.
 * StepAction and FrameAction let a test act inside the loop, before the world's step or once per
 * frame. That order decides many expected values: a force added in a step acts in that step, while
 * a move made in a frame reaches the body with a later one.
 */
#include "platform/physics/PhysicsTestScene.h"

#include "platform/core/Math.h"
#include "platform/physics/Physics.h"

#include <gtest/gtest.h>

#include <cmath>
#include <functional>

namespace rk::test {
namespace {

/// Calls a function in every OnPhysicsStep, before the world's step.
class StepAction : public Component {
public:
    // May be empty, in which case the step does nothing. Tests capture locals by reference, so
    // those must live as long as the scene is stepped.
    std::function<void()> action;
    void OnPhysicsStep() override {
        if (action) action();
    }
};

/// Calls a function every frame.
class FrameAction : public Component {
public:
    // Setting this to nullptr stops the action midway through a test without removing the
    // component.
    std::function<void()> action;
    void OnFrame() override {
        if (action) action();
    }
};

TEST(Body, FallsUnderGravityOnlyWithTheSwitchOn) {
    struct Case {
        const char* name;
        bool useGravity;
        float expectedSpeed;
    };
    for (auto c : {Case{"gravity on", true, 9.81f}, Case{"gravity off", false, 0}}) {
        SCOPED_TRACE(c.name);
        PhysicsScene s;
        SceneObject& ball = s.Ball({0, 100, 0});
        Body& body = *ball.GetComponent<Body>();
        body.SetUseGravity(c.useGravity);
        s.Advance(1);
        // One second of fall gives 9.81 × 1 = 9.81 downwards, hence the minus sign.
        EXPECT_NEAR(-body.Velocity().y, c.expectedSpeed, 1e-3f);
        EXPECT_NEAR(ball.Position().y, body.Position().y, 1e-5f);
        // Switching back on brings the fall back at once.
        body.SetUseGravity(true);
        // The body with gravity on is already falling at 9.81, so only the change over the next
        // step can be compared: 9.81 × 0.02 = 0.1962 for both cases.
        const float before = body.Velocity().y;
        s.Step(1);
        EXPECT_NEAR(body.Velocity().y - before, -9.81f * 0.02f, 1e-4f);
    }
}

TEST(Body, FrozenAxesKeepTheirPositionAndRotation) {
    struct Case {
        const char* name;
        BodyConstraints constraints;
        Vec3 push; ///< force each step
        Vec3 spin; ///< torque each step
        Vec3 setVelocity; ///< written once at the start
        // Gravity stays on, so y counts as moving wherever it is not frozen, even without a push
        // along it.
        Vec3 movingAxes; ///< 1 where the position may change
        bool mayRotate;
    };
    // The frozen axes are also the ones given a starting velocity, or a push, or gravity, so
    // holding still means resisting them. In "freeze y", for example, both the upward velocity of
    // 4 and the fall have to leave the height unchanged.
    const Case cases[] = {
        {"free", BodyConstraints::None, {5, 0, 5}, {0, 3, 0}, {1, 0, 0}, {1, 1, 1}, true},
        {"freeze y", BodyConstraints::FreezePositionY, {5, 0, 5}, {0, 3, 0}, {0, 4, 0}, {1, 0, 1}, true},
        {"freeze x and z",
         BodyConstraints::FreezePositionX | BodyConstraints::FreezePositionZ,
         {5, 0, 5},
         {3, 0, 0},
         {3, 0, 3},
         {0, 1, 0},
         true},
        {"freeze rotation", BodyConstraints::FreezeRotation, {0, 0, 0}, {3, 3, 3}, {0, 0, 0}, {0, 1, 0}, false},
        {"freeze all", BodyConstraints::FreezeAll, {5, 5, 5}, {3, 3, 3}, {2, 2, 2}, {0, 0, 0}, false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        PhysicsScene s;
        SceneObject& ball = s.Ball({0, 10, 0});
        Body& body = *ball.GetComponent<Body>();
        body.SetConstraints(c.constraints);
        body.SetVelocity(c.setVelocity);
        auto& act = ball.AddComponent<StepAction>();
        // Repeated in every step because a force or torque acts for one step only.
        act.action = [&] {
            body.AddForce(c.push);
            body.AddTorque(c.spin);
        };
        const Vec3 start = ball.Position();
        const Quat startRotation = ball.Rotation();
        s.Advance(0.5f);
        const Vec3 moved = glm::abs(ball.Position() - start);
        for (int axis = 0; axis < 3; ++axis) {
            if (c.movingAxes[axis] == 0) EXPECT_NEAR(moved[axis], 0, 1e-5f) << "axis " << axis;
            else EXPECT_GT(moved[axis], 0.01f) << "axis " << axis;
        }
        // Multiplying by the inverse of the start rotation leaves just the turn made since then.
        // Normalising removes rounding drift, since the angle is defined for a unit quaternion.
        const float turned = glm::angle(glm::normalize(ball.Rotation() * glm::inverse(startRotation)));
        if (c.mayRotate) EXPECT_GT(turned, 0.01f);
        else EXPECT_NEAR(turned, 0, 1e-4f);
    }
}

TEST(Body, AngularSpeedStaysUnderTheCap) {
    PhysicsScene s;
    SceneObject& ball = s.Ball({0, 10, 0});
    Body& body = *ball.GetComponent<Body>();
    body.SetUseGravity(false);
    body.SetMaxAngularVelocity(25);
    auto& act = ball.AddComponent<StepAction>();
    // A solid ball of mass 1 and radius 0.5 has an inertia of 0.4 × 0.25 = 0.1, so this torque
    // adds about 10 rad/s per step and would pass 25 in the third.
    act.action = [&] { body.AddTorque({0, 0, 50}); };
    float fastest = 0;
    for (int i = 0; i < 100; ++i) {
        s.Step(1);
        // The highest value over all steps is kept, so a single step above the cap would show.
        // Expecting 25 closely also proves that the cap was reached.
        fastest = std::max(fastest, glm::length(body.AngularVelocity()));
    }
    EXPECT_NEAR(fastest, 25, 1e-3f);
}

TEST(Body, DragSlowsByOneOverOnePlusDragTimesStepEachStep) {
    struct Case {
        const char* name;
        float drag;
    };
    for (auto c : {Case{"none", 0}, Case{"light", 0.5f}, Case{"heavy", 10}}) {
        SCOPED_TRACE(c.name);
        PhysicsScene s;
        Body& body = *s.Ball({0, 10, 0}).GetComponent<Body>();
        body.SetUseGravity(false);
        body.SetDrag(c.drag);
        body.SetVelocity({4, 0, 0});
        s.Step(25);
        // Each step divides the speed by 1 + drag × 0.02. For the heavy case that is 1.2, and 1.2
        // to the power 25 is about 95.4, which leaves about 0.042 of the 4.
        const float expected = 4 / std::pow(1 + c.drag * 0.02f, 25.0f);
        // The tolerance is relative, because the three results differ widely, plus a small fixed
        // part for the smallest.
        EXPECT_NEAR(body.Velocity().x, expected, expected * 1e-3f + 1e-5f);
    }
}

TEST(Body, ContinuousForceActsForOneStepAndAddsUpOverFramesWithoutAStep) {
    PhysicsScene s;
    // Mass 2, so that a force applied without dividing by mass would give a different result.
    SceneObject& ball = s.Ball({0, 10, 0}, 0.5f, 2);
    Body& body = *ball.GetComponent<Body>();
    body.SetUseGravity(false);
    // Added once in a physics step: Δv = F dt / m, then nothing more.
    int steps = 0;
    auto& act = ball.AddComponent<StepAction>();
    act.action = [&] {
        // The counter lets the force through in the first step only.
        if (steps++ == 0) body.AddForce({10, 0, 0});
    };
    s.Step(1);
    // 10 × 0.02 / 2 = 0.1, and five more steps must leave it there.
    EXPECT_NEAR(body.Velocity().x, 10 * 0.02f / 2, 1e-5f);
    s.Step(5);
    EXPECT_NEAR(body.Velocity().x, 10 * 0.02f / 2, 1e-5f);

    // Added every frame of 0.005 s: three frames pass before the next step, which applies
    // all three forces at once.
    body.SetVelocity({0, 0, 0});
    auto& perFrame = ball.AddComponent<FrameAction>();
    perFrame.action = [&] { body.AddForce({0, 0, 10}); };
    s.Step(3, 0.005f);
    // Three frames make 0.015 s, less than a step, so the forces are held and the velocity has not
    // changed.
    EXPECT_NEAR(body.Velocity().z, 0, 1e-6f);
    s.Step(1, 0.005f); // its step runs before its own frame adds the fourth force
    // The three held forces act together: 3 × 10 × 0.02 / 2 = 0.3.
    EXPECT_NEAR(body.Velocity().z, 3 * 10 * 0.02f / 2, 1e-5f);
    // The fourth force was added after that step and is still held, so the next step brings the
    // velocity from 0.3 to 0.4 although nothing new is added.
    perFrame.action = nullptr;
    s.Step(1);
    EXPECT_NEAR(body.Velocity().z, 4 * 10 * 0.02f / 2, 1e-5f);
}

TEST(Body, ImpulseChangesVelocityAtOnceByImpulseOverMass) {
    for (float mass : {0.5f, 1.0f, 4.0f}) {
        SCOPED_TRACE(mass);
        PhysicsScene s;
        Body& body = *s.Ball({0, 10, 0}, 0.5f, mass).GetComponent<Body>();
        body.SetUseGravity(false);
        body.AddImpulse({0, 3, 0});
        // Read before any step has run, since an impulse changes the velocity inside the call.
        // Mass 0.5 gives 6 and mass 4 gives 0.75.
        EXPECT_NEAR(body.Velocity().y, 3 / mass, 1e-5f);
        // Further steps must not apply the impulse a second time.
        s.Step(3);
        EXPECT_NEAR(body.Velocity().y, 3 / mass, 1e-5f);
    }
}

TEST(Body, ExplosionFallsOffLinearlyAndThrowsAnyMassAlikeWhenScaledByMass) {
    struct Case {
        float distance;
        float mass;
    };
    const float force = 100, radius = 4;
    const Vec3 center{0, 10, 0};
    for (auto c : {Case{0.5f, 1}, Case{1, 1}, Case{2, 1}, Case{3, 1}, Case{2, 10}, Case{2, 0.1f}, Case{3, 25}, Case{5, 1}}) {
        SCOPED_TRACE(::testing::Message() << "distance " << c.distance << " mass " << c.mass);
        PhysicsScene s;
        // Placed along x from the centre, so the whole push is along x. The distance counts to the
        // ball's centre, not to its surface.
        SceneObject& ball = s.Ball(center + Vec3{c.distance, 0, 0}, 0.25f, c.mass);
        Body& body = *ball.GetComponent<Body>();
        body.SetUseGravity(false);
        // Scaling by mass cancels the division by mass, so the resulting speed depends on distance
        // alone.
        body.AddExplosionForce(force * body.Mass(), center, radius);
        s.Step(1);
        // At distance 2 of radius 4 half the force is left: 100 × 0.5 × 0.02 = 1, the same for
        // masses 0.1, 1 and 10. Distance 5 lies outside the radius and gives 0.
        const float expected = c.distance >= radius ? 0 : force * (1 - c.distance / radius) * 0.02f;
        EXPECT_NEAR(body.Velocity().x, expected, 1e-4f);
        EXPECT_NEAR(body.Velocity().y, 0, 1e-6f);
    }
}

TEST(Body, SleepsAtRestAndWakesOnAPush) {
    PhysicsScene s;
    s.Floor();
    SceneObject& box = s.Create("Box");
    // The floor's top is at 0, so the box starts at rest on it and has no fall to finish before it
    // can sleep.
    box.SetPosition({0, 0.5f, 0});
    Body& body = box.AddComponent<Body>();
    box.AddComponent<BoxCollider>();
    s.Advance(4);
    EXPECT_TRUE(body.IsSleeping());
    body.AddForce({0, 400, 0});
    // The call itself wakes the body; the force then acts in the step that follows.
    EXPECT_FALSE(body.IsSleeping());
    s.Step(1);
    EXPECT_GT(body.Velocity().y, 1);
    // A body that may not sleep never does.
    body.SetSleepingAllowed(false);
    s.Advance(5);
    EXPECT_FALSE(body.IsSleeping());
}

TEST(Body, WhatCodeDoesToASleepingBodysObjectTakesEffectAtTheNextStep) {
    struct Case {
        const char* name;
        std::function<void(PhysicsScene&, SceneObject& box, SceneObject& holder)> change;
        Vec3 expected; ///< where the box is a few steps later (y: below this when it falls)
    };
    const Case cases[] = {
        {"moved",
         [](PhysicsScene&, SceneObject& box, SceneObject&) {
             box.SetPosition({3, 0.5f, 0});
         },
         {3, 0.5f, 0}},
        {"parent moved",
         [](PhysicsScene&, SceneObject&, SceneObject& holder) {
             holder.SetPosition({0, 0, 2});
         },
         {0, 0.5f, 2}},
        {"layer that passes the floor",
         [](PhysicsScene& s, SceneObject& box, SceneObject&) { box.SetLayer(s.Layer("Player")); },
         {0, 0.4f, 0}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        PhysicsScene s;
        // The floor is on Coins, a layer that Player passes through. Moving the box to Player
        // therefore takes its support away, while in the other cases it stays held.
        s.Floor(0, {40, 1, 40}, {0, 0, 0}, "Coins");
        SceneObject& holder = s.Create("Holder");
        SceneObject& box = s.Create("Box", &holder);
        box.SetPosition({0, 0.5f, 0});
        Body& body = box.AddComponent<Body>();
        box.AddComponent<BoxCollider>();
        s.Advance(4);
        // Each change is meant for a sleeping body; with one still awake the case would prove
        // nothing.
        ASSERT_TRUE(body.IsSleeping());
        c.change(s, box, holder);
        // Ten steps are 0.2 s, in which a free fall covers roughly 0.2, enough to bring the box
        // from 0.5 to below 0.4.
        s.Step(10);
        EXPECT_NEAR(body.Position().x, c.expected.x, 0.01f);
        EXPECT_NEAR(body.Position().z, c.expected.z, 0.01f);
        // An expected height under the resting 0.5 marks the falling case, where only an upper
        // bound is checked.
        if (c.expected.y < 0.5f) EXPECT_LT(body.Position().y, c.expected.y);
        else EXPECT_NEAR(body.Position().y, c.expected.y, 5e-3f);
    }
}

TEST(Body, AStaticColliderLeftInPlaceAndThenMovedIsFoundWhereItWasPut) {
    PhysicsScene s;
    // With its top at 1 and sides of 1, the box is centred on (2, 0.5, 0) and its near face is at
    // x = 1.5, which is the first ray's distance.
    SceneObject& wall = s.Floor(1, {1, 1, 1}, {2, 0, 0});
    s.Advance(1);
    const LayerMask all = LayerMask::All();
    RaycastHit hit;
    ASSERT_TRUE(Physics::Raycast(s.GetScene(), {0, 0.5f, 0}, {1, 0, 0}, 20, all, QueryTriggerInteraction::UseGlobal, &hit));
    EXPECT_NEAR(hit.distance, 1.5f, 1e-3f);
    wall.SetPosition({6, 0.5f, 0});
    // The step carries the move over to the physics world. The near face is then at 6 − 0.5 = 5.5,
    // and a collider left at its old place would still give 1.5.
    s.Step(1);
    ASSERT_TRUE(Physics::Raycast(s.GetScene(), {0, 0.5f, 0}, {1, 0, 0}, 20, all, QueryTriggerInteraction::UseGlobal, &hit));
    EXPECT_NEAR(hit.distance, 5.5f, 1e-3f);
}

TEST(Body, ObjectMovedByCodeTeleportsTheBodyKeepingItsVelocity) {
    PhysicsScene s;
    SceneObject& ball = s.Ball({0, 10, 0});
    Body& body = *ball.GetComponent<Body>();
    body.SetUseGravity(false);
    body.SetVelocity({1, 0, 0});
    s.Step(1);
    ball.SetPosition({5, 20, 5});
    s.Step(1);
    // The new position replaces the old one entirely, and the kept velocity then adds 1 × 0.02 in
    // the same step.
    EXPECT_NEAR(body.Position().x, 5.02f, 1e-4f);
    EXPECT_NEAR(body.Position().y, 20, 1e-4f);
    EXPECT_NEAR(body.Velocity().x, 1, 1e-5f);
    // Body::SetPosition places the body at once.
    body.SetPosition({-3, 2, 1});
    // No step runs in between, and the values are compared exactly, so both the object and the
    // body must have taken the position inside the call.
    EXPECT_EQ(ball.Position(), Vec3(-3, 2, 1));
    EXPECT_EQ(body.Position(), Vec3(-3, 2, 1));
}

TEST(Body, InterpolatedObjectLiesBetweenTheLastTwoPhysicsPoses) {
    PhysicsScene s;
    SceneObject& ball = s.Ball({0, 10, 0});
    Body& body = *ball.GetComponent<Body>();
    body.SetUseGravity(false);
    body.SetInterpolate(true);
    body.SetVelocity({1, 0, 0});
    // Frames of 0.005 s: four per physics step; the drawn pose moves every frame, one step behind.
    s.Step(4, 0.005f);
    const float afterStep = body.Position().x;
    // The drawn positions below are measured from this step, so the test stops if it did not
    // happen.
    ASSERT_NEAR(afterStep, 0.02f, 1e-5f);
    std::vector<float> drawn;
    for (int i = 0; i < 4; ++i) {
        s.Step(1, 0.005f);
        drawn.push_back(ball.Position().x);
    }
    // Without interpolation the object would stand still in the frames between two steps, and
    // neighbouring values would be equal.
    for (size_t i = 1; i < drawn.size(); ++i) EXPECT_GT(drawn[i], drawn[i - 1]);
    for (float x : drawn) {
        EXPECT_GE(x, 0.0f - 1e-6f);
        EXPECT_LE(x, body.Position().x + 1e-6f);
    }
    // Drawn at game time t, the object shows the physics pose of t − 0.02.
    for (size_t i = 0; i < drawn.size(); ++i) EXPECT_NEAR(drawn[i], 0.005f * static_cast<float>(i + 1), 1e-5f);
}

TEST(Body, CodeMovesOfAnInterpolatedObjectMoveTheBodyByTheSameAmount) {
    // A carrier adds 0.01 to the drawn position every frame (as a moving platform's carrying
    // trigger does); the body must travel exactly that far in addition to its own motion.
    PhysicsScene s;
    SceneObject& ball = s.Ball({0, 10, 0});
    Body& body = *ball.GetComponent<Body>();
    body.SetUseGravity(false);
    body.SetInterpolate(true);
    body.SetVelocity({0, 0, 1});
    auto& carrier = ball.AddComponent<FrameAction>();
    // Reads the drawn position, which lags behind the body. Were the sum written to the body as it
    // stands, each frame would also pull the body back by that lag along z.
    carrier.action = [&] { ball.SetPosition(ball.Position() + Vec3{0.01f, 0, 0}); };
    s.Step(100, 0.01f);
    // The last frame's move reaches the body with the next frame.
    EXPECT_NEAR(body.Position().x, 99 * 0.01f, 1e-4f);
    // One second at speed 1 gives 1.0; a smaller value would mean that the carrier's moves had
    // held the body back.
    EXPECT_NEAR(body.Position().z, 1.0f, 1e-3f);
}

TEST(Body, SweptDetectionStopsASmallFastBallAtAThinWall) {
    struct Case {
        const char* name;
        CollisionDetection detection;
        bool stopped;
    };
    for (auto c : {Case{"discrete", CollisionDetection::Discrete, false}, Case{"continuous", CollisionDetection::Continuous, true}}) {
        SCOPED_TRACE(c.name);
        PhysicsScene s;
        SceneObject& wall = s.Create("Wall");
        wall.SetPosition({5, 0, 0});
        wall.AddComponent<BoxCollider>().SetSize({0.1f, 10, 10});
        SceneObject& ball = s.Ball({0, 0, 0}, 0.1f);
        Body& body = *ball.GetComponent<Body>();
        body.SetUseGravity(false);
        body.SetDetection(c.detection);
        // At 150 the ball covers 3 per step, so its centre goes from 3 straight to 6 and no
        // discrete position touches the wall between 4.95 and 5.05. Only a sweep along the path
        // finds it.
        body.SetVelocity({150, 0, 0});
        s.Step(10);
        EXPECT_EQ(body.Position().x < 5, c.stopped) << body.Position().x;
    }
}

TEST(Body, KinematicBodyFollowsItsObjectAndReportsItsSpeed) {
    PhysicsScene s;
    SceneObject& platform = s.Create("Platform");
    Body& body = platform.AddComponent<Body>();
    body.SetKinematic(true);
    platform.AddComponent<BoxCollider>().SetSize({4, 0.5f, 4});
    auto& mover = platform.AddComponent<FrameAction>();
    // A kinematic body gets its speed from how far its object moved: 0.04 in a step of 0.02 s is
    // 2.
    mover.action = [&] { platform.SetPosition(platform.Position() + Vec3{0.04f, 0, 0}); };
    s.Step(10);
    // Nine of the ten moves have reached the body: 9 × 0.04 = 0.36.
    EXPECT_NEAR(body.Position().x, 0.36f, 1e-4f); // the last frame's move waits for the next step
    EXPECT_NEAR(body.Velocity().x, 2, 1e-3f);
    mover.action = nullptr;
    // Two steps are needed: the first still takes over the last move, and the second finds the
    // object unmoved and brings the speed to 0.
    s.Step(2);
    EXPECT_NEAR(body.Velocity().x, 0, 1e-6f);
}

} // namespace
} // namespace rk::test

/*
 * Checks how bodies and triggers react to colliders that code moves by setting positions and
 * rotations, under the different KinematicMotion settings. Small components do the moving once a
 * frame: Slide and Spin move the platform or zone, and Carrier passes its object's movement on to
 * a ball. Most tests let the body settle first and add the moving component afterwards, so that
 * the measurement starts from rest.
 */
#include "platform/physics/PhysicsTestScene.h"

#include <gtest/gtest.h>

namespace rk::test {
namespace {

/// Moves its object by `velocity` (world units per second) every frame, as a tween would.
class Slide : public Component {
public:
    Vec3 velocity{2, 0, 0};
    void OnFrame() override { Owner().SetPosition(Owner().Position() + velocity * GetTime().DeltaTime()); }
};

/// Turns its object by `degreesPerSecond` about its own axes every frame.
class Spin : public Component {
public:
    Vec3 degreesPerSecond{0, 0, 30};
    // The frame's turn is multiplied on the right, which applies it in the object's own axes; on
    // the left it would turn about the parent's.
    void OnFrame() override { Owner().SetLocalRotation(Owner().LocalRotation() * QuatFromEuler(degreesPerSecond * GetTime().DeltaTime())); }
};

/// Adds its own object's movement of each frame to a carried object's position.
class Carrier : public Component {
public:
    SceneObject* carried = nullptr;
    Vec3 last{0, 0, 0};
    // Without this the first frame would take the object's whole distance from the origin for
    // movement: a platform at y = -0.25 would push its ball down by 0.25.
    void OnStart() override { last = Owner().Position(); }
    void OnFrame() override {
        const Vec3 now = Owner().Position();
        if (carried) carried->SetPosition(carried->Position() + (now - last));
        last = now;
    }
};

// Makes a box collider without a Body. The default size and place put its top at y = -0.25 + 0.5/2
// = 0.
SceneObject& Platform(PhysicsScene& s, KinematicMotion motion, Vec3 size = {4, 0.5f, 4}, Vec3 at = {0, -0.25f, 0}) {
    SceneObject& p = s.Create("Platform");
    p.SetPosition(at);
    auto& box = p.AddComponent<BoxCollider>();
    box.SetSize(size);
    box.SetMotion(motion);
    return p;
}

TEST(MovedColliders, TeleportedPlatformWithACarrierKeepsTheBallInPlaceOnIt) {
    struct Case {
        const char* name;
        KinematicMotion motion;
        Vec3 velocity;
    };
    for (auto c : {Case{"sideways, auto", KinematicMotion::Auto, {2, 0, 0}},
                   Case{"sideways, teleport", KinematicMotion::Teleport, {0, 0, -2}}, Case{"up", KinematicMotion::Auto, {0, 1, 0}}}) {
        SCOPED_TRACE(c.name);
        PhysicsScene s;
        SceneObject& platform = Platform(s, c.motion);
        SceneObject& ball = s.Ball({0.5f, 0.5f, 0.5f});
        s.Advance(0.5f);
        const Vec3 offset = ball.GetComponent<Body>()->Position() - platform.Position();
        platform.AddComponent<Slide>().velocity = c.velocity;
        platform.AddComponent<Carrier>().carried = &ball;
        // At speed 2 a sideways platform travels 3.6, more than its half width of 2, so a ball
        // left behind would no longer be over it.
        s.Advance(1.8f);
        // At speed 2 one frame's lag is 2 * 0.02 = 0.04, twenty times the tolerance below, so the
        // check has to add it back.
        const Vec3 now = ball.GetComponent<Body>()->Position() - platform.Position();
        // The body is one frame behind the platform's latest move.
        EXPECT_NEAR(glm::length(now + c.velocity * 0.02f - offset), 0, 2e-3f);
    }
}

TEST(MovedColliders, MotionSeenAsVelocityDragsWhatRestsOnIt) {
    struct Case {
        const char* name;
        KinematicMotion motion;
        bool carried;
    };
    for (auto c : {Case{"velocity", KinematicMotion::Velocity, true}, Case{"auto", KinematicMotion::Auto, false}}) {
        SCOPED_TRACE(c.name);
        PhysicsScene s;
        // A half width of 3 keeps the platform under the crate in the auto case too, where it
        // slides 1.5 while the crate stays.
        SceneObject& platform = Platform(s, c.motion, {6, 0.5f, 6});
        SceneObject& crate = s.Create("Crate");
        crate.SetPosition({0, 0.5f, 0});
        crate.AddComponent<Body>();
        crate.AddComponent<BoxCollider>();
        s.Advance(0.5f);
        platform.AddComponent<Slide>().velocity = {1, 0, 0};
        s.Advance(1.5f);
        const float crateMoved = crate.Position().x;
        if (c.carried) EXPECT_NEAR(crateMoved, 1.5f, 0.25f); // less the slip while it catches up
        else EXPECT_NEAR(crateMoved, 0, 0.05f);
    }
}

TEST(MovedColliders, TiltingSurfaceLiftsTheBallWhileSpinDoesNotSwingIt) {
    struct Case {
        const char* name;
        KinematicMotion motion;
        Vec3 degreesPerSecond;
        float maxSink; ///< how far the ball may sink into the surface
        float maxSwing; ///< how far it may be moved along the surface
        float minSwing;
    };
    const Case cases[] = {
        {"tilt, auto", KinematicMotion::Auto, {0, 0, 60}, 0.06f, 10, 0},
        {"spin, auto: no swing", KinematicMotion::Auto, {0, 60, 0}, 0.01f, 0.01f, 0},
        {"spin, velocity: swung by friction", KinematicMotion::Velocity, {0, 60, 0}, 0.01f, 10, 0.3f},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        PhysicsScene s;
        SceneObject& platform = Platform(s, c.motion, {8, 0.5f, 8}, {0, 0, 0});
        SceneObject& ball = s.Ball({2, 0.75f, 0});
        Body& body = *ball.GetComponent<Body>();
        // A ball at rest could otherwise fall asleep while the platform turns below it.
        body.SetSleepingAllowed(false);
        platform.AddComponent<Spin>().degreesPerSecond = c.degreesPerSecond;
        float deepest = 0;
        // 75 steps of 0.02 s are 1.5 s, or 90 degrees at 60 per second. When tilting, each step of
        // 1.2 degrees raises the surface at x = 2 by about 0.04 at first, hence the 0.06 allowed.
        for (int i = 0; i < 75; ++i) {
            s.Step(1);
            const Vec3 up = platform.Rotation() * kUp;
            // Height of the ball's centre over the platform's along the tilted up axis, less half
            // the thickness (0.25) and the ball's radius (0.5). Zero is touching and negative is
            // sunk in; a ball above the surface leaves `deepest` unchanged.
            deepest = std::min(deepest, glm::dot(body.Position() - platform.Position(), up) - 0.75f);
        }
        EXPECT_GT(deepest, -c.maxSink);
        // A ball that followed the spin fully would go a quarter circle of radius 2 and end about
        // 2.83 from its start.
        const float swing = glm::length(Vec3(body.Position().x, 0, body.Position().z) - Vec3(2, 0, 0));
        EXPECT_LE(swing, c.maxSwing);
        EXPECT_GE(swing, c.minSwing);
    }
}

TEST(MovedColliders, TriggerMovedByCodeReportsWhatItReaches) {
    PhysicsScene s;
    s.Floor(0);
    SceneObject& zone = s.TriggerBox({-4, 0.5f, 0}, {1, 1, 1});
    auto& zoneLog = zone.AddComponent<NoticeRecorder>();
    zone.AddComponent<Slide>().velocity = {4, 0, 0};
    s.Ball({0, 0.5f, 0});
    // The zone goes from x = -4 to 4 and overlaps the ball while its centre is between -1 and 1,
    // from about 0.75 s to 1.25 s.
    s.Advance(2);
    EXPECT_EQ(zoneLog.Sequence(), "enter:Ball exit:Ball");
}

} // namespace
} // namespace rk::test

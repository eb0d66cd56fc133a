/*
 * Runs a Ball on real physics and checks how the direction and jump requests given to Move become
 * motion. A test builds a BallLevel, sets fields on its BallDriver and steps the scene; the driver
 * calls Move inside the physics step, and the test then reads the body's position, velocity or
 * spin. Tests on the floor run a few steps before they drive the ball, so that it starts from
 * settled contact. Expected speeds include the gravity of the measured step, 9.81 × 0.02 = 0.196.
 */
#include "ball/Ball.h"
#include "platform/physics/PhysicsTestScene.h"

#include <gtest/gtest.h>

#include <cmath>

namespace rk::test {
namespace {

/// Calls the ball's Move every physics step, `movesPerStep` times.
class BallDriver : public Component {
public:
    Vec3 direction{0, 0, 0};
    bool jump = false;
    int movesPerStep = 1;
    // The default is over a billion, so a jump stays requested for as long as a test runs unless
    // the test sets a smaller count.
    int jumpSteps = 1 << 30; ///< steps in which `jump` is passed; false afterwards
    void OnPhysicsStep() override {
        // The count goes down only while `jump` is true, so steps run beforehand do not use it up.
        // With jumpSteps = 1 the first step compares 1 > 0 and passes true, the next compares 0 >
        // 0 and passes false. It is read once per step, so every Move of that step carries the
        // same request.
        const bool j = jump && jumpSteps-- > 0;
        for (int i = 0; i < movesPerStep; ++i) GetComponent<Ball>()->Move(direction, j);
    }
};

/// A level in miniature: a wide floor (layer `floorLayer`) and the ball resting on it at the
/// origin (Body, sphere of radius 0.5, Ball looking for ground on "Ground", tag "Player").
struct BallLevel {
    PhysicsScene s;
    SceneObject* object = nullptr;
    Body* body = nullptr;
    Ball* ball = nullptr;
    BallDriver* driver = nullptr;

    explicit BallLevel(const char* floorLayer = "Ground", float mass = 1) {
        s.Floor(0, {200, 1, 200}, {0, 0, 0}, floorLayer);
        object = &s.Ball({0, 0.5f, 0}, 0.5f, mass, "Player");
        object->SetTag("Player");
        body = object->GetComponent<Body>();
        ball = &object->AddComponent<Ball>();
        // The mask stays on "Ground" whatever `floorLayer` is, so with a floor on another layer a
        // test must set its own mask before the ball can find ground.
        ball->raycastMask = s.World().MaskOf({"Ground"});
        driver = &object->AddComponent<BallDriver>();
    }
    /// Vertical velocity after one more physics step.
    float VerticalSpeedAfterStep() {
        s.Step(1);
        return body->Velocity().y;
    }
};

/// The direction a camera-relative input (forward, right) means for a camera turned to
/// `headingDegrees` about the vertical and looking 30 degrees down: the flattened camera
/// forward and the camera's right, weighted by the input and made unit length.
Vec3 CameraRelative(float headingDegrees, Vec2 input) {
    SceneObject camera("Camera");
    camera.SetRotation(QuatFromEuler({30, headingDegrees, 0}));
    const Vec3 f = camera.Forward();
    // Looking 30 degrees down shortens the flattened forward to cos 30 = 0.87. Without making it
    // unit length again, a diagonal input would lean toward the camera's right. The input itself
    // must not be zero, since the result is normalized too.
    const Vec3 forward = glm::normalize(Vec3(f.x, 0, f.z));
    return glm::normalize(input.x * forward + input.y * camera.Right());
}

float DegreesBetween(Vec3 a, Vec3 b) {
    // Rounding can push the dot product of two unit vectors just past 1, where acos gives NaN; the
    // clamp prevents that. Both vectors must have a length.
    return glm::degrees(std::acos(std::clamp(glm::dot(glm::normalize(a), glm::normalize(b)), -1.0f, 1.0f)));
}

struct Heading {
    float heading;
    Vec2 input; ///< forward, right
};
// Straight, sideways, backward and uneven inputs are paired with turned cameras, so a swapped axis
// or a wrong sign shows in at least one pair.
const Heading kHeadings[] = {{0, {1, 0}}, {90, {1, 0}}, {45, {0, 1}}, {180, {1, 1}}, {-120, {-1, 0.5f}}, {300, {0, -1}}};

TEST(Ball, TorqueRollsTheBallTowardTheCameraRelativeInput) {
    for (const Heading& c : kHeadings) {
        SCOPED_TRACE(::testing::Message() << "heading " << c.heading << " input " << c.input.x << "," << c.input.y);
        BallLevel level;
        level.s.Step(5);
        const Vec3 direction = CameraRelative(c.heading, c.input);
        level.driver->direction = direction;
        const Vec3 start = level.body->Position();
        level.s.Advance(1);
        const Vec3 travel = level.body->Position() - start;
        // The distance is checked first because the angle of a tiny movement would mean nothing.
        EXPECT_GT(glm::length(travel), 0.5f);
        EXPECT_LT(DegreesBetween({travel.x, 0, travel.z}, direction), 3.0f);
        EXPECT_NEAR(travel.y, 0, 0.01f);
    }
}

TEST(Ball, ForceMovesTheBallAlongTheInputIncludingItsUpwardPart) {
    // On the floor: along the camera-relative direction.
    for (const Heading& c : kHeadings) {
        SCOPED_TRACE(::testing::Message() << "heading " << c.heading);
        BallLevel level;
        level.ball->useTorque = false;
        level.s.Step(5);
        const Vec3 direction = CameraRelative(c.heading, c.input);
        level.driver->direction = direction;
        const Vec3 start = level.body->Position();
        level.s.Advance(1);
        const Vec3 travel = level.body->Position() - start;
        EXPECT_GT(glm::length(travel), 0.5f);
        EXPECT_LT(DegreesBetween(travel, direction), 3.0f);
    }
    // Without gravity the push is exactly movePower × direction / mass per second.
    for (Vec3 direction : {Vec3{0, 1, 0}, glm::normalize(Vec3{1, 1, 0}), glm::normalize(Vec3{-1, -2, 2})}) {
        SCOPED_TRACE(::testing::Message() << direction.x << "," << direction.y << "," << direction.z);
        // A mass of 2 makes the division by mass visible; with a mass of 1 a missing division
        // would pass.
        BallLevel level("Ground", 2);
        level.s.World().SetGravity({0, 0, 0});
        level.object->SetPosition({0, 10, 0});
        level.ball->useTorque = false;
        level.driver->direction = direction;
        level.s.Step(25);
        // 25 steps of 0.02 s are 0.5 s, so the expected speed is movePower / 2 × 0.5, a quarter of
        // movePower.
        const Vec3 expected = direction * (level.ball->movePower / 2) * 0.5f;
        EXPECT_NEAR(glm::length(level.body->Velocity() - expected), 0, 1e-4f);
    }
}

TEST(Ball, UpwardPartOfTheDirectionDoesNotChangeTheTorque) {
    auto spin = [](Vec3 direction) {
        BallLevel level;
        level.s.World().SetGravity({0, 0, 0});
        level.object->SetPosition({0, 10, 0});
        level.driver->direction = direction;
        level.s.Step(10);
        return level.body->AngularVelocity();
    };
    const Vec3 flat = spin({0.6f, 0, 0});
    // Guards the comparisons below, which would also hold if no run produced any spin.
    EXPECT_GT(glm::length(flat), 0.1f);
    EXPECT_EQ(spin({0.6f, 0.8f, 0}), flat);
    EXPECT_EQ(spin({0.6f, -0.8f, 0}), flat);
}

TEST(Ball, ZeroDirectionLeavesTheBallToItsMomentum) {
    auto roll = [](bool driven) {
        BallLevel level;
        level.s.Step(5);
        level.body->SetVelocity({3, 0, 0});
        // Spin that matches rolling without slipping: 3 / 0.5 = 6, negative about z for travel
        // along +x.
        level.body->SetAngularVelocity({0, 0, -6});
        if (!driven) level.driver->SetEnabled(false);
        level.s.Advance(1);
        return level.body->Position();
    };
    const Vec3 driven = roll(true);
    EXPECT_GT(driven.x, 2);
    // Exact equality: calling Move with a zero direction must give the same result as not calling
    // it at all.
    EXPECT_EQ(driven, roll(false));
}

TEST(Ball, JumpsOnlyWhenTheGroundRayHits) {
    struct Case {
        const char* name;
        const char* floorLayer;
        std::vector<std::string> mask;
        float rayLength;
        bool triggerBelow; ///< a trigger volume on "Triggers" between the ball and the floor
        QueryTriggerInteraction rule;
        bool globalHitsTriggers;
        bool jumps;
    };
    using Q = QueryTriggerInteraction;
    // The 0.4 ray starts at the ball's centre, 0.5 up, and ends 0.1 above the floor. In the
    // trigger rows the floor's layer is outside the mask, so only the trigger can count as ground.
    // The Collide and Ignore rows set the global switch the opposite way, to show that the ball's
    // own rule wins over it.
    const Case cases[] = {
        {"ground layer in the mask", "Ground", {"Ground"}, 1, false, Q::UseGlobal, true, true},
        {"floor on a layer outside the mask", "Ground", {"Default"}, 1, false, Q::UseGlobal, true, false},
        {"empty mask", "Ground", {}, 1, false, Q::UseGlobal, true, false},
        {"ray shorter than the radius", "Ground", {"Ground"}, 0.4f, false, Q::UseGlobal, true, false},
        {"trigger, collide", "Default", {"Triggers"}, 1, true, Q::Collide, false, true},
        {"trigger, ignore", "Default", {"Triggers"}, 1, true, Q::Ignore, true, false},
        {"trigger, global on", "Default", {"Triggers"}, 1, true, Q::UseGlobal, true, true},
        {"trigger, global off", "Default", {"Triggers"}, 1, true, Q::UseGlobal, false, false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        BallLevel level(c.floorLayer);
        // The box spans heights 0 to 0.4, so the ray from 0.5 starts outside it and enters from
        // above.
        if (c.triggerBelow) level.s.TriggerBox({0, 0.2f, 0}, {2, 0.4f, 2}, "Triggers");
        level.s.World().SetQueriesHitTriggers(c.globalHitsTriggers);
        LayerMask mask;
        for (const auto& name : c.mask) mask = mask | LayerMask::Of(level.s.Layer(name.c_str()));
        level.ball->raycastMask = mask;
        level.ball->groundRayLength = c.rayLength;
        level.ball->triggerInteraction = c.rule;
        level.s.Step(5);
        level.driver->jump = true;
        level.driver->jumpSteps = 1;
        const float vy = level.VerticalSpeedAfterStep();
        EXPECT_EQ(level.ball->IsGround(), c.jumps);
        // A jump leaves at 2 - 0.196 = 1.804; without one the floor holds the ball near zero.
        if (c.jumps) EXPECT_NEAR(vy, level.ball->jumpPower - 9.81f * 0.02f, 1e-3f);
        else EXPECT_NEAR(vy, 0, 0.05f);
    }
}

TEST(Ball, OneImpulsePerStepHoweverManyRequests) {
    for (int requests : {1, 2, 5}) {
        SCOPED_TRACE(requests);
        BallLevel level("Ground", 2);
        level.s.Step(5);
        level.driver->movesPerStep = requests;
        level.driver->jump = true;
        level.driver->jumpSteps = 1;
        // With a mass of 2 one impulse gives 2 / 2 - 0.196 = 0.804, while a second would add
        // another 1.
        EXPECT_NEAR(level.VerticalSpeedAfterStep(), level.ball->jumpPower / 2 - 9.81f * 0.02f, 1e-3f);
    }
}

TEST(Ball, JumpRequestOffTheGroundIsDroppedNotCarried) {
    BallLevel level;
    level.object->SetPosition({0, 3, 0});
    level.s.Step(1);
    // Requests in the first steps of the fall: no ground under the ray, nothing happens.
    level.driver->jump = true;
    level.driver->jumpSteps = 5;
    float lowest = 0;
    for (int i = 0; i < 5; ++i) {
        const float before = level.body->Velocity().y;
        const float after = level.VerticalSpeedAfterStep();
        // Gravity alone may change the speed in each step; an impulse would add jumpPower on top.
        EXPECT_NEAR(after - before, -9.81f * 0.02f, 1e-4f);
        EXPECT_FALSE(level.ball->IsGround());
        lowest = after;
    }
    EXPECT_LT(lowest, -0.5f);
    // Once on the ground, with no new request, the ball never leaves it.
    float highest = -1;
    // 100 steps are 2 s, and the fall of about 2.5 takes roughly 0.7 s, so this covers the landing
    // and the rest after it. The five requests are used up by now, and a jump carried over would
    // show as a speed near 1.8.
    for (int i = 0; i < 100; ++i) highest = std::max(highest, level.VerticalSpeedAfterStep());
    EXPECT_TRUE(level.ball->IsGround());
    EXPECT_LT(highest, 0.5f);
    EXPECT_NEAR(level.body->Position().y, 0.5f, 0.01f);
}

TEST(Ball, MultipliersScaleThePowers) {
    BallLevel level;
    for (float factor : {1.5f, 0.3f, 7.0f}) {
        SCOPED_TRACE(factor);
        const float before = level.ball->movePower;
        level.ball->MultiplySpeed(factor);
        EXPECT_FLOAT_EQ(level.ball->movePower, before * factor);
        level.ball->MultiplySpeed(1 / factor);
        // Multiplying by the inverse restores the power only up to float rounding, hence a
        // tolerance relative to its size.
        EXPECT_NEAR(level.ball->movePower, before, before * 1e-6f);
    }
    level.ball->MultiplyJump(2);
    EXPECT_FLOAT_EQ(level.ball->jumpPower, 4);
    level.s.Step(5);
    level.driver->jump = true;
    level.driver->jumpSteps = 1;
    EXPECT_NEAR(level.VerticalSpeedAfterStep(), 4 - 9.81f * 0.02f, 1e-3f);
}

TEST(Ball, BeforeTheFirstFrameItCapsTheBodyAndKeepsItAwake) {
    BallLevel level;
    level.driver->SetEnabled(false);
    EXPECT_FALSE(level.ball->IsGround());
    level.s.Step(1);
    // The ball already rests on the floor, yet IsGround stays false because the ground state comes
    // from Move, which the disabled driver does not call.
    EXPECT_FALSE(level.ball->IsGround()); // no Move yet
    EXPECT_EQ(level.body->MaxAngularVelocity(), 25);
    level.s.Advance(5);
    EXPECT_FALSE(level.body->IsSleeping());
    // The cap holds however hard the ball is driven.
    level.driver->SetEnabled(true);
    level.ball->movePower = 500;
    level.driver->direction = {1, 0, 0};
    float fastest = 0;
    for (int i = 0; i < 50; ++i) {
        level.s.Step(1);
        fastest = std::max(fastest, glm::length(level.body->AngularVelocity()));
    }
    EXPECT_LE(fastest, 25 + 1e-3f);
}

TEST(Ball, AuthoredFieldsLoad) {
    PhysicsScene s;
    // The authored values differ from the defaults the other tests rely on, such as torque on, a
    // cap of 25 and a jump power of 2, so a field that was not read would show.
    s.Load(R"([{ "name": "Ball", "tag": "Player", "layer": "Player", "position": [0, 0.5, 0], "components": [
        { "type": "Body", "mass": 1, "angularDrag": 0.05 }, { "type": "SphereCollider", "radius": 0.5 },
        { "type": "Ball", "useTorque": false, "movePower": 7, "maxAngularVelocity": 30, "jumpPower": 3, "groundRayLength": 0.8,
          "raycastMask": ["Ground", "Default"], "triggerInteraction": "Ignore" } ] }])");
    Ball& ball = *s.GetScene().FindObject("/Ball")->GetComponent<Ball>();
    EXPECT_FALSE(ball.useTorque);
    EXPECT_EQ(ball.movePower, 7);
    EXPECT_EQ(ball.maxAngularVelocity, 30);
    EXPECT_EQ(ball.jumpPower, 3);
    EXPECT_FLOAT_EQ(ball.groundRayLength, 0.8f);
    EXPECT_EQ(ball.raycastMask, s.World().MaskOf({"Ground", "Default"}));
    EXPECT_EQ(ball.triggerInteraction, QueryTriggerInteraction::Ignore);
    // The cap is a field of Ball until it is handed to the body, so the body's value is read only
    // after a step.
    s.Step(1);
    EXPECT_EQ(s.GetScene().FindObject("/Ball")->GetComponent<Body>()->MaxAngularVelocity(), 30);
}

} // namespace
} // namespace rk::test

/*
 * Exercises moving, rotating and breaking platforms, the trigger that carries the ball along, and
 * the stepwise move state. Scenes are built from JSON laid out like level data or object by
 * object, advanced in fixed steps and compared with positions worked out by hand. A moving
 * platform and its child trigger work as a pair: the platform moves itself, and the synchronizer
 * keeps hold of the ball so that it rides along. The breaking platform takes impacts through
 * OnPlayerEnter, called directly for exact speeds or reached through a contact relay.
 */
#include "level_objects/BrokenPlatform.h"
#include "level_objects/LevelObjectScene.h"
#include "level_objects/MovingPlatform.h"
#include "level_objects/PlatformMoveState.h"
#include "level_objects/RotatingPlatform.h"
#include "level_objects/TransformSynchronizer.h"
#include "platform/physics/ContactInfo.h"

#include <gtest/gtest.h>

#include <algorithm>

namespace rk::test {
namespace {

// A platform travelling 6 units along x and back (2 s each way) with a carrying trigger on
// top, as level data builds one; the ball rests on it from the start.
const char* kMovingPlatform = R"([
  { "name": "Start", "position": [0, 0, 0] }, { "name": "End", "position": [6, 0, 0] },
  { "name": "Platform", "position": [0, 0, 0], "components": [
      { "type": "BoxCollider", "size": [3, 0.5, 3] },
      { "type": "MovingPlatform", "startPoint": "/Start", "endPoint": "/End", "duration": 2 } ],
    "children": [ { "name": "Carrier", "position": [0, 0.75, 0], "components": [
      { "type": "BoxCollider", "isTrigger": true, "size": [3, 1, 3] }, { "type": "TransformSynchronizer" } ] } ] } ])";

TEST(MovingPlatform, BallRestingOnItRidesAWholeLoopWithoutFallingOff) {
    LevelObjectScene s;
    s.Load(kMovingPlatform);
    SceneObject& platform = s.Object("/Platform");
    // The platform's upper face is at y 0.25 and the trigger reaches from there to 1.25, so a ball
    // centred at 0.75 starts inside it.
    SceneObject& ball = s.PlayerBall({0, 0.75f, 0});
    s.Step(10);
    float worstOffset = 0, lowest = 10, farthest = 0;
    // The 10 steps before plus these 190 make 200 steps of 0.02 s. Offsets are taken against the
    // platform, so the ball has to travel with it.
    for (int frame = 0; frame < 190; ++frame) { // to 4 s: out to the end marker and back
        s.Step();
        const Vec3 offset = ball.Position() - platform.Position();
        worstOffset = std::max(worstOffset, std::abs(offset.x));
        lowest = std::min(lowest, offset.y);
        farthest = std::max(farthest, platform.Position().x);
    }
    EXPECT_NEAR(farthest, 6, 0.05f) << "the platform reached the end marker";
    EXPECT_LT(worstOffset, 0.25f) << "the ball stays over the middle of the platform";
    EXPECT_GT(lowest, 0.6f) << "the ball never sinks below the platform's top";
    EXPECT_NEAR(platform.Position().x, 0, 0.05f) << "back at the start after one loop";
    EXPECT_EQ(s.Object("/Platform/Carrier").GetComponent<TransformSynchronizer>()->PlayerTransform(), &ball);
}

TEST(MovingPlatform, FollowsTheEasedPathAndStaysWithoutMarkers) {
    LevelObjectScene s;
    s.Load(kMovingPlatform);
    s.Load(R"([ { "name": "Lonely", "position": [1, 2, 3], "components": [ { "type": "MovingPlatform", "duration": 1 } ] } ])");
    SceneObject& platform = s.Object("/Platform");
    s.Advance(1.0f);
    EXPECT_NEAR(platform.Position().x, 3, 0.1f) << "half way at half a leg (in-out ease)";
    s.Advance(0.5f);
    // 1.5 s is three quarters of the 2 s leg. The second half of the ease is 1 - 2 × (1 - 0.75)²,
    // which is 0.875, so x is 5.25; a linear path would give 4.5.
    EXPECT_NEAR(platform.Position().x, 6 * (1 - 2 * 0.25f * 0.25f), 0.1f);
    EXPECT_EQ(s.Object("/Lonely").Position(), Vec3(1, 2, 3));
}

TEST(TransformSynchronizer, CarriesOnlyTheBallThatIsStillInside) {
    LevelObjectScene s;
    s.Load(kMovingPlatform);
    SceneObject& ball = s.PlayerBall({0, 0.75f, 0});
    s.Step(10);
    ball.SetPosition({-10, 0.5f, 0}); // off the platform, onto nothing: falls
    // With gravity off and no velocity, a change in x after this can come from carrying alone.
    ball.GetComponent<Body>()->SetUseGravity(false);
    ball.GetComponent<Body>()->SetVelocity({0, 0, 0});
    // Gives the trigger time to notice the exit before the reference position is taken, while the
    // platform is still under way.
    s.Step(20);
    const Vec3 left = ball.Position();
    s.Step(20);
    EXPECT_NEAR(ball.Position().x, left.x, 1e-4f) << "no longer carried";
    EXPECT_EQ(s.Object("/Platform/Carrier").GetComponent<TransformSynchronizer>()->PlayerTransform(), nullptr);
}

TEST(RotatingPlatform, HeadingAfterTenSeconds) {
    struct Case {
        const char* name;
        Vec3 rotateVector;
        float dt;
        Vec3 forward, up;
    };
    // The turn is rotateVector times 10 s. One degree about z gives 10 degrees, so up becomes
    // (-sin 10, cos 10, 0); 45 about y gives 450, the same heading as 90; 9 about x gives 90 and
    // turns forward straight down.
    const Case cases[] = {
        {"default: 1 degree per second about z", {0, 0, 1}, 0.02f, {0, 0, 1}, {-0.173648f, 0.984808f, 0}},
        {"45 about y, 60 fps", {0, 45, 0}, 1.0f / 60, {1, 0, 0}, {0, 1, 0}},
        {"9 about x, uneven frames", {9, 0, 0}, 0.03f, {0, -1, 0}, {0, 0, 1}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        LevelObjectScene s;
        SceneObject& o = s.Create("Spinner");
        o.AddComponent<BoxCollider>().SetSize({4, 0.5f, 4});
        o.AddComponent<RotatingPlatform>().rotateVector = c.rotateVector;
        // The heading must not depend on the frame length. 0.03 s does not divide 10 s: 333 frames
        // stop at 9.99 s, about 0.0016 radian short at 9 degrees per second, which 2e-3 still
        // allows.
        s.Advance(10.0f, c.dt);
        const Vec3 f = o.Forward(), u = o.Up();
        EXPECT_NEAR(f.x, c.forward.x, 2e-3f);
        EXPECT_NEAR(f.y, c.forward.y, 2e-3f);
        EXPECT_NEAR(f.z, c.forward.z, 2e-3f);
        EXPECT_NEAR(u.x, c.up.x, 2e-3f);
        EXPECT_NEAR(u.y, c.up.y, 2e-3f);
        EXPECT_NEAR(u.z, c.up.z, 2e-3f);
    }
}

// A breaking platform whose contacts reach it through a relay, as level data wires it.
const char* kBrokenPlatform = R"([ { "name": "Plank", "position": [0, 0, 0], "components": [
    { "type": "Body", "mass": 5 }, { "type": "BoxCollider", "size": [3, 0.5, 3] },
    { "type": "ColliderController", "checkIsPlayer": true,
      "_OnContactEnter": [ { "target": "/Plank:BrokenPlatform", "call": "OnPlayerEnter" } ] },
    { "type": "BrokenPlatform" } ] } ])";

ContactInfo Impact(float speed) {
    ContactInfo c;
    c.relativeVelocity = {0, speed, 0};
    return c;
}

TEST(BrokenPlatform, ArmsAfterOneSecondCountsFastImpactsAndBreaksPastItsHealth) {
    struct Case {
        const char* name;
        std::vector<float> impacts;
        float damage;
        bool breaks;
    };
    // The rows show a threshold of 1 that a contact must exceed and a health of 5 that the sum
    // must exceed: 3 + 3 = 6 breaks, 2.5 + 2.5 = 5 does not.
    const Case cases[] = {{"at the threshold counts nothing", {1, 1, 1, 1, 1, 1}, 0, false},
                          {"one at 6", {6}, 6, true},
                          {"two at 3 break on the second", {3, 3}, 6, true},
                          {"exactly the health holds", {2.5f, 2.5f}, 5, false}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        LevelObjectScene s;
        s.Load(kBrokenPlatform);
        SceneObject& plank = s.Object("/Plank");
        auto& broken = *plank.GetComponent<BrokenPlatform>();
        s.Step();
        // Each early impact of 20 would break the plank by itself if it counted. They come at 0.02
        // s and 0.92 s; the next advance reaches 1.12 s, past the arming time.
        broken.OnPlayerEnter(Impact(20));
        s.Advance(0.9f);
        broken.OnPlayerEnter(Impact(20));
        EXPECT_EQ(broken.TotalDamage(), 0) << "impacts in the first second do not count";
        s.Advance(0.2f);
        ASSERT_TRUE(broken.DamageEnabled());
        for (float speed : c.impacts) broken.OnPlayerEnter(Impact(speed));
        EXPECT_EQ(broken.TotalDamage(), c.damage);
        s.Advance(0.9f);
        EXPECT_NEAR(plank.Position().y, 0, 1e-5f) << "held until the delay has passed";
        s.Advance(1.0f);
        if (c.breaks) EXPECT_LT(plank.Position().y, -1.0f) << "falls as a free body";
        else EXPECT_NEAR(plank.Position().y, 0, 1e-5f);
    }
}

TEST(BrokenPlatform, BallDroppedOnItBreaksItAndBreackWorksUnarmed) {
    {
        LevelObjectScene s;
        s.Load(kBrokenPlatform);
        SceneObject& plank = s.Object("/Plank");
        s.Advance(1.1f);
        // The impact here is a real contact, passed on by the ColliderController relay instead of
        // a direct call.
        s.PlayerBall({0, 4.0f, 0}); // lands at about 7.6 units per second
        s.Advance(1.0f);
        EXPECT_GT(plank.GetComponent<BrokenPlatform>()->TotalDamage(), 5.0f);
        EXPECT_NEAR(plank.Position().y, 0, 1e-4f) << "the ball rests on the held platform";
        s.Advance(1.5f);
        EXPECT_LT(plank.Position().y, -1.0f);
    }
    {
        LevelObjectScene s;
        s.Load(kBrokenPlatform);
        SceneObject& plank = s.Object("/Plank");
        s.Step();
        // Called after a single step, long before arming and with no damage taken; the delay
        // before the fall still applies.
        plank.GetComponent<BrokenPlatform>()->Breack();
        s.Advance(0.9f);
        EXPECT_NEAR(plank.Position().y, 0, 1e-5f);
        s.Advance(0.6f);
        EXPECT_LT(plank.Position().y, -0.2f);
    }
}

TEST(PlatformMoveState, StepsTowardTheTargetAndFinishesWithinMinDistance) {
    LevelObjectScene s;
    SceneObject& platform = s.Create("Platform");
    SceneObject& target = s.Create("Target");
    target.SetPosition({1, 0, 0});
    PlatformMoveState state;
    state.moveSpeed = 0.3f;
    state.target = Ref<SceneObject>(&target);
    state.Init({&platform});
    // Enter clears isFinished. The loop then calls Update by hand without stepping the scene, so
    // moveSpeed is a distance per update, not per second.
    state.Enter();
    std::vector<float> xs;
    std::vector<bool> finished;
    for (int i = 0; i < 5; ++i) {
        state.Update();
        xs.push_back(platform.Position().x);
        finished.push_back(state.isFinished);
    }
    ASSERT_EQ(xs.size(), 5u);
    EXPECT_NEAR(xs[0], 0.3f, 1e-5f);
    EXPECT_NEAR(xs[1], 0.6f, 1e-5f);
    EXPECT_NEAR(xs[2], 0.9f, 1e-5f);
    EXPECT_NEAR(xs[3], 1.0f, 1e-5f) << "lands on the target when closer than a step";
    // The third update starts 0.4 away and ends at 0.9, still unfinished. The fourth starts about
    // 0.1 away, lands on 1.0 and finishes, and the fifth changes nothing.
    EXPECT_EQ(finished, (std::vector<bool>{false, false, false, true, true})) << "finished from the update that starts within 0.1";

    // Already on the target: finishes at once and stays there.
    state.Enter();
    EXPECT_FALSE(state.isFinished);
    state.Update();
    EXPECT_TRUE(state.isFinished);
    EXPECT_EQ(platform.Position(), target.Position());
}

} // namespace
} // namespace rk::test

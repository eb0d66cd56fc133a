/*
 * Tests how robots take damage and what follows from it: the event, the colour drift, a coin or a
 * blast, and the hit effect, along with the zones that trigger damage. RobotRig sets up a floor,
 * one robot and an event counter and throws balls at the robot; two tests build their own
 * LevelObjectScene instead. Damage comes by two routes: contacts and wind zones count only after
 * about a second of arming, while GetDamage calls and dead zones work at once. The settings asset
 * named by a test picks things such as the threshold and the coin chance.
 */
#include "level_objects/BotController.h"
#include "level_objects/BotParticleContoller.h"
#include "level_objects/DeadZone.h"
#include "level_objects/LevelObjectScene.h"
#include "level_objects/RobotSettings.h"
#include "level_objects/WindZone.h"
#include "platform/core/Random.h"
#include "platform/render/MeshRenderer.h"

#include <gtest/gtest.h>

namespace rk::test {
namespace {

// A robot standing on the floor: body, box collider, a coloured mesh, BotController and the
// hit effect companion, as level data builds one.
std::string Robot(const char* name, Vec3 at, const char* settings, bool explosive = false) {
    char pos[64];
    std::snprintf(pos, sizeof pos, "[%g, %g, %g]", at.x, at.y, at.z);
    return std::string(R"({ "name": ")") + name + R"(", "position": )" + pos + R"(, "components": [
        { "type": "Body", "mass": 2 }, { "type": "BoxCollider", "size": [0.75, 0.75, 0.75] },
        { "type": "MeshRenderer", "mesh": "mesh:Cube", "material": "material:Robot" },
        { "type": "BotController", "settings": "asset:)" +
        settings + R"(", "isExplosive": )" + (explosive ? "true" : "false") + R"( },
        { "type": "BotParticleContoller", "hitParticles": ["template:Spark"] } ] })";
}

// Members are destroyed in reverse order, so the subscription goes before the scene that holds the
// robot. Its callback captures this, so a rig must not be copied or moved.
struct RobotRig {
    LevelObjectScene s;
    BotController* robot = nullptr;
    int damageEvents = 0;
    Subscription listen;
    Ref<SceneObject> thrown;
    explicit RobotRig(const char* settings, bool explosive = false, std::uint32_t seed = 1) : s(seed) {
        s.Floor(0);
        // Half the 0.75 box is 0.375, so the robot starts resting on the floor instead of dropping
        // onto it.
        s.Load("[" + Robot("Robot", {0, 0.375f, 0}, settings, explosive) + "]");
        robot = s.Object("/Robot").GetComponent<BotController>();
        listen = robot->OnGetDamage.Subscribe([this] { ++damageEvents; });
    }
    /// Throws a ball at the robot along +x at `speed` (the previous one is taken away first).
    SceneObject& Throw(float speed, float fromX = -3) {
        if (thrown) Destroy(*thrown);
        SceneObject& ball = s.PlayerBall({fromX, 0.375f, 0}, 0.3f);
        thrown = Ref<SceneObject>(&ball);
        // Without gravity the ball of radius 0.3 flies level at y 0.375, clear of the floor, and
        // arrives at about the speed it was given.
        ball.GetComponent<Body>()->SetUseGravity(false);
        s.Step();
        ball.GetComponent<Body>()->SetVelocity({speed, 0, 0});
        return ball;
    }
};

TEST(BotController, ContactsDamageOnlyOnceArmedAndOnlyOnce) {
    RobotRig rig("RobotNever");
    rig.Throw(6);
    // The ball has 3 - 0.3 - 0.375 = 2.325 to cover, about 0.4 s at speed 6, so the hit falls well
    // inside the first second.
    rig.s.Advance(0.8f);
    EXPECT_FALSE(rig.robot->IsDamaged()) << "a hit in the first second does not count";
    rig.s.Advance(0.5f);
    EXPECT_TRUE(rig.robot->DamageEnterEnabled());
    EXPECT_FALSE(rig.robot->IsDamaged()) << "nor does it count later";
    rig.Throw(6, -6);
    rig.s.Advance(1.5f);
    EXPECT_TRUE(rig.robot->IsDamaged());
    rig.Throw(8, -6);
    rig.s.Advance(1.0f);
    EXPECT_EQ(rig.damageEvents, 1) << "a later hit raises nothing";
}

// A floating robot whose damage threshold is 2 m/s, hit head-on by a floating ball: both move
// without gravity or drag, so the contact's speed is exactly the ball's.
TEST(BotController, AHitAtExactlyTheThresholdDamages) {
    struct Case {
        const char* name;
        float speed;
        bool damaged;
    };
    for (auto c : {Case{"just below", 1.99f, false}, Case{"exactly at", 2.0f, true}, Case{"above", 2.5f, true}}) {
        SCOPED_TRACE(c.name);
        LevelObjectScene s;
        s.Load(R"([ { "name": "Robot", "components": [
            { "type": "Body", "mass": 2, "useGravity": false }, { "type": "BoxCollider", "size": [0.75, 0.75, 0.75] },
            { "type": "BotController", "settings": "asset:RobotAtTwo" } ] } ])");
        const BotController& robot = *s.Object("/Robot").GetComponent<BotController>();
        SceneObject& ball = s.PlayerBall({-6, 0, 0}, 0.3f);
        ball.GetComponent<Body>()->SetUseGravity(false);
        s.Advance(1.1f);
        ASSERT_TRUE(robot.DamageEnterEnabled());
        ball.GetComponent<Body>()->SetVelocity({c.speed, 0, 0});
        s.Advance(3.0f);
        // Without this check a ball that missed would look the same as one below the threshold.
        EXPECT_GT(s.Object("/Robot").Position().x, 0.1f) << "the ball hit the robot";
        EXPECT_EQ(robot.IsDamaged(), c.damaged);
    }
}

TEST(BotController, DamagedRobotDriftsToItsColourAloneExponentially) {
    RobotRig rig("RobotNever");
    rig.s.Load("[" + Robot("Other", {4, 0.375f, 0}, "RobotNever") + "]");
    rig.s.Step();
    Material& material = rig.s.Object("/Robot").GetComponent<MeshRenderer>()->GetMaterial();
    const Rgba start = material.color;
    rig.robot->GetDamage(3);
    // The reference colour is taken after the drift has begun, so the formula does not depend on
    // the frame in which it starts.
    rig.s.Step(2);
    const Rgba first = material.color;
    EXPECT_NE(first, start);
    rig.s.Step(10); // each frame closes Δt = 2 % of the gap to red
    const Rgba c = material.color;
    // The target is red (1, 0, 0). Ten frames keep 0.98^10, about 0.817, of each channel's gap, so
    // red is measured from 1 and the other two from 0.
    const float kept = std::pow(0.98f, 10.0f);
    EXPECT_NEAR(c.r, 1 + (first.r - 1) * kept, 1e-3f);
    EXPECT_NEAR(c.g, first.g * kept, 1e-3f);
    EXPECT_NEAR(c.b, first.b * kept, 1e-3f);
    // Both robots name the same material asset, so this fails if the drift writes to a shared
    // colour.
    EXPECT_EQ(rig.s.Object("/Other").GetComponent<MeshRenderer>()->GetMaterial().color, start) << "other robots keep theirs";
}

TEST(BotController, WindZoneAndDeadZoneDamage) {
    {
        RobotRig rig("RobotNever");
        rig.s.Load(R"([ { "name": "Wind", "position": [0, 0.5, 0], "active": false, "components": [
            { "type": "BoxCollider", "isTrigger": true, "size": [3, 3, 3] }, { "type": "WindZone", "forceVector": [0, 0, 0] } ] } ])");
        rig.s.Advance(1.1f);
        // Switching the zone on is what makes the robot enter it after arming. Its force is zero,
        // so the damage cannot come from being pushed into something.
        rig.s.Object("/Wind").SetActive(true);
        rig.s.Step(2);
        EXPECT_TRUE(rig.robot->IsDamaged()) << "meeting a wind zone once armed";
    }
    {
        RobotRig rig("RobotNever");
        rig.s.Load(R"([ { "name": "Wind", "position": [0, 0.5, 0], "components": [
            { "type": "BoxCollider", "isTrigger": true, "size": [3, 3, 3] }, { "type": "WindZone" } ] } ])");
        rig.s.Advance(2);
        EXPECT_FALSE(rig.robot->IsDamaged()) << "a wind zone met before arming does nothing";
    }
    {
        // With these settings a coin is certain, so the drop proves that the full reaction ran.
        // The coin appears inside the zone and is removed after the zone's one-second delay, which
        // the two seconds below cover.
        RobotRig rig("RobotAlways");
        rig.s.Load(R"([ { "name": "Pit", "position": [0, 0.4, 0], "components": [
            { "type": "BoxCollider", "isTrigger": true, "size": [3, 3, 3] }, { "type": "DeadZone" } ] } ])");
        rig.s.Step(3);
        EXPECT_TRUE(rig.robot->IsDamaged()) << "a dead zone damages an unarmed robot";
        EXPECT_EQ(rig.s.CountRoots("Coin"), 1) << "it goes through the damage reaction";
        rig.s.Advance(2);
        EXPECT_EQ(rig.s.CountRoots("Robot"), 1) << "and the robot stays";
        EXPECT_EQ(rig.s.CountRoots("Coin"), 0) << "the coin it dropped into the zone is not a robot";
    }
}

TEST(BotController, CoinDropsFollowTheChanceWithTheSeededRandom) {
    struct Case {
        const char* settings;
        float chance;
    };
    // A chance of 0 cannot exceed a draw and 1.1 exceeds any draw up to 1, so those two do not
    // depend on the seed; 0.5 does.
    for (const Case& c : {Case{"RobotNever", 0}, Case{"RobotHalf", 0.5f}, Case{"RobotAlways", 1.1f}}) {
        for (std::uint32_t seed : {1u, 2u, 3u, 4u, 5u, 6u}) {
            SCOPED_TRACE(::testing::Message() << c.settings << " seed " << seed);
            RobotRig rig(c.settings, false, seed);
            rig.s.Step();
            // The same draw the robot makes: the engine's first random number after the load.
            Random twin(seed);
            // Mirrors the robot's own comparison, so an extra draw during setup or a changed
            // comparison breaks the match.
            const bool expected = c.chance > twin.Value();
            rig.robot->GetDamage(1);
            rig.robot->GetDamage(1);
            rig.s.Step();
            EXPECT_EQ(rig.s.CountRoots("Coin"), expected ? 1 : 0);
            EXPECT_EQ(rig.damageEvents, 1);
        }
    }
}

TEST(BotController, ExplosionThrowsTheBallAndNeverDropsACoin) {
    RobotRig rig("RobotExplosive", true);
    SceneObject& ball = rig.s.PlayerBall({3, 0.5f, 0});
    SceneObject& far = rig.s.Sphere("Far", {14, 0.5f, 0});
    rig.s.Advance(1.0f);
    // Even zero damage sets off the reaction when GetDamage is called directly.
    rig.robot->GetDamage(0);
    rig.s.Step();
    const Vec3 v = ball.GetComponent<Body>()->Velocity();
    // Explosion force 100 × mass × (1 − 3/10) for one step: Δv = 70 × 0.02 along +x.
    EXPECT_NEAR(v.x, 1.4f, 0.15f);
    EXPECT_NEAR(far.GetComponent<Body>()->Velocity().x, 0, 1e-3f) << "beyond the radius";
    EXPECT_EQ(rig.s.CountRoots("Blast"), 1);
    EXPECT_EQ(rig.s.CountRoots("Coin"), 0);
}

TEST(BotParticleContoller, HardHitsShowAnEffectFacingTheOtherObject) {
    RobotRig rig("RobotNever");
    rig.s.Step();
    // The gap is 1 - 0.675 = 0.325, about 0.4 s at 0.8, so the slow ball does touch the robot
    // within the second.
    rig.Throw(0.8f, -1);
    rig.s.Advance(1.0f);
    EXPECT_EQ(rig.s.CountRoots("Spark"), 0) << "a slow hit shows nothing";
    SceneObject& ball = rig.Throw(5, -3);
    rig.s.Advance(0.6f);
    ASSERT_EQ(rig.s.CountRoots("Spark"), 1);
    SceneObject* spark = nullptr;
    for (size_t i = 0; i < rig.s.GetScene().RootCount(); ++i)
        if (rig.s.GetScene().Root(i).Name() == "Spark") spark = &rig.s.GetScene().Root(i);
    EXPECT_LT(spark->Forward().x, -0.9f) << "faces the ball, which came from -x";
    (void)ball;
}

TEST(DeadZone, SortsTheBallRobotsAndOtherObjects) {
    LevelObjectScene s;
    s.Load(
        R"([ { "name": "Pit", "components": [ { "type": "BoxCollider", "isTrigger": true, "size": [10, 2, 10] }, { "type": "DeadZone" } ] } ])");
    DeadZone& zone = *s.Object("/Pit").GetComponent<DeadZone>();
    s.Load("[" + Robot("Robot", {0, 10, 0}, "RobotNever") + "]");
    std::vector<std::string> order;
    SceneObject& ball = s.PlayerBall({3, 10, 0});
    ball.GetComponent<Body>()->SetUseGravity(false);
    s.Step();
    // The zone covers y -1 to 1. Setting the body's position jumps the ball in from y 10, and the
    // steps after it let the trigger notice.
    ball.GetComponent<Body>()->SetPosition({3, 0, 0});
    s.Step(2);
    EXPECT_TRUE(order.empty()) << "no subscribers: the ball is ignored";

    Subscription first = zone.OnPlayerEnter.Subscribe([&order] { order.push_back("first"); });
    Subscription second = zone.OnPlayerEnter.Subscribe([&order] { order.push_back("second"); });
    for (int visit = 0; visit < 2; ++visit) {
        ball.GetComponent<Body>()->SetPosition({3, 20, 0});
        // The 20 steps outside let the zone register the exit, so the return counts as a new
        // entry. The visit made before subscribing is not replayed, which is why four calls are
        // expected and not six.
        s.Step(20);
        ball.GetComponent<Body>()->SetPosition({3, 0, 0});
        s.Step(2);
    }
    EXPECT_EQ(order, (std::vector<std::string>{"first", "second", "first", "second"})) << "each entry, in subscription order";

    SceneObject& crate = s.Crate("Crate", {-3, 0, 0});
    crate.GetComponent<Body>()->SetUseGravity(false);
    s.Object("/Robot").GetComponent<Body>()->SetPosition({0, 0, 0});
    s.Step(2);
    // Leaving does not cancel the removal. The two steps before plus 0.8 s make 0.84 s, still
    // under the one second, and 0.4 s more pass it.
    crate.GetComponent<Body>()->SetPosition({-3, 30, 0}); // leaves again at once
    s.Advance(0.8f);
    EXPECT_EQ(s.CountRoots("Crate"), 1);
    s.Advance(0.4f);
    EXPECT_EQ(s.CountRoots("Crate"), 0) << "destroyed one second after it entered";
    EXPECT_TRUE(s.Object("/Robot").GetComponent<BotController>()->IsDamaged());
    EXPECT_EQ(s.CountRoots("Robot"), 1);
    EXPECT_EQ(s.CountRoots("Ball"), 1);
}

} // namespace
} // namespace rk::test

/*
 * Runs the shipped robot, explosive robot and coin templates against the shipped content, so a
 * change to that data can fail here just as a change to code can. ShippedYard sets up a headless
 * engine with physics and rendering, a floor and a wallet, and offers helpers that step it by 0.02
 * s. The robot tests wait until damage is accepted, roll a ball in and poll with Until; the coin
 * tests watch the wallet. What a hit or pickup leaves behind is found by counting root objects by
 * name.
 */
#include "ball/Ball.h"
#include "economy/Wallet.h"
#include "level_objects/BotController.h"
#include "level_objects/RobotSettings.h"
#include "platform/core/Scene.h"
#include "platform/data/ContentLibrary.h"
#include "platform/physics/Body.h"
#include "platform/physics/PhysicsModule.h"
#include "platform/render/MeshRenderer.h"
#include "platform/render/RenderModule.h"
#include "platform/render/RenderTypes.h"
#include "support/TestScene.h"

#include <gtest/gtest.h>

#include <memory>
#include <string>

namespace rk::test {
namespace {

// The robots as levels place them: the shipped Robot and ExplosiveRobot templates, their
// settings, the coin a robot drops and the blast, on a floor in a headless engine reading the
// shipped content.
class ShippedYard {
public:
    ShippedYard() : scene_(TestSceneOptions{.assetsDir = ShippedContentDir()}) {
        Engine& engine = scene_.GetEngine();
        // Modules and types are added only where the engine does not already have them. They have
        // to be there before LoadObjects, which creates components that rely on them.
        if (!engine.GetModule<PhysicsModule>()) engine.AddModule(std::make_unique<PhysicsModule>());
        if (!scene_.Types().Find("MeshRenderer")) RegisterRenderTypes(scene_.Types());
        if (!engine.GetModule<RenderModule>()) engine.AddModule(std::make_unique<RenderModule>());
        engine.NewEmptyScene("Yard");
        scene_.LoadObjects(R"([
            { "name": "Floor", "layer": "Ground", "position": [0, -0.5, 0], "scale": [40, 1, 40], "components": [ { "type": "BoxCollider" } ] },
            { "name": "Purse", "components": [ { "type": "Wallet" } ] } ])");
    }

    Scene& GetScene() { return scene_.GetScene(); }
    SceneObject& Object(const std::string& path) { return *scene_.Object(path); }
    void Load(const std::string& objectsJson) { scene_.LoadObjects(objectsJson); }
    void Advance(float seconds) { scene_.Advance(seconds, 0.02f); }
    void Step(int frames = 1) { scene_.Step(frames, 0.02f); }
    SceneObject& Spawn(const char* templateName, Vec3 at) {
        return GetScene().Instantiate(scene_.GetEngine().Content().Template(templateName), at, IdentityQuat());
    }
    int CountRoots(const std::string& name) {
        int n = 0;
        // An object can be marked destroyed and still be in the root list, so those are left out
        // of the count.
        for (size_t i = 0; i < GetScene().RootCount(); ++i) n += GetScene().Root(i).Name() == name && !GetScene().Root(i).IsDestroyed();
        return n;
    }
    /// The player's ball rolling along +x from `fromX` at `speed`.
    Body& RollBall(float fromX, float speed) {
        char json[400];
        std::snprintf(json, sizeof json,
                      R"([ { "name": "Ball", "tag": "Player", "layer": "Player", "position": [%g, 0.5, 0], "components": [
            { "type": "Body" }, { "type": "SphereCollider" }, { "type": "Ball", "raycastMask": ["Ground"] } ] } ])",
                      fromX);
        Load(json);
        // The ball is found by its path, so a yard should hold one at a time; each test here rolls
        // at most one. The body goes through one frame at rest before it gets its velocity.
        Body& body = *Object("/Ball").GetComponent<Body>();
        Step();
        body.SetVelocity({speed, 0, 0});
        return body;
    }
    /// Steps until `done` holds, for at most `seconds`.
    template <class F>
    bool Until(F done, float seconds) {
        // Checks before each step and once more after the last, so a condition that already holds
        // costs no step and the result of the final step still counts. Two seconds is 100 steps.
        for (int i = 0; i < static_cast<int>(seconds / 0.02f); ++i) {
            if (done()) return true;
            Step();
        }
        return done();
    }

private:
    TestScene scene_;
};

// Sum of the three colour channel differences; alpha is ignored.
float Distance(Rgba a, Rgba b) { return std::abs(a.r - b.r) + std::abs(a.g - b.g) + std::abs(a.b - b.b); }

TEST(ShippedRobots, StandUnharmedUntilABallKnocksThemOver) {
    ShippedYard yard;
    yard.Load(R"([ { "template": "Robot", "position": [0, 0.3, 0] }, { "template": "ExplosiveRobot", "position": [0, 0.3, 8] } ])");
    // Three seconds cover the arming time, so damage from merely standing would show by now. The
    // robots are 8 apart in z, so a ball rolling along x at z 0 meets the first alone.
    yard.Advance(3);
    for (const char* path : {"/Robot", "/ExplosiveRobot"}) {
        SCOPED_TRACE(path);
        const BotController& robot = *yard.Object(path).GetComponent<BotController>();
        EXPECT_TRUE(robot.DamageEnterEnabled());
        EXPECT_FALSE(robot.IsDamaged()) << "standing on the floor does not damage it";
        EXPECT_NEAR(yard.Object(path).Position().y, 0.3f, 0.02f) << "it stands where it was placed";
    }
    const BotController& robot = *yard.Object("/Robot").GetComponent<BotController>();
    // hull is a reference and follows the live material, while paint keeps a copy of the colour
    // from before the hit.
    Material& hull = yard.Object("/Robot/Hull").GetComponent<MeshRenderer>()->GetMaterial();
    const Rgba paint = hull.color;
    yard.RollBall(-4, 7);
    ASSERT_TRUE(yard.Until([&] { return robot.IsDamaged(); }, 2));
    yard.Advance(1);
    EXPECT_GT(yard.Object("/Robot").Position().x, 0.5f) << "the ball knocked it away";
    const Rgba damaged = robot.settings->DamagedColor();
    EXPECT_LT(Distance(hull.color, damaged), Distance(paint, damaged)) << "its hull drifts toward the damaged colour";
    EXPECT_FALSE(yard.Object("/ExplosiveRobot").GetComponent<BotController>()->IsDamaged());
}

TEST(ShippedRobots, AnExplosiveRobotThrowsTheBallBackAndItsBlastClearsItself) {
    ShippedYard yard;
    yard.Load(R"([ { "template": "ExplosiveRobot", "position": [0, 0.3, 0] } ])");
    yard.Advance(1.5);
    const BotController& robot = *yard.Object("/ExplosiveRobot").GetComponent<BotController>();
    Body& ball = yard.RollBall(-3, 5);
    ASSERT_TRUE(yard.Until([&] { return robot.IsDamaged(); }, 2));
    // The wait ends as soon as the damage is seen; two more steps give the blast time to act on
    // the ball's velocity.
    yard.Step(2);
    EXPECT_LT(ball.Velocity().x, -3) << "the blast throws the ball back the way it came";
    EXPECT_EQ(yard.CountRoots("RobotBlast"), 1);
    EXPECT_EQ(yard.CountRoots("RobotCoin"), 0) << "an explosive robot drops nothing";
    yard.Advance(4);
    EXPECT_EQ(yard.CountRoots("RobotBlast"), 0) << "the blast goes once its fire and smoke are done";
}

TEST(ShippedRobots, ADroppedCoinFallsRestsAndPaysWhenTheBallRollsIntoIt) {
    ShippedYard yard;
    SceneObject& coin = yard.Spawn("RobotCoin", {0, 1.5f, 0});
    yard.Advance(2);
    EXPECT_NEAR(coin.Position().y, 0.25f, 0.05f) << "it lies on the floor";
    const Wallet& wallet = *yard.Object("/Purse").GetComponent<Wallet>();
    const int before = wallet.Coins();
    yard.RollBall(-3, 4);
    // The coin is gone after this wait, so its reference must not be read below.
    ASSERT_TRUE(yard.Until([&] { return yard.CountRoots("RobotCoin") == 0; }, 2));
    EXPECT_EQ(wallet.Coins(), before + 1);
    yard.Step(2);
    EXPECT_EQ(yard.CountRoots("CoinSparkle"), 1) << "a sparkle is left where it was taken";
    yard.Advance(1);
    EXPECT_EQ(wallet.Coins(), before + 1) << "it pays once";
}

// A coin that falls off the course is cleared by the kill volume with no pay and no pickup
// notice: what it leaves behind is only the sparkle, never the "+1" of a coin taken.
TEST(ShippedRobots, ADroppedCoinLostOverTheEdgeLeavesNoPickupNotice) {
    ShippedYard yard;
    yard.Load(R"([ { "template": "KillVolume", "name": "Abyss", "position": [30, -14, 0] } ])");
    const Wallet& wallet = *yard.Object("/Purse").GetComponent<Wallet>();
    const int before = wallet.Coins();
    yard.Spawn("RobotCoin", {30, 1, 0});
    // The coin starts at x 30, clear of the floor, and drops from y 1 toward the volume at -14;
    // six seconds leave ample room for that fall.
    ASSERT_TRUE(yard.Until([&] { return yard.CountRoots("RobotCoin") == 0; }, 6));
    yard.Step(2);
    EXPECT_EQ(wallet.Coins(), before);
    EXPECT_EQ(yard.CountRoots("CoinPickup"), 0);
}

} // namespace
} // namespace rk::test

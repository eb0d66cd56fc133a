#include "app/GameDriver.h"

#include "ball/Ball.h"
#include "camera/CameraSettings.h"
#include "camera/FollowTarget.h"
#include "level_flow/WinController.h"
#include "platform/physics/Body.h"
#include "platform/physics/Collider.h"
#include "platform/physics/Physics.h"

#include <gtest/gtest.h>

#include <glm/glm.hpp>

#include <string>
#include <vector>

namespace rk::test {
namespace {

// In the first level, with its shipped camera: the ball rolls far down the course, then falls
// into the abyss and is sent back to its start. The camera does not glide back across the
// course: in the very frame of the return it stands at its place behind the ball, facing it.
TEST(LevelCamera, AfterAFallTheCameraCutsToItsPlaceBehindTheBallAtTheStart) {
    GameDriver game;
    game.Start("Level0");
    game.Idle(2);
    const WinController& win = *game.Active().Find<WinController>();
    Body& ball = *game.Active().Find<Ball>()->GetComponent<Body>();
    SceneObject& camera = game.Active().Find<FollowTarget>()->Owner();
    const Vec3 offset = game.Active().Find<FollowTarget>()->settings->Offest();
    const Vec3 start = win.BallStartPosition();

    ball.SetPosition({0, 1, 33}); // on the course, 33 units from the start
    ball.SetVelocity({0, 0, 0});
    game.Idle(180);
    ASSERT_GT(camera.Position().z, 20); // the camera followed it there

    ball.SetPosition({0, -12, 33}); // inside the abyss's kill volume
    int frames = 0;
    while (glm::length(ball.Position() - start) > 0.01f && frames < 10) {
        game.Idle(1);
        ++frames;
    }
    ASSERT_LT(glm::length(ball.Position() - start), 0.01f) << "the ball was not sent back";
    EXPECT_LT(glm::length(camera.Position() - (start + offset)), 0.01f);
    EXPECT_NEAR(glm::dot(camera.Forward(), glm::normalize(ball.Position() - camera.Position())), 1, 1e-3);
    for (int frame = 0; frame < 60; ++frame) {
        game.Idle(1);
        EXPECT_LT(glm::length(camera.Position() - (start + offset)), 0.5f) << frame; // no sweep from afar
    }
}

// Replaying winning recordings of the levels, no solid collider of the camera's blocking layers
// is ever at the camera's place nor between it and the ball (the pull-in keeps it in front).
TEST(LevelCamera, InTheWinningRunsTheCameraNeverEndsInsideOrBehindTheLevel) {
    for (const char* level : {"Level0", "Level1", "Level3"}) {
        SCOPED_TRACE(level);
        GameDriver game;
        game.Start(level);
        const FollowTarget& follow = *game.Active().Find<FollowTarget>();
        const LayerMask blocking = follow.settings->PullInLayers();
        ASSERT_GT(follow.settings->PullInRadius(), 0);
        SceneObject& camera = follow.Owner();
        const SceneObject& ball = game.Active().Find<Ball>()->Owner();
        InputModule& input = *game.Test().GetEngine().GetModule<InputModule>();
        ASSERT_EQ(input.LoadScript(ShippedContentDir() + "/recordings/" + std::string(level) + ".jsonl"), std::nullopt);
        std::vector<Collider*> inside;
        int frames = 0;
        for (size_t i = 0; i < input.ScriptFrameCount(); ++i) {
            game.Test().GetEngine().RunFrame(input.ScriptFrameDuration(i));
            if (!game.Active().Find<FollowTarget>()) break; // the run is over
            inside.clear();
            Physics::OverlapSphere(game.Active(), camera.Position(), 0.1f, inside, blocking, QueryTriggerInteraction::Ignore);
            ASSERT_TRUE(inside.empty()) << "frame " << i << ": the camera is inside " << inside.front()->Owner().Name();
            const Vec3 sight = camera.Position() - ball.Position();
            RaycastHit hit;
            ASSERT_FALSE(Physics::Raycast(game.Active(), ball.Position(), sight, glm::length(sight), blocking,
                                          QueryTriggerInteraction::Ignore, &hit))
                << "frame " << i << ": " << hit.collider->Owner().Name() << " hides the ball";
            ++frames;
        }
        EXPECT_GT(frames, 300);
    }
}

} // namespace
} // namespace rk::test

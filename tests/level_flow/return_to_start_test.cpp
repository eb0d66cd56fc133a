#include "lives/LivesScene.h"

#include "platform/render/TrailRenderer.h"

#include <glm/glm.hpp>

namespace rk::test {
namespace {

TEST(WinController, TheReturnToStartStopsTheBallAndClearsItsTrail) {
    LivesScene s;
    s.Load();
    Body& ball = s.BallBody();
    ball.SetVelocity({-3, 0, 0});
    ball.SetAngularVelocity({0, 0, 8});
    s.Test().Advance(0.5f); // rolls a trail behind it
    TrailRenderer& trail = *s.Object("/Ball").GetComponent<TrailRenderer>();
    ASSERT_GT(trail.PointCount(), 2u);

    ball.SetPosition(LivesScene::kInPit);
    s.Test().Step(2);
    EXPECT_NEAR(glm::length(ball.Position() - LivesScene::kStart), 0.0f, 1e-3f);
    EXPECT_NEAR(glm::length(ball.Velocity()), 0.0f, 1e-4f);
    EXPECT_NEAR(glm::length(ball.AngularVelocity()), 0.0f, 1e-4f);
    EXPECT_LE(trail.PointCount(), 1u); // no streak from the pit back to the start
    s.Test().Advance(2.0f);
    EXPECT_NEAR(glm::length(ball.Position() - LivesScene::kStart), 0.0f, 1e-3f); // it stays put
}

} // namespace
} // namespace rk::test

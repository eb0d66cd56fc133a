#include "app/GameDriver.h"

#include "ball/Ball.h"
#include "platform/physics/Body.h"

#include <gtest/gtest.h>

#include <string>

namespace rk::test {
namespace {

// The shipped ball on a slab of the light floor or of the shipped ice (both 20 × 60 m, side by
// side), rolling along +z at `speed` (0: at rest), with `key` held for `seconds`; its speed
// along z after that.
float SpeedAfter(bool onIce, float speed, KeyCode key, float seconds) {
    GameDriver game;
    game.Test().LoadObjects(R"([
      { "name": "Slab", "layer": "Ground", "position": [0, -0.5, 0], "scale": [20, 1, 60],
        "components": [ { "type": "MeshRenderer", "mesh": "mesh:Cube", "material": "material:Floor" }, { "type": "BoxCollider" } ] },
      { "template": "IceFloor", "name": "Ice", "position": [40, -0.5, 0], "scale": [20, 1, 60] },
      { "name": "Camera", "position": [0, 5, -40], "components": [ { "type": "Camera" } ] },
      { "template": "Ball", "position": [)" +
                            std::string(onIce ? "40" : "0") + R"(, 0.5, -20] }
    ])");
    Body& ball = *game.Active().Find<Ball>()->GetComponent<Body>();
    game.Idle(10);
    ball.SetVelocity({0, 0, speed});
    ball.SetAngularVelocity({speed / 0.5f, 0, 0}); // rolling, not sliding
    InputState held;
    held.held.set(static_cast<size_t>(key));
    const int frames = static_cast<int>(seconds / GameDriver::kFrame);
    for (int i = 0; i < frames; ++i) game.Frame(held);
    return ball.Velocity().z;
}

// The ball's grip on ice is a third of its grip on the floor: it gets going slowly (but it does
// get going) and it takes longer to stop.
TEST(IceFloor, TheBallGetsGoingAndStopsSlowlyOnIce) {
    const float floorStart = SpeedAfter(false, 0, KeyCode::W, 1.0f);
    const float iceStart = SpeedAfter(true, 0, KeyCode::W, 1.0f);
    EXPECT_GT(iceStart, 0.5f);
    EXPECT_GT(iceStart, 0.2f * floorStart);
    EXPECT_LT(iceStart, 0.5f * floorStart);

    const float floorLost = 4 - SpeedAfter(false, 4, KeyCode::S, 0.5f);
    const float iceLost = 4 - SpeedAfter(true, 4, KeyCode::S, 0.5f);
    EXPECT_GT(iceLost, 0.1f);
    EXPECT_LT(iceLost, 0.5f * floorLost);
}

} // namespace
} // namespace rk::test

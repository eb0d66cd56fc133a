/*
 * Drives a camera shaker through whole engine frames of fixed length and checks the offsets it
 * yields. A shake is started by a call, but its fade, its offsets and its end advance with the
 * frames that follow, so the tests step the engine before they read a result. The shaker is also
 * looked up through its scene, and that lookup must follow enabling, disabling and destruction.
 */
#include "HeadlessRender.h"

#include "platform/render/CameraShaker.h"

#include <gtest/gtest.h>

#include <glm/geometric.hpp>

namespace rk::test {
namespace {

CameraShaker& MakeShaker(HeadlessRender& run) { return run.Create("Camera").AddComponent<CameraShaker>(); }

TEST(CameraShakeTest, OneSharedInstanceWhileEnabled) {
    HeadlessRender run;
    EXPECT_EQ(CameraShaker::Of(run.GetScene()), nullptr);
    CameraShaker& shaker = MakeShaker(run);
    EXPECT_EQ(CameraShaker::Of(run.GetScene()), &shaker);
    shaker.SetEnabled(false);
    EXPECT_EQ(CameraShaker::Of(run.GetScene()), nullptr);
    shaker.SetEnabled(true);
    run.GetScene().Destroy(shaker.Owner());
    // A frame runs between Destroy and the lookup, so this holds even if removal waits for the
    // frame to finish.
    run.Step();
    EXPECT_EQ(CameraShaker::Of(run.GetScene()), nullptr) << "a destroyed shaker is never handed out";
}

TEST(CameraShakeTest, AShakeFadesInThenOutAndEndsByItself) {
    HeadlessRender run;
    CameraShaker& shaker = MakeShaker(run);
    // A contact at speed 10 asks for magnitude 2, roughness 0.1 and fades of 0.1 s.
    shaker.ShakeOnce(2, 0.1f, 0.1f, 0.1f);
    EXPECT_EQ(shaker.ActiveShakeCount(), 1u);
    std::vector<float> strength;
    // Entry i is taken after (i + 1) * 0.02 s: entry 4 at 0.10 s is the peak, entry 8 at 0.18 s is
    // nearly faded, and the last at 0.24 s lies past both fades.
    for (int i = 0; i < 12; ++i) {
        run.Step(1, 0.02f);
        strength.push_back(glm::length(shaker.RotationOffset()));
    }
    // Rising for the first 0.1 s, falling for the next 0.1 s, then still.
    EXPECT_GT(strength[4], strength[0]);
    EXPECT_GT(strength[4], 0.1f);
    EXPECT_LT(strength[8], strength[5]);
    EXPECT_EQ(shaker.ActiveShakeCount(), 0u);
    EXPECT_EQ(shaker.PositionOffset(), Vec3(0, 0, 0));
    EXPECT_EQ(shaker.RotationOffset(), Vec3(0, 0, 0));
}

TEST(CameraShakeTest, OffsetsScaleWithMagnitudeAndInfluence) {
    const auto peak = [](float magnitude, Vec3 influence) {
        HeadlessRender run;
        CameraShaker& shaker = MakeShaker(run);
        shaker.positionInfluence = influence;
        // With no fade-in the first frame is already at full strength. Both runs use the same
        // default seed, so magnitude is the one difference between them.
        shaker.ShakeOnce(magnitude, 1, 0, 1);
        run.Step(1, 0.02f);
        return shaker.PositionOffset();
    };
    const Vec3 one = peak(1, {0.15f, 0.15f, 0.15f});
    const Vec3 three = peak(3, {0.15f, 0.15f, 0.15f});
    EXPECT_GT(glm::length(one), 0);
    EXPECT_NEAR(glm::length(three), 3 * glm::length(one), 1e-4f);
    const Vec3 flat = peak(1, {0.15f, 0, 0.15f});
    EXPECT_EQ(flat.y, 0) << "no influence, no offset on that axis";
}

TEST(CameraShakeTest, ShakesAddUpAndAPausedGameHoldsStill) {
    HeadlessRender run;
    CameraShaker& shaker = MakeShaker(run);
    shaker.ShakeOnce(1, 5, 0, 2);
    shaker.ShakeOnce(1, 5, 0, 0.5f);
    run.Step();
    EXPECT_EQ(shaker.ActiveShakeCount(), 2u);
    // 31 frames make 0.62 s, past the 0.5 s fade of the second shake but well inside the 2 s of
    // the first.
    run.Step(30);
    EXPECT_EQ(shaker.ActiveShakeCount(), 1u) << "the short one ended";
    run.GetEngine().GetTime().SetTimeScale(0);
    run.Step();
    const Vec3 held = shaker.RotationOffset();
    run.Step(10);
    EXPECT_EQ(shaker.RotationOffset(), held);
    EXPECT_EQ(shaker.ActiveShakeCount(), 1u);
}

} // namespace
} // namespace rk::test

/*
 * Steps a small physics scene and checks where a follow camera ends up, which way it faces and how
 * far it rolls. A test builds a rig whose camera takes its move and look targets from one ball and
 * its tuning from a fixture asset, changes offset, boost, settings or saved preferences, then
 * steps the scene and reads the camera back. A change has to come before the step meant to show
 * it, because the camera moves during a step. The expected distances rest on one rule: a step
 * covers the fraction 0.75 × boost × dt of the way left to the target plus its offset.
 */
#include "platform/physics/PhysicsTestScene.h"

#include "ball/Ball.h"
#include "camera/CameraSettings.h"
#include "camera/FollowTarget.h"
#include "platform/engine/Engine.h"
#include "save/SaveKeys.h"
#include "save/SaveSystem.h"

#include <gtest/gtest.h>

#include <cmath>

namespace rk::test {
namespace {

/// A camera at the origin following a ball that floats (no gravity) at `ballAt`.
struct CameraRig {
    // Holds the objects the pointers below refer to, so those pointers are valid no longer than
    // this scene, and `ball` no longer than the ball itself.
    PhysicsScene physics;
    SceneObject* ball = nullptr;
    SceneObject* camera = nullptr;
    FollowTarget* follow = nullptr;

    explicit CameraRig(Vec3 ballAt = {10, 0, 0}, Vec3 ballVelocity = {0, 0, 0}) {
        ball = &physics.Ball(ballAt);
        // Without gravity the ball keeps its given velocity, so the expected camera positions need
        // no allowance for a fall.
        ball->GetComponent<Body>()->SetUseGravity(false);
        ball->GetComponent<Body>()->SetVelocity(ballVelocity);
        camera = &physics.Create("Camera");
        auto f = std::make_unique<FollowTarget>();
        // Targets and settings are filled in before the component joins the camera, so its first
        // step already has all three.
        f->targetMove = Ref<SceneObject>(ball);
        f->targetLook = Ref<SceneObject>(ball);
        f->settings = &dynamic_cast<CameraSettings&>(physics.Test().GetEngine().Content().Asset("TestCamera"));
        follow = static_cast<FollowTarget*>(&camera->AddComponent(std::move(f), ComponentTypeOf<FollowTarget>()));
    }
};

TEST(FollowTarget, ApproachesTargetPlusOffsetExponentially) {
    struct Case {
        const char* name;
        float boost;
        int frames;
        float dt;
    };
    for (auto c : {Case{"one frame", 1, 1, 0.02f}, Case{"ten frames", 1, 10, 0.02f}, Case{"boosted", 2, 10, 0.02f},
                   Case{"at 60 frames per second", 1, 60, 1.0f / 60}}) {
        SCOPED_TRACE(c.name);
        CameraRig rig({10, 0, 0});
        rig.follow->SetSpeedBoost(c.boost);
        rig.physics.Step(c.frames, c.dt);
        // The part of the remaining way covered in one frame. At boost 1 and 0.02 s it is 0.015,
        // so one frame reaches x = 0.15 and ten reach 10 × (1 - 0.985^10) ≈ 1.40; boost 2 doubles
        // the rate and ten frames reach about 2.63.
        const double rate = 0.75 * c.boost * c.dt;
        const double expected = 10 * (1 - std::pow(1 - rate, c.frames));
        EXPECT_NEAR(rig.camera->Position().x, expected, 1e-3);
        EXPECT_NEAR(rig.camera->Position().y, 0, 1e-5);
    }
}

TEST(FollowTarget, ALongFrameLandsOnTheTargetAndFacesIt) {
    CameraRig rig({0, 0, 10});
    rig.follow->SetOffest({0, 5, -5});
    // The product is 1.5, so the step must stop at the full distance: the place is (0, 5, 5), and
    // an uncapped step would overshoot to (0, 7.5, 7.5).
    rig.follow->SetSpeedBoost(10); // 0.75 × 10 × 0.2 s ≥ 1
    rig.physics.Step(1, 0.2f);
    const Vec3 p = rig.camera->Position();
    EXPECT_NEAR(p.x, 0, 1e-4);
    EXPECT_NEAR(p.y, 5, 1e-4);
    EXPECT_NEAR(p.z, 5, 1e-4);
    const Vec3 facing = rig.camera->Forward();
    const Vec3 toBall = glm::normalize(rig.ball->Position() - p);
    EXPECT_NEAR(glm::dot(facing, toBall), 1, 1e-4);
    EXPECT_NEAR(rig.camera->Right().y, 0, 1e-4); // no roll for a ball at rest, up leans to world up
}

TEST(FollowTarget, StoppedTimeFreezesTheCameraButNotTheRoll) {
    CameraRig rig({5, 0, 0}, {0, 0, 2});
    // One running step first gives the camera a position and a turn that differ from its starting
    // ones, so the exact comparisons below have something to hold.
    rig.physics.Step();
    const Vec3 before = rig.camera->Position();
    const Quat turned = rig.camera->Rotation();
    rig.physics.Test().GetEngine().GetTime().SetTimeScale(0);
    rig.physics.Step(5);
    EXPECT_EQ(rig.camera->Position(), before);
    EXPECT_EQ(rig.camera->Rotation(), turned);
    // The ball still has its speed of 2 along z while time stands still, and the roll stays at 5
    // degrees per unit of that speed.
    EXPECT_NEAR(rig.follow->roll, 10, 1e-3);
}

TEST(FollowTarget, RollFollowsTheBallsSpeedAlongZ) {
    struct Case {
        const char* name;
        Vec3 velocity;
        float roll;
    };
    // The sign of the z speed carries over, as in -3 × 5 = -15, and speed along x adds nothing.
    for (auto c : {Case{"still", {0, 0, 0}, 0}, Case{"along z", {0, 0, 2}, 10}, Case{"backwards", {0, 0, -3}, -15},
                   Case{"along x only", {4, 0, 0}, 0}}) {
        SCOPED_TRACE(c.name);
        CameraRig rig({0, 0, 10}, c.velocity);
        rig.physics.Step();
        EXPECT_NEAR(rig.follow->roll, c.roll, 1e-3);
    }
}

TEST(FollowTarget, TheRollSwitchedOffOnTheAccessibilityPageKeepsTheCameraLevel) {
    CameraRig rig({0, 0, 10}, {0, 0, 2});
    // Saved before the first step, so no frame has rolled the camera yet and it must stay level
    // throughout.
    SaveSystem(rig.physics.Test().GetEngine().Prefs()).SaveBool(SaveKeys::kCameraRollOff, true);
    rig.physics.Step(20);
    EXPECT_EQ(rig.follow->roll, 0);
    EXPECT_NEAR(rig.camera->Right().y, 0, 1e-4);
}

TEST(FollowTarget, TheRollSwitchTakesEffectInTheNextFrameEitherWay) {
    CameraRig rig({0, 0, 10}, {0, 0, 2});
    const SaveSystem save(rig.physics.Test().GetEngine().Prefs());
    rig.physics.Step();
    EXPECT_NEAR(rig.follow->roll, 10, 1e-3);
    save.SaveBool(SaveKeys::kCameraRollOff, true);
    rig.physics.Step();
    EXPECT_EQ(rig.follow->roll, 0);
    // Writing an unrelated key changes the store too, and must not bring the roll back while the
    // switch is still off.
    save.SaveInt("SomethingElse", 3);
    rig.physics.Step();
    EXPECT_EQ(rig.follow->roll, 0);
    save.SaveBool(SaveKeys::kCameraRollOff, false);
    rig.physics.Step();
    EXPECT_NEAR(rig.follow->roll, 10, 1e-3);
}

TEST(FollowTarget, RollStopsAtTheSettingsCap) {
    struct Case {
        const char* name;
        Vec3 velocity;
        float roll;
    };
    // The cap of 8 holds in both directions: a speed of 10 would give 50 and -6 would give -30,
    // while 1 gives 5 and passes unchanged.
    for (auto c : {Case{"below the cap", {0, 0, 1}, 5}, Case{"fast along z", {0, 0, 10}, 8}, Case{"fast backwards", {0, 0, -6}, -8}}) {
        SCOPED_TRACE(c.name);
        CameraRig rig({0, 0, 10}, c.velocity);
        rig.follow->settings = &dynamic_cast<CameraSettings&>(rig.physics.Test().GetEngine().Content().Asset("TestCameraCapped"));
        rig.physics.Step();
        EXPECT_NEAR(rig.follow->roll, c.roll, 1e-3);
    }
}

TEST(FollowTarget, MissingTargetsLeaveTheCurrentOnes) {
    CameraRig rig;
    SceneObject& marker = rig.physics.Create("Marker");
    // A null target is ignored instead of clearing the current one, so the ball stays both move
    // and look target.
    rig.follow->SetTargetMove(nullptr);
    rig.follow->SetTargetLook(nullptr);
    EXPECT_EQ(rig.follow->TargetMove(), rig.ball);
    EXPECT_EQ(rig.follow->TargetLook(), rig.ball);
    rig.follow->SetTargetMove(&marker);
    rig.follow->SetOffest({0, 0, 0});
    // Large enough to cover the whole way in one step; a camera still following the ball would end
    // at x = 10 instead of at the marker.
    rig.follow->SetSpeedBoost(100);
    rig.physics.Step();
    EXPECT_NEAR(glm::length(rig.camera->Position() - marker.Position()), 0, 1e-4);
}

TEST(FollowTarget, ADestroyedFollowTargetLeavesTheCameraInPlace) {
    CameraRig rig;
    rig.physics.Step(5);
    Destroy(*rig.ball);
    rig.physics.Step(2);
    const Vec3 stopped = rig.camera->Position();
    // Losing the ball takes the follow component off the camera, so later steps have nothing left
    // that moves it.
    EXPECT_EQ(rig.camera->GetComponent<FollowTarget>(), nullptr);
    rig.physics.Step(10);
    EXPECT_EQ(rig.camera->Position(), stopped);
}

// The camera's place is (0, 3, -10) behind the ball at the origin; a wall 1 unit thick whose
// near face is at z = -4.5 crosses the line between them.
TEST(FollowTarget, ASolidWallBetweenTheBallAndTheCameraPullsTheCameraInFrontOfIt) {
    struct Case {
        const char* name;
        bool trigger;
        const char* layer;
        const char* settings;
        float z; // where the camera ends, on the line from the ball to its place
    };
    // The camera stops 0.3 in front of the near face, at z = -4.2. Triggers and layers outside the
    // settings' blocking layers leave it at its full distance, z = -10.
    for (auto c : {Case{"a solid wall", false, "Default", "TestCamera", -4.5f + 0.3f},
                   Case{"a solid wall on a blocking layer", false, "Ground", "TestCameraGroundOnly", -4.5f + 0.3f},
                   Case{"a wall on a layer that does not block", false, "Default", "TestCameraGroundOnly", -10},
                   Case{"a trigger", true, "Default", "TestCamera", -10}}) {
        SCOPED_TRACE(c.name);
        CameraRig rig({0, 0, 0});
        rig.follow->settings = &dynamic_cast<CameraSettings&>(rig.physics.Test().GetEngine().Content().Asset(c.settings));
        if (c.trigger) rig.physics.TriggerBox({0, 0, -5}, {10, 10, 1}, c.layer);
        else rig.physics.Floor(5, {10, 10, 1}, {0, 0, -5}, c.layer);
        rig.follow->SetOffest({0, 3, -10});
        // One step must bring the camera all the way to its place, so that what is measured is the
        // wall and not the approach.
        rig.follow->SetSpeedBoost(100);
        rig.physics.Step();
        const Vec3 p = rig.camera->Position();
        EXPECT_NEAR(p.x, 0, 1e-3);
        EXPECT_NEAR(p.z, c.z, 2e-3);
        // The line climbs 3 over 10 units of depth, so at z = -4.2 the height must be 1.26;
        // sliding along the wall instead would break this ratio.
        EXPECT_NEAR(p.y, -0.3f * c.z, 2e-3); // still on the line through the ball
        EXPECT_NEAR(glm::dot(rig.camera->Forward(), glm::normalize(-p)), 1, 1e-4);
    }
}

// Pulled in, the camera turns exactly as an unobstructed one would (the steering follows its
// orientation); once the wall is gone it glides back out at the follow rate, never past its place.
TEST(FollowTarget, APulledInCameraKeepsItsTurnAndEasesBackOut) {
    CameraRig clear({0, 0, 0}, {1, 0, 2});
    CameraRig walled({0, 0, 0}, {1, 0, 2});
    SceneObject& wall = walled.physics.Floor(5, {10, 10, 1}, {0, 0, -5});
    for (CameraRig* rig : {&clear, &walled}) {
        // Both cameras start at their place, so any difference between the two rigs comes from the
        // wall.
        rig->camera->SetPosition({0, 3, -10});
        rig->follow->SetOffest({0, 3, -10});
        rig->follow->SetSpeedBoost(2);
    }
    for (int frame = 0; frame < 30; ++frame) {
        clear.physics.Step();
        walled.physics.Step();
        ASSERT_LT(walled.camera->Position().z, -4.5f + 0.3f + 1e-3f) << frame;
        EXPECT_GT(walled.camera->Position().z, -4.5f) << frame; // in front of the wall
        EXPECT_NEAR(glm::dot(walled.camera->Rotation(), clear.camera->Rotation()), 1, 1e-6) << frame;
    }
    walled.physics.GetScene().Destroy(wall);
    // With the ball at rest the camera's place stands still, so a change in distance below is the
    // camera's own movement.
    walled.ball->GetComponent<Body>()->SetVelocity({0, 0, 0});
    walled.physics.Step();
    float last = glm::length(walled.camera->Position() - walled.ball->Position());
    for (int frame = 0; frame < 300; ++frame) {
        walled.physics.Step();
        const float distance = glm::length(walled.camera->Position() - walled.ball->Position());
        // The distance may not shrink from one frame to the next, apart from rounding, so the way
        // out has no swing back.
        EXPECT_GE(distance, last - 1e-4f) << frame;
        EXPECT_LT(distance - last, 0.5f) << frame; // eases, does not jump
        last = distance;
    }
    EXPECT_NEAR(last, glm::length(Vec3{0, 3, -10}), 0.1f);
}

} // namespace
} // namespace rk::test

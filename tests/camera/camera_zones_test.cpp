#include "platform/physics/PhysicsTestScene.h"

#include "ball/Ball.h"
#include "camera/CameraSettings.h"
#include "camera/CameraZones.h"
#include "camera/FollowTarget.h"

#include <gtest/gtest.h>

namespace rk::test {
namespace {

/// A floating ball with a follow camera, and trigger zones the ball is moved into and out of.
struct ZoneRig {
    PhysicsScene physics;
    SceneObject* ball = nullptr;
    FollowTarget* follow = nullptr;

    ZoneRig() {
        ball = &physics.Ball({0, 0, -20});
        ball->AddComponent<Ball>();
        ball->GetComponent<Body>()->SetUseGravity(false);
        SceneObject& camera = physics.Create("Camera");
        camera.SetPosition({0, 5, -30});
        auto f = std::make_unique<FollowTarget>();
        f->targetMove = Ref<SceneObject>(ball);
        f->targetLook = Ref<SceneObject>(ball);
        f->settings = &dynamic_cast<CameraSettings&>(physics.Test().GetEngine().Content().Asset("TestCamera"));
        follow = static_cast<FollowTarget*>(&camera.AddComponent(std::move(f), ComponentTypeOf<FollowTarget>()));
        follow->SetOffest({0, 3, -4});
    }
    /// A position zone of 4 m cube at `at`, with its marker.
    ZonePositionSetter& PositionZone(const char* name, Vec3 at, bool setOffest = false) {
        SceneObject& marker = physics.Create(std::string(name) + " marker");
        marker.SetPosition(at + Vec3(0, 10, 0));
        SceneObject& zone = physics.TriggerBox(at, {4, 4, 4});
        zone.SetName(name);
        auto z = std::make_unique<ZonePositionSetter>();
        z->cameraPosition = Ref<SceneObject>(&marker);
        z->setOffest = setOffest;
        return static_cast<ZonePositionSetter&>(zone.AddComponent(std::move(z), ComponentTypeOf<ZonePositionSetter>()));
    }
    /// A look zone on the same trigger as `zone`, facing a marker of its own.
    ZoneTargetSetter& AddLookZone(Component& zone) {
        SceneObject& marker = physics.Create(zone.Owner().Name() + " look");
        auto z = std::make_unique<ZoneTargetSetter>();
        z->cameraTarget = Ref<SceneObject>(&marker);
        return static_cast<ZoneTargetSetter&>(zone.Owner().AddComponent(std::move(z), ComponentTypeOf<ZoneTargetSetter>()));
    }
    void MoveTo(SceneObject& o, Vec3 at) {
        o.SetPosition(at);
        physics.Step(2);
    }
};

TEST(CameraZones, PositionZoneSendsTheCameraToItsMarkerAndGivesItBack) {
    for (bool setOffest : {false, true}) {
        SCOPED_TRACE(setOffest ? "keeping the relative place" : "restoring the offset");
        ZoneRig rig;
        auto& zone = rig.PositionZone("A", {0, 0, 0}, setOffest);
        rig.physics.Step();
        rig.MoveTo(*rig.ball, {0, 0, 0});
        EXPECT_EQ(rig.follow->TargetMove(), zone.cameraPosition.Get());
        EXPECT_EQ(rig.follow->Offest(), Vec3(0, 0, 0));
        EXPECT_EQ(rig.follow->SpeedBoost(), 2.0f);
        const Vec3 cameraBefore = rig.follow->Owner().Position();
        rig.MoveTo(*rig.ball, {0, 0, 20});
        EXPECT_EQ(rig.follow->TargetMove(), rig.ball);
        EXPECT_EQ(rig.follow->SpeedBoost(), 1.0f);
        if (setOffest) {
            // The offset is the camera's place relative to the ball at the moment it left.
            EXPECT_NEAR(glm::length(rig.follow->Offest() - (cameraBefore - Vec3(0, 0, 20))), 0, 0.3f);
        } else {
            EXPECT_EQ(rig.follow->Offest(), Vec3(0, 3, -4));
        }
    }
}

// Leaving a zone that keeps the camera's place relative to the ball keeps the place it would
// have with nothing in the way: a camera pulled in before a wall at that moment does not go on
// following that close (nor steering differently) once the wall is behind.
TEST(CameraZones, LeavingAZoneKeepsTheUnobstructedPlaceOfAPulledInCamera) {
    ZoneRig clear, walled;
    walled.physics.Floor(5, {10, 12, 1}, {0, 5, -5}); // between the zone and the camera behind it
    for (ZoneRig* rig : {&clear, &walled}) {
        rig->PositionZone("A", {0, 0, 0}, true);
        rig->physics.Step();
        rig->MoveTo(*rig->ball, {0, 0, 0});
    }
    ASSERT_GT(walled.follow->Owner().Position().z, -5.0f); // pulled in before the wall
    ASSERT_LT(clear.follow->Owner().Position().z, -5.0f);
    for (ZoneRig* rig : {&clear, &walled}) rig->MoveTo(*rig->ball, {0, 0, 20});
    EXPECT_NEAR(glm::length(walled.follow->Offest() - clear.follow->Offest()), 0, 1e-4f);
}

TEST(CameraZones, OverlappingZonesRestoreWhatEachSaved) {
    ZoneRig rig;
    auto& a = rig.PositionZone("A", {0, 0, 0});
    rig.PositionZone("B", {3, 0, 0}); // overlaps A between x = 1 and x = 2
    rig.physics.Step();
    rig.MoveTo(*rig.ball, {-1.5f, 0, 0}); // in A
    rig.MoveTo(*rig.ball, {1.5f, 0, 0}); // in A and B
    rig.MoveTo(*rig.ball, {4.5f, 0, 0}); // left A, in B
    EXPECT_EQ(rig.follow->SpeedBoost(), 1.0f); // leaving any position zone resets the boost
    rig.MoveTo(*rig.ball, {20, 0, 0}); // left B
    EXPECT_EQ(rig.follow->TargetMove(), a.cameraPosition.Get());
}

// Two zones that touch, each both a position and a look zone: one teleport crosses from one into
// the other within a physics step, so the zone left must give the camera back before the zone
// entered takes it, or the entered zone would save the other's markers and the leaving zone would
// then hand the camera to the ball.
TEST(CameraZones, CrossingIntoATouchingZoneInOneStepHandsOverAndBack) {
    ZoneRig rig;
    auto& a = rig.PositionZone("A", {0, 0, 0}); // x from -2 to 2
    auto& b = rig.PositionZone("B", {4, 0, 0}); // x from 2 to 6
    auto& aLook = rig.AddLookZone(a);
    auto& bLook = rig.AddLookZone(b);
    rig.physics.Step();
    struct Case {
        const char* name;
        Vec3 to;
        SceneObject* expectedTarget;
        SceneObject* expectedLook;
        float expectedBoost;
        Vec3 expectedOffset;
    };
    for (const Case& c : {Case{"into A", {-1, 0, 0}, a.cameraPosition.Get(), aLook.cameraTarget.Get(), 2, {0, 0, 0}},
                          Case{"A to B in one step", {3, 0, 0}, b.cameraPosition.Get(), bLook.cameraTarget.Get(), 2, {0, 0, 0}},
                          Case{"B back to A in one step", {-1, 0, 0}, a.cameraPosition.Get(), aLook.cameraTarget.Get(), 2, {0, 0, 0}},
                          Case{"A to B again", {3, 0, 0}, b.cameraPosition.Get(), bLook.cameraTarget.Get(), 2, {0, 0, 0}},
                          Case{"out of both", {0, 0, 20}, rig.ball, rig.ball, 1, {0, 3, -4}}}) {
        SCOPED_TRACE(c.name);
        rig.MoveTo(*rig.ball, c.to);
        EXPECT_EQ(rig.follow->TargetMove(), c.expectedTarget);
        EXPECT_EQ(rig.follow->TargetLook(), c.expectedLook);
        EXPECT_EQ(rig.follow->SpeedBoost(), c.expectedBoost);
        EXPECT_EQ(rig.follow->Offest(), c.expectedOffset);
    }
}

TEST(CameraZones, TargetZoneTurnsTheCameraToItsMarker) {
    ZoneRig rig;
    SceneObject& marker = rig.physics.Create("Look here");
    SceneObject& zone = rig.physics.TriggerBox({0, 0, 0}, {4, 4, 4});
    auto z = std::make_unique<ZoneTargetSetter>();
    z->cameraTarget = Ref<SceneObject>(&marker);
    zone.AddComponent(std::move(z), ComponentTypeOf<ZoneTargetSetter>());
    rig.physics.Step();
    rig.MoveTo(*rig.ball, {0, 0, 0});
    EXPECT_EQ(rig.follow->TargetLook(), &marker);
    rig.MoveTo(*rig.ball, {0, 0, 20});
    EXPECT_EQ(rig.follow->TargetLook(), rig.ball);
}

TEST(CameraZones, ACoinPassingThroughChangesNothing) {
    ZoneRig rig;
    rig.PositionZone("A", {0, 0, 0});
    SceneObject& coin = rig.physics.Ball({0, 0, 30}, 0.2f);
    coin.SetName("Coin");
    coin.GetComponent<Body>()->SetUseGravity(false);
    rig.physics.Step();
    rig.MoveTo(coin, {0, 0, 0});
    EXPECT_EQ(rig.follow->TargetMove(), rig.ball);
    EXPECT_EQ(rig.follow->SpeedBoost(), 1.0f);
    rig.MoveTo(coin, {0, 0, 30});
    EXPECT_EQ(rig.follow->TargetMove(), rig.ball);
    EXPECT_EQ(rig.follow->Offest(), Vec3(0, 3, -4));
}

TEST(CameraZones, PositionSetterMovesTheCameraForTheBallOnly) {
    ZoneRig rig;
    SceneObject& marker = rig.physics.Create("Jump");
    marker.SetPosition({7, 8, 9});
    marker.SetRotation(QuatFromEuler({0, 90, 0}));
    auto setter = std::make_unique<CameraPositionSetter>();
    setter->newCameraPosition = Ref<SceneObject>(&marker);
    setter->setRotate = true;
    auto& s = static_cast<CameraPositionSetter&>(
        rig.physics.Create("Setter").AddComponent(std::move(setter), ComponentTypeOf<CameraPositionSetter>()));
    SceneObject& crate = rig.physics.Ball({0, 0, 50});
    rig.physics.Step();
    s.SetCameraPosition(*crate.GetComponent<Collider>());
    EXPECT_NE(rig.follow->Owner().Position(), Vec3(7, 8, 9));
    s.SetCameraPosition(*rig.ball->GetComponent<Collider>());
    EXPECT_EQ(rig.follow->Owner().Position(), Vec3(7, 8, 9));
    EXPECT_NEAR(rig.follow->Owner().Forward().x, 1, 1e-5f);
}

} // namespace
} // namespace rk::test

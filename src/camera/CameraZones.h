#pragma once

#include "platform/core/Component.h"
#include "platform/data/TypeBuilderFwd.h"

namespace rk {

class FollowTarget;

/// A trigger volume that sends the follow camera to a fixed marker, faster, while the ball is
/// inside, and gives the camera back on leaving.
class ZonePositionSetter : public Component {
public:
    Ref<SceneObject> cameraPosition; ///< the marker the camera heads for while the ball is inside
    bool setOffest = false; ///< on leaving, keep the camera's place relative to the ball
    float speedBoost = 2; ///< the camera's boost while the ball is inside
    Ref<FollowTarget> cameraController; ///< the scene's follow camera, found at creation
    Ref<SceneObject> lastTarget; ///< the follow target saved on entry
    Vec3 lastOffest{0, 0, 0}; ///< the offset saved on entry

    void OnCreate() override;
    void OnTriggerEnter(Collider& other) override;
    void OnTriggerExit(Collider& other) override;

    static void Describe(TypeBuilder<ZonePositionSetter>& t);
};

/// A trigger volume that makes the follow camera look at a fixed marker while the ball is inside.
class ZoneTargetSetter : public Component {
public:
    Ref<SceneObject> cameraTarget; ///< the marker to look at while the ball is inside
    Ref<FollowTarget> cameraController; ///< the scene's follow camera, found at creation
    Ref<SceneObject> lastTarget; ///< the look target saved on entry

    void OnCreate() override;
    void OnTriggerEnter(Collider& other) override;
    void OnTriggerExit(Collider& other) override;

    static void Describe(TypeBuilder<ZoneTargetSetter>& t);
};

/// Moves the follow camera at once to a marker (and optionally its rotation) when a wired event
/// passes the ball's collider.
class CameraPositionSetter : public Component {
public:
    Ref<SceneObject> newCameraPosition; ///< the marker the camera jumps to
    bool setRotate = false; ///< also take the marker's rotation
    Ref<FollowTarget> cameraController; ///< the scene's follow camera, found at creation

    void OnCreate() override;
    /// Bound in scene data to a relay's collider event; acts only for the ball.
    void SetCameraPosition(Collider& other);

    static void Describe(TypeBuilder<CameraPositionSetter>& t);
};

} // namespace rk

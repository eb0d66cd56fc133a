/*
 * Lets trigger volumes and a wired event steer the scene's follow camera when the ball is
 * involved. Each component finds the camera once at creation and does nothing without it. The two
 * zones save the camera's current target on entry and hand it back on exit, so an exit relies on
 * the entry before it; the third component moves the camera object itself and saves nothing.
 */
#include "camera/CameraZones.h"

#include "ball/Ball.h"
#include "camera/FollowTarget.h"
#include "platform/core/Scene.h"
#include "platform/data/TypeDescription.h"
#include "platform/physics/Collider.h"
#include "platform/physics/PhysicsCodecs.h"

namespace rk {

namespace {
bool IsBall(Collider& other) { return other.Owner().GetComponent<Ball>() != nullptr; }
} // namespace

void ZonePositionSetter::Describe(TypeBuilder<ZonePositionSetter>& t) {
    t.Field("cameraPosition", &ZonePositionSetter::cameraPosition)
        .Field("setOffest", &ZonePositionSetter::setOffest)
        .Field("speedBoost", &ZonePositionSetter::speedBoost);
}

void ZonePositionSetter::OnCreate() { cameraController = Ref<FollowTarget>(GetScene().Find<FollowTarget>()); }

void ZonePositionSetter::OnTriggerEnter(Collider& other) {
    if (!IsBall(other) || !cameraController) return;
    FollowTarget& camera = *cameraController;
    // The offset and the target must be read before the setters below replace them, or the exit
    // would restore the zone's own values.
    lastOffest = camera.Offest();
    lastTarget = Ref<SceneObject>(camera.TargetMove());
    // A zero offset makes the camera's goal the marker's own position.
    camera.SetOffest({0, 0, 0});
    camera.SetTargetMove(cameraPosition.Get());
    camera.SetSpeedBoost(speedBoost);
}

void ZonePositionSetter::OnTriggerExit(Collider& other) {
    if (!IsBall(other) || !cameraController) return;
    FollowTarget& camera = *cameraController;
    // With setOffest, an unobstructed camera at (0, 8, -10) and a ball at (0, 1, 0) give the new
    // offset (0, 7, -10).
    camera.SetTargetMove(lastTarget.Get());
    // The offset kept is the unobstructed one: a camera pulled in before a wall at this moment
    // must not keep following that close once the wall is behind.
    if (setOffest) camera.SetOffest(camera.UnobstructedPosition() - other.Owner().Position());
    else camera.SetOffest(lastOffest);
    // Goes back to 1, not to a boost saved on entry.
    camera.SetSpeedBoost(1);
}

void ZoneTargetSetter::Describe(TypeBuilder<ZoneTargetSetter>& t) { t.Field("cameraTarget", &ZoneTargetSetter::cameraTarget); }

void ZoneTargetSetter::OnCreate() { cameraController = Ref<FollowTarget>(GetScene().Find<FollowTarget>()); }

void ZoneTargetSetter::OnTriggerEnter(Collider& other) {
    if (!IsBall(other) || !cameraController) return;
    lastTarget = Ref<SceneObject>(cameraController->TargetLook());
    cameraController->SetTargetLook(cameraTarget.Get());
}

void ZoneTargetSetter::OnTriggerExit(Collider& other) {
    if (!IsBall(other) || !cameraController) return;
    cameraController->SetTargetLook(lastTarget.Get());
}

void CameraPositionSetter::Describe(TypeBuilder<CameraPositionSetter>& t) {
    t.Field("newCameraPosition", &CameraPositionSetter::newCameraPosition)
        .Field("setRotate", &CameraPositionSetter::setRotate)
        .Method("SetCameraPosition", &CameraPositionSetter::SetCameraPosition);
}

void CameraPositionSetter::OnCreate() { cameraController = Ref<FollowTarget>(GetScene().Find<FollowTarget>()); }

void CameraPositionSetter::SetCameraPosition(Collider& other) {
    if (!IsBall(other) || !cameraController || !newCameraPosition) return;
    SceneObject& camera = cameraController->Owner();
    // FollowTarget notices that the camera is not where it last put it and glides on from here, so
    // the jump is not undone.
    camera.SetPosition(newCameraPosition->Position());
    if (setRotate) camera.SetRotation(newCameraPosition->Rotation());
}

} // namespace rk

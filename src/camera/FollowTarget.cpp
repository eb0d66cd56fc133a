#include "camera/FollowTarget.h"

#include "platform/core/Scene.h"
#include "platform/core/Time.h"
#include "platform/data/TypeDescription.h"
#include "platform/physics/Body.h"
#include "platform/physics/Physics.h"
#include "platform/physics/PhysicsCodecs.h"
#include "save/SaveKeys.h"
#include "save/SaveSystem.h"

#include <algorithm>
#include <cmath>

namespace rk {

Quat LookRotation(Vec3 forward, Vec3 up, Quat fallback) {
    const float length = glm::length(forward);
    if (length < 1e-6f) return fallback;
    const Vec3 z = forward / length;
    Vec3 x = glm::cross(up, z);
    if (glm::length(x) < 1e-6f) {
        // Looking straight up or down: keep the fallback's right axis.
        x = fallback * kRight;
        x = x - z * glm::dot(x, z);
        if (glm::length(x) < 1e-6f) return fallback;
    }
    x = glm::normalize(x);
    const Vec3 y = glm::cross(z, x);
    return glm::normalize(glm::quat_cast(glm::mat3(x, y, z)));
}

Quat Nlerp(Quat from, Quat to, float t) {
    t = std::clamp(t, 0.0f, 1.0f);
    if (glm::dot(from, to) < 0) to = -to;
    return glm::normalize(from * (1 - t) + to * t);
}

void FollowTarget::Describe(TypeBuilder<FollowTarget>& t) {
    t.Field("targetMove", &FollowTarget::targetMove)
        .Field("targetLook", &FollowTarget::targetLook)
        .Field("settings", &FollowTarget::settings)
        .Field("roll", &FollowTarget::roll);
}

void FollowTarget::OnCreate() {
    targetRigibody = targetMove ? Ref<Body>(targetMove->GetComponent<Body>()) : Ref<Body>();
    if (settings) currentOffest = settings->Offest();
}

void FollowTarget::SetTargetMove(SceneObject* target) {
    if (target && !target->IsDestroyed()) targetMove = Ref<SceneObject>(target);
}

void FollowTarget::SetTargetLook(SceneObject* target) {
    if (target && !target->IsDestroyed()) targetLook = Ref<SceneObject>(target);
}

void FollowTarget::OnLateFrame() {
    if (!targetMove || targetMove->IsDestroyed()) {
        // The follow target is gone: the camera stays where it is for the rest of the scene.
        DestroySelf();
        return;
    }
    const bool rollOff = RollOff();
    roll = targetRigibody && !rollOff ? 5.0f * targetRigibody->Velocity().z : 0.0f;
    if (settings) roll = std::clamp(roll, -settings->MaxRoll(), settings->MaxRoll());

    const float speed = settings ? settings->Speed() : 0.75f;
    // A cut lands on the goal and faces the look target in this frame.
    const bool cut = cutPending_;
    const float rate = cut ? 1.0f : std::clamp(speed * speedBoost_ * GetTime().DeltaTime(), 0.0f, 1.0f);
    cutPending_ = false;
    SceneObject& camera = Owner();
    // The glide runs on the unobstructed place; a camera moved by someone else since the last
    // update (a camera zone's marker) glides on from where it was put.
    const bool movedElsewhere = !hasPlace_ || glm::length(camera.Position() - shownPlace_) > 1e-4f;
    const Vec3 p = movedElsewhere ? camera.Position() : freePlace_;
    const Vec3 goal = targetMove->Position() + currentOffest;
    const Vec3 q = p + (goal - p) * rate;
    freePlace_ = q;
    shownPlace_ = PulledIn(q, cut || movedElsewhere ? 1.0f : rate);
    hasPlace_ = true;
    camera.SetPosition(shownPlace_);

    // The look target is always set in levels; without one (or standing on it) the camera
    // keeps facing where it faces and only the roll changes. It faces it as seen from the
    // unobstructed place, which lies on the same line through the look target as the pulled-in
    // one: the pull-in never turns the camera, nor the steering that follows its orientation.
    const Quat current = camera.Rotation();
    const Vec3 look = targetLook ? targetLook->Position() - q : current * kForward;
    const Quat desired = LookRotation(look, kUp, current) * QuatFromEuler({0, 0, roll});
    camera.SetRotation(Nlerp(current, desired, rate));
}

bool FollowTarget::RollOff() {
    // Looked at every frame, so the switch on the Accessibility page works in the level at once;
    // read again only after a save, as nothing else changes it.
    const SaveSystem save = SaveSystem::Of(*this);
    const unsigned long revision = save.Revision();
    if (!rollOffRead_ || revision != rollOffRevision_) {
        rollOff_ = save.LoadBool(SaveKeys::kCameraRollOff);
        rollOffRevision_ = revision;
        rollOffRead_ = true;
    }
    return rollOff_;
}

Vec3 FollowTarget::UnobstructedPosition() const {
    const bool shownByThis = hasPlace_ && glm::length(Owner().Position() - shownPlace_) <= 1e-4f;
    return shownByThis ? freePlace_ : Owner().Position();
}

Vec3 FollowTarget::PulledIn(Vec3 place, float easeOut) {
    if (!settings || !(settings->PullInRadius() > 0)) return place;
    const SceneObject* from = targetLook ? targetLook.Get() : targetMove.Get();
    const Vec3 origin = from->Position();
    const Vec3 ray = place - origin;
    const float full = glm::length(ray);
    if (full < 1e-4f) return place;
    // Out again only at the follow rate, from where the last pull-in left the camera.
    float reach = pulled_ ? pulledDistance_ + (full - pulledDistance_) * easeOut : full;
    reach = std::min(reach, full);
    RaycastHit hit;
    if (Physics::SphereCast(GetScene(), origin, settings->PullInRadius(), ray, reach, settings->PullInLayers(),
                            QueryTriggerInteraction::Ignore, &hit, from->GetComponent<Body>()))
        reach = hit.distance;
    pulled_ = reach < full - 1e-4f;
    pulledDistance_ = reach;
    return origin + ray * (reach / full);
}

} // namespace rk

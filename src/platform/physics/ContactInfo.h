#pragma once

#include "platform/core/Math.h"

namespace rk {

class Body;
class Collider;
class SceneObject;

/// One side's view of a contact between two colliders, passed to OnContact and OnContactEnd.
/// The pointers are valid during the notice only (an earlier listener may have disabled or
/// requested the destruction of the other object: it still exists until the end of the frame).
struct ContactInfo {
    /// Own body velocity minus the other's (a static collider counts as still, a collider moved
    /// by code as moving at its own speed), captured before the physics step in which the
    /// contact began; for the end notice, the same difference after the step in which it ended.
    Vec3 relativeVelocity{0, 0, 0};
    /// A contact point in world space, and the contact normal pointing from the other collider
    /// toward this one (both zero in an end notice).
    Vec3 point{0, 0, 0};
    Vec3 normal{0, 0, 0};
    /// This side's collider.
    Collider* thisCollider = nullptr;
    /// The other side: its collider, that collider's object, and the Body that moves it (nullptr
    /// for a static collider).
    Collider* otherCollider = nullptr;
    SceneObject* otherObject = nullptr;
    Body* otherBody = nullptr;
};

} // namespace rk

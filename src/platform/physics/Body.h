#pragma once

#include "platform/core/Component.h"
#include "platform/core/Math.h"
#include "platform/data/TypeBuilderFwd.h"
#include "platform/physics/PhysicsEnums.h"

#include <memory>

namespace rk {

class PhysicsWorld;
struct BodyState;

/// The rigid body of a scene object: it moves the object by the simulation, with the colliders
/// on the object and its children as its shape. Dynamic by default; kinematic bodies follow
/// their object's transform instead (code moves them). While the body is active and enabled it
/// is part of the scene's PhysicsWorld; otherwise its colliders are static colliders.
///
/// Pushes (forces, torques, impulses, velocity and position writes, switches) wake a sleeping
/// body. Continuous forces and torques act on the next physics step only and are then cleared;
/// added during a frame with no physics step, they add up until the next step.
class Body : public Component {
public:
    Body();
    ~Body() override;

    void OnEnable() override; // joins the world with its colliders
    void OnDisable() override; // leaves it; its contacts and trigger overlaps end first, with notices

    /// Mass in kilograms (values below 1e-7 are raised to it).
    float Mass() const { return mass; }
    void SetMass(float value);

    /// Linear velocity in world units per second; writes drop the frozen axes.
    Vec3 Velocity() const;
    void SetVelocity(Vec3 value);
    /// Angular velocity in radians per second, world axes; writes drop the frozen axes.
    Vec3 AngularVelocity() const;
    void SetAngularVelocity(Vec3 value);

    /// Whether the world's gravity accelerates this body.
    bool UseGravity() const { return useGravity; }
    void SetUseGravity(bool value);

    /// A kinematic body ignores forces and follows its object's transform (moved by code).
    bool IsKinematic() const { return isKinematic; }
    void SetKinematic(bool value);
    /// How the simulation sees the moves of a kinematic body.
    KinematicMotion Motion() const { return kinematicMotion; }
    void SetMotion(KinematicMotion value) { kinematicMotion = value; }

    /// Frozen position and rotation axes (world axes): forces, impulses and contacts leave them.
    BodyConstraints Constraints() const { return constraints; }
    void SetConstraints(BodyConstraints value);

    /// Cap on the angular speed, radians per second, applied after every step's contacts.
    float MaxAngularVelocity() const { return maxAngularVelocity; }
    void SetMaxAngularVelocity(float value);

    /// Linear and angular drag: each step velocity is multiplied by 1 / (1 + drag × dt).
    float Drag() const { return drag; }
    void SetDrag(float value);
    float AngularDrag() const { return angularDrag; }
    void SetAngularDrag(float value);

    /// When set, the object's transform is placed every frame between the last two physics
    /// poses, so motion looks smooth at any frame rate (one physics step behind).
    bool Interpolate() const { return interpolate; }
    void SetInterpolate(bool value) { interpolate = value; }

    /// Discrete or swept (for small fast bodies) collision detection.
    CollisionDetection Detection() const { return collisionDetection; }
    void SetDetection(CollisionDetection value);

    /// Whether the body may fall asleep after resting for a while (a sleeping body costs
    /// nothing per step and wakes on any push or when something hits it).
    bool SleepingAllowed() const { return allowSleep; }
    void SetSleepingAllowed(bool value);
    bool IsSleeping() const;
    void WakeUp();

    /// The pose of the body in the simulation (the last physics step's; the object's transform
    /// may lag behind it with interpolation).
    Vec3 Position() const;
    Quat Rotation() const;
    /// Places the body (and its object) at once, keeping its velocity; no sweep in between.
    void SetPosition(Vec3 position);
    void SetRotation(Quat rotation);

    /// A continuous force (newtons, world axes) through the centre of mass for the next step.
    void AddForce(Vec3 force);
    /// A continuous torque (world axes) for the next step; the step scales it by the inertia.
    void AddTorque(Vec3 torque);
    /// An instant change of momentum; velocity changes by impulse / mass at once.
    void AddImpulse(Vec3 impulse);
    /// A continuous force for the next step of `force × (1 − d / radius)` pointing away from
    /// `center`, where d is the distance of the body's centre from it; nothing beyond `radius`.
    /// `upwardsModifier` moves the apparent centre down by that much (lifts what it throws).
    /// Scale `force` by the body's mass to throw light and heavy bodies alike.
    void AddExplosionForce(float force, Vec3 center, float radius, float upwardsModifier = 0);

    static void Describe(TypeBuilder<Body>& t);

private:
    friend class PhysicsWorld;

    float mass = 1;
    float drag = 0;
    float angularDrag = 0.05f;
    bool useGravity = true;
    bool isKinematic = false;
    KinematicMotion kinematicMotion = KinematicMotion::Auto;
    bool interpolate = false;
    CollisionDetection collisionDetection = CollisionDetection::Discrete;
    BodyConstraints constraints = BodyConstraints::None;
    float maxAngularVelocity = 7;
    bool allowSleep = true;

    PhysicsWorld* world_ = nullptr;
    std::unique_ptr<BodyState> state_;
};

} // namespace rk

/*
 * Joins a scene object's physics settings to a Bullet rigid body. The settings live in plain
 * fields that hold their values at all times, while state_ exists only as long as the body is in a
 * PhysicsWorld, entered and left through OnEnable() and OnDisable(). Setters store the field first
 * and then have the world apply it when state_ is set. Without state_, forces and velocities are
 * dropped and the pose is the owner's. The code relies on world_ being set whenever state_ is.
 */
#include "platform/physics/Body.h"

#include "BodyState.h"
#include "BulletConvert.h"
#include "platform/data/TypeDescription.h"
#include "platform/physics/PhysicsCodecs.h"
#include "platform/physics/PhysicsWorld.h"

#include <algorithm>
#include <cmath>

namespace rk {

Body::Body() = default;

Body::~Body() {
    // Normally OnDisable has taken the body out already; here nobody is told.
    if (world_) world_->RemoveBody(*this, false);
}

void Body::OnEnable() {
    // When the scene has no physics world, the body stays without state and its methods take their
    // fallback paths.
    if (PhysicsWorld* world = PhysicsWorld::Of(GetScene())) world->AddBody(*this);
}

void Body::OnDisable() {
    if (world_) world_->RemoveBody(*this);
}

void Body::SetMass(float value) {
    // Bullet treats a mass of zero as a static object, so zero and negative values become 1e-7.
    mass = std::max(value, 1e-7f);
    if (state_) {
        world_->ApplyBodySettings(*this);
        // Bullet does not simulate a sleeping body, so without waking it the change would not show
        // until something else did.
        state_->rigidBody->activate(true);
    }
}

Vec3 Body::Velocity() const {
    if (!state_) return {0, 0, 0};
    if (isKinematic) return state_->kinematicVelocity;
    return ToVec3(state_->rigidBody->getLinearVelocity());
}

void Body::SetVelocity(Vec3 value) {
    if (!state_ || isKinematic) return;
    btRigidBody& rb = *state_->rigidBody;
    // Bullet stores the velocity as given, so the factor is applied here: (3, 2, 0) with a factor
    // of (1, 0, 1) becomes (3, 0, 0).
    rb.setLinearVelocity(ToBt(value) * rb.getLinearFactor());
    rb.activate(true);
    state_->Stir();
}

Vec3 Body::AngularVelocity() const {
    if (!state_ || isKinematic) return {0, 0, 0};
    return ToVec3(state_->rigidBody->getAngularVelocity());
}

void Body::SetAngularVelocity(Vec3 value) {
    if (!state_ || isKinematic) return;
    btRigidBody& rb = *state_->rigidBody;
    rb.setAngularVelocity(ToBt(value) * rb.getAngularFactor());
    rb.activate(true);
}

void Body::SetUseGravity(bool value) {
    useGravity = value;
    if (state_) {
        world_->ApplyBodySettings(*this);
        state_->rigidBody->activate(true);
    }
}

void Body::SetKinematic(bool value) {
    // An unchanged value returns early, since a switch rebuilds the body instead of only
    // reapplying its settings.
    if (isKinematic == value) return;
    isKinematic = value;
    if (state_) world_->RebuildBody(*this);
}

void Body::SetConstraints(BodyConstraints value) {
    constraints = value;
    if (!state_) return;
    // Has to come before the multiplications below, which need the factors of the new constraints.
    world_->ApplyBodySettings(*this);
    btRigidBody& rb = *state_->rigidBody;
    // The factors filter pushes and contacts only: velocity along a newly frozen axis stops here.
    rb.setLinearVelocity(rb.getLinearVelocity() * rb.getLinearFactor());
    rb.setAngularVelocity(rb.getAngularVelocity() * rb.getAngularFactor());
    rb.activate(true);
    state_->Stir();
}

void Body::SetMaxAngularVelocity(float value) { maxAngularVelocity = std::max(value, 0.0f); }

void Body::SetDrag(float value) {
    drag = std::max(value, 0.0f);
    if (state_) world_->ApplyBodySettings(*this);
}

void Body::SetAngularDrag(float value) {
    angularDrag = std::max(value, 0.0f);
    if (state_) world_->ApplyBodySettings(*this);
}

void Body::SetDetection(CollisionDetection value) {
    collisionDetection = value;
    if (state_) world_->ApplyBodySettings(*this);
}

void Body::SetSleepingAllowed(bool value) {
    allowSleep = value;
    if (state_) {
        world_->ApplyBodySettings(*this);
        state_->rigidBody->activate(true);
    }
}

// A body that only wants to deactivate is not counted as asleep yet.
bool Body::IsSleeping() const { return state_ && state_->rigidBody->getActivationState() == ISLAND_SLEEPING; }

void Body::WakeUp() {
    if (state_) state_->rigidBody->activate(true);
}

Vec3 Body::Position() const { return state_ ? state_->current.position : Owner().Position(); }

Quat Body::Rotation() const { return state_ ? state_->current.rotation : Owner().Rotation(); }

void Body::SetPosition(Vec3 position) {
    // PlaceBody() takes a whole pose, so the half that is not being changed is taken from the
    // current state.
    if (state_) world_->PlaceBody(*this, {position, state_->current.rotation});
    else Owner().SetPosition(position);
}

void Body::SetRotation(Quat rotation) {
    if (state_) world_->PlaceBody(*this, {state_->current.position, glm::normalize(rotation)});
    else Owner().SetRotation(rotation);
}

void Body::AddForce(Vec3 force) {
    if (!state_ || isKinematic) return;
    state_->rigidBody->activate(true);
    // Bullet accumulates forces and applies them over the simulation step, whereas the impulse in
    // AddImpulse() changes velocity at once: 10 on a mass of 2 adds 5.
    state_->rigidBody->applyCentralForce(ToBt(force));
}

void Body::AddTorque(Vec3 torque) {
    if (!state_ || isKinematic) return;
    state_->rigidBody->activate(true);
    state_->rigidBody->applyTorque(ToBt(torque));
}

void Body::AddImpulse(Vec3 impulse) {
    if (!state_ || isKinematic) return;
    state_->rigidBody->activate(true);
    state_->rigidBody->applyCentralImpulse(ToBt(impulse));
    state_->Stir();
}

void Body::AddExplosionForce(float force, Vec3 center, float radius, float upwardsModifier) {
    if (!state_ || isKinematic) return;
    const Vec3 position = Position();
    const float distance = glm::length(position - center);
    if (radius > 0 && distance > radius) return;
    // Strength falls linearly from the centre: at distance 4 with radius 10, a force of 500
    // becomes 300. A radius of zero or less means unlimited range at full force.
    const float falloff = radius > 0 ? 1.0f - distance / radius : 1.0f;
    // Lowering the centre tilts only the direction; the falloff uses the real distance. For a body
    // 3 units to the side and a modifier of 4, the push points 0.6 sideways and 0.8 up.
    Vec3 away = position - (center - kUp * upwardsModifier);
    const float length = glm::length(away);
    // A body at the lowered centre has no direction of its own, so it is pushed straight up rather
    // than divided by a length near zero.
    away = length > 1e-6f ? away / length : kUp;
    AddForce(away * (force * falloff));
}

void Body::Describe(TypeBuilder<Body>& t) {
    // Each limit belongs to the field named just before it, so a new field must not be put between
    // the two. Fields are bound directly as members, not through the setters and their clamping.
    t.Field("mass", &Body::mass)
        .Above(0)
        .Field("drag", &Body::drag)
        .Min(0)
        .Field("angularDrag", &Body::angularDrag)
        .Min(0)
        .Field("useGravity", &Body::useGravity)
        .Field("isKinematic", &Body::isKinematic)
        .Field("kinematicMotion", &Body::kinematicMotion)
        .Field("interpolate", &Body::interpolate)
        .Field("collisionDetection", &Body::collisionDetection)
        .Field("constraints", &Body::constraints)
        .Field("maxAngularVelocity", &Body::maxAngularVelocity)
        .Min(0)
        .Field("allowSleep", &Body::allowSleep);
}

void FieldCodec<BodyConstraints>::Read(const Json& value, BodyConstraints& out, ReadContext& context) {
    std::string names;
    for (const auto& e : kBodyConstraintNames) names += (names.empty() ? "" : ", ") + std::string(e.name);
    if (!value.is_array()) context.Fail("a list of freezes from " + names, value);
    BodyConstraints set = BodyConstraints::None;
    for (const Json& item : value) {
        const auto* found = item.is_string() ? std::find_if(std::begin(kBodyConstraintNames), std::end(kBodyConstraintNames),
                                                            [&](const auto& e) { return e.name == item.get_ref<const std::string&>(); })
                                             : std::end(kBodyConstraintNames);
        // Relies on Fail() not returning, because `found` is dereferenced next. Items that are not
        // strings end up here too.
        if (found == std::end(kBodyConstraintNames)) context.Fail("one of " + names, item);
        set = set | found->value;
    }
    // Written only after the whole list was accepted. An empty list gives None.
    out = set;
}

} // namespace rk

/*
 * Keeps a collider's place in its scene's physics world in step with the component: enabling adds
 * it, disabling or destruction removes it. Setters that change the shape or the trigger role take
 * it out and add it again, while friction and bounciness are applied without a rebuild. Outside a
 * world the setters only store their value.
 */
#include "platform/physics/Collider.h"

#include "ColliderState.h"
#include "platform/data/TypeDescription.h"
#include "platform/physics/PhysicsCodecs.h"
#include "platform/physics/PhysicsWorld.h"

#include <btBulletCollisionCommon.h>

namespace rk {

Collider::Collider() = default;

Collider::~Collider() {
    // Normally OnDisable has taken the collider out already; here nobody is told.
    if (world_) world_->RemoveCollider(*this, false);
}

void Collider::OnEnable() {
    if (PhysicsWorld* world = PhysicsWorld::Of(GetScene())) world->AddCollider(*this);
}

void Collider::OnDisable() {
    if (world_) world_->RemoveCollider(*this);
}

void Collider::SetTrigger(bool value) {
    // Without this check, writing the same value would end the collider's contacts and begin them
    // again.
    if (isTrigger == value) return;
    isTrigger = value;
    Rebuild();
}

void Collider::SetCenter(Vec3 value) {
    center = value;
    Rebuild();
}

void Collider::SetFriction(float value) {
    friction = value;
    if (world_) world_->ApplyMaterial(*this);
}

void Collider::SetBounciness(float value) {
    bounciness = value;
    if (world_) world_->ApplyMaterial(*this);
}

Body* Collider::AttachedBody() const { return state_ ? state_->body : nullptr; }

void Collider::Rebuild() {
    if (!world_) return;
    PhysicsWorld* world = world_;
    world->RemoveCollider(*this);
    // Removal raises end notices whose handlers may disable this collider, so its state is asked
    // only afterwards.
    if (IsActiveAndEnabled()) world->AddCollider(*this);
}

void Collider::Describe(TypeBuilder<Collider>& t) {
    t.Field("isTrigger", &Collider::isTrigger)
        .Field("center", &Collider::center)
        .Field("friction", &Collider::friction)
        .Min(0)
        .Field("bounciness", &Collider::bounciness)
        .Min(0)
        .Max(1)
        .Field("kinematicMotion", &Collider::kinematicMotion);
}

} // namespace rk

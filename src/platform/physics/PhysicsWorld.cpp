/*
 * Mirrors a scene's bodies and colliders in a Bullet world, steps it and writes the results back
 * to the scene objects. A collider joins the nearest Body in play on its object or an ancestor;
 * without one it becomes a static object. PhysicsStep takes in moves made by code, steps Bullet,
 * writes poses back and then updates the contacts; AfterPhysicsSteps places interpolated bodies
 * between their last two poses. Stamps of the transform chain tell code moves from the world's own
 * writes, so a write to an object's pose must be followed by a fresh stamp.
 */
#include "platform/physics/PhysicsWorld.h"

#include "BodyState.h"
#include "BulletConvert.h"
#include "BulletWorld.h"
#include "ColliderState.h"
#include "ContactTracker.h"
#include "platform/core/Log.h"
#include "platform/core/Time.h"
#include "platform/physics/Body.h"
#include "platform/physics/Collider.h"

#include <algorithm>
#include <cassert>
#include <cmath>

namespace rk {

namespace {

// Changes whenever the object or a parent is moved, or the object moves to another parent.
std::uint64_t ChainStamp(const SceneObject& object) {
    std::uint64_t h = 1469598103934665603ull;
    for (const SceneObject* o = &object; o; o = o->Parent()) {
        h = (h ^ o->TransformVersion()) * 1099511628211ull;
        // The address is mixed in along with the version, so that a change to a parent whose
        // version happens to be equal still alters the stamp.
        h = (h ^ reinterpret_cast<std::uintptr_t>(o)) * 1099511628211ull;
    }
    return h;
}

Pose ObjectPose(const SceneObject& object) { return {object.Position(), object.Rotation()}; }

// The collider's pose from its object's world transform (`scale` the object's LossyScale()).
Pose ColliderPose(const Collider& collider, Vec3& scale) {
    Vec3 position;
    Quat rotation;
    collider.Owner().WorldTransform(position, rotation, scale);
    // As the object's TransformPoint works it out.
    return {position + rotation * (scale * collider.Center()), rotation};
}

Pose ColliderPose(const Collider& collider) {
    Vec3 scale;
    return ColliderPose(collider, scale);
}

btTransform ToBt(const Pose& pose) { return rk::ToBt(pose.position, pose.rotation); }

Pose FromBt(const btTransform& transform) { return {ToVec3(transform.getOrigin()), ToQuat(transform.getRotation())}; }

// Bullet damps by v ×= (1 − d)^dt; the engine's drag means v ×= 1 / (1 + drag × dt) per step.
btScalar BulletDamping(float drag, float dt) {
    if (drag <= 0) return 0;
    // Setting (1 − d)^dt equal to 1 / (1 + drag × dt) and solving for d gives this line. With drag
    // 1 and dt 0.02, d is 1 − 1.02^−50, about 0.63, and one step then multiplies the velocity by 1
    // / 1.02. The result depends on dt, so it must be worked out again when the step length
    // changes.
    return static_cast<btScalar>(1.0 - std::pow(1.0 + static_cast<double>(drag) * dt, -1.0 / dt));
}

// Bullet scales the effect of forces and impulses on each world axis by this factor, so 0 freezes
// the axis. FreezePositionX with FreezePositionZ gives (0, 1, 0), which leaves only vertical
// motion.
btVector3 LinearFactor(BodyConstraints c) {
    return {HasConstraint(c, BodyConstraints::FreezePositionX) ? 0.0f : 1.0f,
            HasConstraint(c, BodyConstraints::FreezePositionY) ? 0.0f : 1.0f,
            HasConstraint(c, BodyConstraints::FreezePositionZ) ? 0.0f : 1.0f};
}

// The same for turning about the world axes; FreezeRotation gives (0, 0, 0).
btVector3 AngularFactor(BodyConstraints c) {
    return {HasConstraint(c, BodyConstraints::FreezeRotationX) ? 0.0f : 1.0f,
            HasConstraint(c, BodyConstraints::FreezeRotationY) ? 0.0f : 1.0f,
            HasConstraint(c, BodyConstraints::FreezeRotationZ) ? 0.0f : 1.0f};
}

// Decides whether a collider's shape can be used without its offset. The first limit is on the
// squared length, so an offset of up to 1e-6 counts as none; each element of the rotation matrix
// may differ from the identity by 1e-5.
bool IsIdentity(const btTransform& t) {
    if (t.getOrigin().length2() > 1e-12f) return false;
    const btMatrix3x3& m = t.getBasis();
    for (int r = 0; r < 3; ++r)
        for (int c = 0; c < 3; ++c)
            if (std::abs(m[r][c] - (r == c ? 1.0f : 0.0f)) > 1e-5f) return false;
    return true;
}

// Places a kinematic object at `target` coming from `last`; the interpolation transform is what
// Bullet derives the object's velocity from at the start of the step.
void MoveKinematic(btCollisionObject& object, const Pose& last, const Pose& target, KinematicMotion motion, float dt) {
    const btTransform to = ToBt(target);
    object.setWorldTransform(to);
    switch (motion) {
    case KinematicMotion::Teleport:
        // With both transforms equal, Bullet derives zero velocity from the move.
        object.setInterpolationWorldTransform(to);
        break;
    case KinematicMotion::Velocity:
        object.setInterpolationWorldTransform(ToBt(last));
        break;
    case KinematicMotion::Auto: {
        // Keep only the tilting part of the rotation as velocity: from a previous rotation
        // that differs from the target by the tilt alone, Bullet derives exactly that.
        const Quat delta = glm::normalize(target.rotation * glm::inverse(last.rotation));
        const btQuaternion d = rk::ToBt(delta);
        btScalar angle = d.getAngle();
        btVector3 axis = d.getAxis();
        // The angle comes as 0 to 2π; above π the turn is shorter the other way round. A turn of
        // 350 degrees becomes −10 degrees, which avoids a huge false velocity.
        if (angle > SIMD_PI) angle -= SIMD_2_PI;
        btVector3 omega = axis * (angle / dt);
        // Dropping the y part removes the spin about the vertical axis and leaves the tilt.
        omega.setY(0);
        const btScalar speed = omega.length();
        btQuaternion previous = rk::ToBt(target.rotation);
        // Turns the target back by one step of the tilt: an omega of (0.5, 0, 0) with dt 0.02 puts
        // the previous rotation 0.01 radians back about x. When only spin is left out there is no
        // axis to divide by, and the previous rotation stays equal to the target.
        if (speed > 1e-9f) previous = btQuaternion(omega / speed, -speed * dt) * previous;
        // The previous pose takes the target's origin, so the translation gives no linear
        // velocity.
        object.setInterpolationWorldTransform(btTransform(previous, to.getOrigin()));
        break;
    }
    }
}

} // namespace

PhysicsWorld::PhysicsWorld(Scene& scene, LayerList layers) : scene_(scene), layers_(std::move(layers)) {
    // Each row holds one bit per layer, and all pairs collide until the content's list excludes
    // them.
    matrix_.fill(0xffffffffu);
    for (const auto& [a, b] : layers_.ignoredPairs) {
        // Indices outside 0..31 are passed over, since they would reach past the matrix or shift
        // by more than the width of the row.
        if (a < 0 || a > 31 || b < 0 || b > 31) continue;
        // Both rows are changed to keep the matrix symmetric: the pair (2, 5) clears bit 5 of row
        // 2 and bit 2 of row 5, so LayersCollide gives the same answer in either order.
        matrix_[static_cast<size_t>(a)] &= ~(1u << b);
        matrix_[static_cast<size_t>(b)] &= ~(1u << a);
    }
    bullet_ = std::make_unique<BulletParts>(matrix_);
    contacts_ = std::make_unique<ContactTracker>(*this);
}

PhysicsWorld::~PhysicsWorld() {
    // Normally the scene's objects have left already; whatever remains leaves silently.
    noticesEnabled_ = false;
    // Makes RemoveBody stop before it puts the body's colliders back as static ones. Bodies go
    // first, and each removal shortens its list, so both loops come to an end.
    tearingDown_ = true;
    while (!bodies_.empty()) RemoveBody(*bodies_.back());
    while (!statics_.empty()) RemoveCollider(*statics_.back(), false);
}

void PhysicsWorld::SetGravity(Vec3 gravity) {
    gravity_ = gravity;
    bullet_->world->setGravity(rk::ToBt(gravity));
    // Bullet's own setGravity leaves sleeping bodies out. They get the new value here and are
    // woken, as a body resting under the old gravity may have to start moving.
    for (Body* b : bodies_) {
        if (b->isKinematic || !b->useGravity) continue;
        b->state_->rigidBody->setGravity(rk::ToBt(gravity));
        b->state_->rigidBody->activate(true);
    }
}

LayerMask PhysicsWorld::MaskOf(std::initializer_list<std::string_view> names) const {
    LayerMask mask;
    // An index outside 0..31 adds no bit, so such a name leaves the mask as it was.
    for (std::string_view n : names) mask = mask | LayerMask::Of(layers_.IndexOf(n));
    return mask;
}

bool PhysicsWorld::LayersCollide(int a, int b) const {
    // A layer outside the matrix collides with nothing.
    if (a < 0 || a > 31 || b < 0 || b > 31) return false;
    return (matrix_[static_cast<size_t>(a)] >> b & 1u) != 0;
}

size_t PhysicsWorld::TouchingPairCount() const { return contacts_->LiveCount(); }

// ---------------------------------------------------------------------------------------------
// Bodies

Body* PhysicsWorld::FindBodyFor(const Collider& collider) const {
    for (const SceneObject* o = &collider.Owner(); o; o = o->Parent()) {
        Body* body = o->GetComponent<Body>();
        // The search starts at the collider's own object and the nearest body wins. A Body without
        // state in this world, such as a disabled one, is passed over, so its colliders can join a
        // body further up.
        if (body && body->state_ && body->world_ == this) return body;
    }
    return nullptr;
}

// Registers the body with an empty shape first, then takes over colliders that are already in play
// as static ones or under a body further up. The body must have its state before that, because
// FindBodyFor only finds bodies that have one.
void PhysicsWorld::AddBody(Body& body) {
    if (body.state_) return;
    body.world_ = this;
    body.state_ = std::make_unique<BodyState>();
    BodyState& st = *body.state_;
    SceneObject& owner = body.Owner();
    st.record.kind = WorldObject::Kind::BodySolid;
    st.record.body = &body;
    st.record.layer = owner.Layer();
    st.record.dynamic = !body.isKinematic;
    st.owner = &owner;
    // A Bullet body needs a shape even while it has no solid collider; this one stands in until
    // BuildBodyShape finds something better.
    st.empty = std::make_unique<btEmptyShape>();
    const Pose pose = ObjectPose(owner);
    st.previous = st.current = st.written = pose;
    st.stamp = ChainStamp(owner);
    // Mass 0 is only the starting value; ApplyBodySettings sets the real mass before the body
    // enters the Bullet world.
    btRigidBody::btRigidBodyConstructionInfo info(0, nullptr, st.empty.get(), btVector3(0, 0, 0));
    st.rigidBody = std::make_unique<btRigidBody>(info);
    st.rigidBody->setWorldTransform(ToBt(pose));
    st.rigidBody->setInterpolationWorldTransform(ToBt(pose));
    st.currentTransform = st.rigidBody->getWorldTransform();
    st.rigidBody->setUserPointer(&st.record);
    // The index lets RemoveBody take the entry out without a search. The lists bodies_ and states_
    // run in parallel and must change together.
    st.listIndex = static_cast<int>(bodies_.size());
    bodies_.push_back(&body);
    states_.push_back(&st);

    // Colliders of the object and its children that now move with this body.
    std::vector<Collider*> joining;
    // The whole subtree is gathered before anything is moved, because the notices raised by
    // RemoveCollider can run handlers that change the scene.
    std::vector<const SceneObject*> stack{&owner};
    while (!stack.empty()) {
        const SceneObject* o = stack.back();
        stack.pop_back();
        for (size_t i = 0; i < o->ComponentCount(); ++i)
            if (auto* c = dynamic_cast<Collider*>(&o->ComponentAt(i)); c && c->state_ && c->world_ == this) joining.push_back(c);
        for (size_t i = 0; i < o->ChildCount(); ++i) stack.push_back(&o->Child(i));
    }
    for (Collider* c : joining) {
        if (!body.state_) return; // a notice disabled the body meanwhile
        // Leaves alone a collider that has a nearer body, and one that has already joined this
        // body.
        if (FindBodyFor(*c) != &body || c->state_->body == &body) continue;
        RemoveCollider(*c);
        // Checked after the removal, since a handler of its notices may have disabled the
        // collider.
        if (c->IsActiveAndEnabled()) AddCollider(*c);
    }
    // Each solid collider that joined has already built the shape and put the body into the world.
    // This covers a body with no collider or with triggers only.
    if (body.state_ && !body.state_->rigidBody->isInWorld()) BuildBodyShape(body);
}

// Takes the body and its colliders out in a fixed order: contact pairs while the ids still exist,
// Bullet objects while their shapes still exist, then the states, and notices last, when handlers
// find the lists consistent. With notify false the colliders stay out of the world as well.
void PhysicsWorld::RemoveBody(Body& body, bool notify) {
    if (!body.state_) return;
    BodyState& st = *body.state_;
    // A copy, because the list goes with the body's state while the colliders are still needed
    // afterwards.
    const std::vector<Collider*> colliders = st.colliders;
    std::vector<ContactTracker::Pair> ended;
    for (Collider* c : colliders) contacts_->TakePairsOf(c->state_->id, ended);
    for (Collider* c : colliders) {
        if (c->state_->object) bullet_->world->removeCollisionObject(c->state_->object.get());
    }
    if (st.rigidBody->isInWorld()) bullet_->world->removeRigidBody(st.rigidBody.get());
    for (Collider* c : colliders) {
        c->state_.reset();
        c->world_ = nullptr;
        --colliderCount_;
    }
    // The last entry fills the gap, so removing index 1 of 4 moves entry 3 to index 1 and updates
    // its stored index. When the body is itself the last, it is copied onto itself and then
    // popped.
    Body* last = bodies_.back();
    bodies_[static_cast<size_t>(st.listIndex)] = last;
    states_[static_cast<size_t>(st.listIndex)] = last->state_.get();
    last->state_->listIndex = st.listIndex;
    bodies_.pop_back();
    states_.pop_back();
    body.state_.reset();
    body.world_ = nullptr;
    if (!notify || tearingDown_) return;
    contacts_->RaiseEnds(ended);
    // Colliders that stay in play become static (or join a body further up).
    for (Collider* c : colliders)
        if (c->IsActiveAndEnabled() && !c->state_) AddCollider(*c);
}

// Goes through a full removal and addition: in between, the colliders still in play become static,
// and AddBody then collects them again. The removal raises notices, so the body's enabled state is
// checked after it.
void PhysicsWorld::RebuildBody(Body& body) {
    if (!body.state_) return;
    RemoveBody(body);
    if (body.IsActiveAndEnabled()) AddBody(body);
}

// Gives the rigid body a shape made of its current solid colliders and puts it back into the
// world. It has to run whenever a solid collider joins or leaves, because the compound points to
// shapes that the colliders own.
void PhysicsWorld::BuildBodyShape(Body& body) {
    BodyState& st = *body.state_;
    btRigidBody& rb = *st.rigidBody;
    // The body leaves the world while its shape changes, so that Bullet keeps no bounds or
    // contacts of the old shape.
    if (rb.isInWorld()) bullet_->world->removeRigidBody(&rb);

    std::vector<Collider*> solids;
    for (Collider* c : st.colliders)
        if (!c->isTrigger && c->state_->shape) solids.push_back(c);
    st.record.collider = nullptr;
    st.record.children.clear();
    std::unique_ptr<btCompoundShape> compound;
    btCollisionShape* shape = st.empty.get();
    // A single collider without offset lends its shape directly and is named in the record. In
    // other cases a compound carries the offsets.
    if (solids.size() == 1 && IsIdentity(solids[0]->state_->localToBody)) {
        shape = solids[0]->state_->shape.get();
        st.record.collider = solids[0];
        st.record.colliderId = solids[0]->state_->id;
    } else if (!solids.empty()) {
        compound = std::make_unique<btCompoundShape>(true, static_cast<int>(solids.size()));
        for (Collider* c : solids) {
            compound->addChildShape(c->state_->localToBody, c->state_->shape.get());
            // The children are recorded in the order of the compound's child shapes, so that a
            // child index reported by Bullet leads back to its collider.
            st.record.children.push_back(c);
        }
        shape = compound.get();
    }
    rb.setCollisionShape(shape);
    // The old compound is freed only here, after the body has been pointed at its new shape.
    st.compound = std::move(compound);
    // A Bullet body has one friction and one restitution for its whole shape, so the first solid
    // collider decides both. ApplyMaterial follows the same rule.
    if (!solids.empty()) {
        rb.setFriction(solids[0]->friction);
        rb.setRestitution(solids[0]->bounciness);
    }
    // Must come before addRigidBody, which sorts a body into moving or not by its mass and flags
    // at that moment.
    ApplyBodySettings(body);
    bullet_->world->addRigidBody(&rb);
    UpdateBodyTriggers(body);
}

// Carries the Body's fields over to Bullet and can be repeated at any time on a body that has
// state. It reads the shape and the record that BuildBodyShape has set, so those must be up to
// date first.
void PhysicsWorld::ApplyBodySettings(Body& body) {
    BodyState& st = *body.state_;
    btRigidBody& rb = *st.rigidBody;
    st.record.dynamic = !body.isKinematic;
    // Makes the next Sync look at the body again instead of passing over it as asleep and
    // unchanged.
    st.quiet = false;
    for (Collider* c : st.colliders)
        if (c->state_->object) c->state_->record.dynamic = !body.isKinematic;
    if (body.isKinematic) {
        rb.setCollisionFlags((rb.getCollisionFlags() & ~btCollisionObject::CF_STATIC_OBJECT) | btCollisionObject::CF_KINEMATIC_OBJECT);
        rb.setMassProps(0, btVector3(0, 0, 0));
        // A kinematic body is kept from falling asleep, so a move made by code takes effect at any
        // time.
        rb.forceActivationState(DISABLE_DEACTIVATION);
        rb.setLinearVelocity(btVector3(0, 0, 0));
        rb.setAngularVelocity(btVector3(0, 0, 0));
    } else {
        rb.setCollisionFlags(rb.getCollisionFlags() & ~(btCollisionObject::CF_STATIC_OBJECT | btCollisionObject::CF_KINEMATIC_OBJECT));
        // Bullet takes a mass of 0 to mean an immovable body, so a dynamic one gets a tiny mass at
        // least.
        const float mass = std::max(body.mass, 1e-7f);
        // Inertia: of the one shape, or of the children by volume share with the parallel
        // axis term; without a solid collider, of the triggers, else of a half-metre sphere.
        btVector3 inertia(0, 0, 0);
        const btCollisionShape* shape = rb.getCollisionShape();
        std::vector<std::pair<const btCollisionShape*, btTransform>> parts;
        if (st.record.collider) {
            parts.emplace_back(shape, btTransform::getIdentity());
        } else {
            for (Collider* c : st.record.children) parts.emplace_back(c->state_->shape.get(), c->state_->localToBody);
            if (parts.empty())
                for (Collider* c : st.colliders)
                    if (c->state_->shape) parts.emplace_back(c->state_->shape.get(), c->state_->localToBody);
        }
        if (parts.empty()) {
            // A solid sphere has inertia 2/5 × m × r², which is 0.1 × m for a radius of 0.5.
            inertia.setValue(0.1f * mass, 0.1f * mass, 0.1f * mass);
        } else if (parts.size() == 1 && IsIdentity(parts[0].second)) {
            parts[0].first->calculateLocalInertia(mass, inertia);
        } else {
            std::vector<btScalar> volumes;
            btScalar total = 0;
            for (const auto& [s, t] : parts) {
                btVector3 lo, hi;
                s->getAabb(btTransform::getIdentity(), lo, hi);
                const btVector3 e = hi - lo;
                // The share is taken from the volume of the bounding box. The floor keeps flat
                // shapes from bringing the total to zero, by which the masses are divided below.
                volumes.push_back(std::max(e.x() * e.y() * e.z(), btScalar(1e-9)));
                total += volumes.back();
            }
            for (size_t i = 0; i < parts.size(); ++i) {
                const btScalar m = mass * volumes[i] / total;
                btVector3 local(0, 0, 0);
                parts[i].first->calculateLocalInertia(m, local);
                const btVector3 d = parts[i].second.getOrigin();
                // Two equal boxes of total mass 2 at x = −1 and x = 1 get mass 1 each. Each adds
                // (0, 1, 1) to its own inertia, so the body is harder to turn about y and z and
                // unchanged about x.
                inertia +=
                    local + m * btVector3(d.y() * d.y() + d.z() * d.z(), d.x() * d.x() + d.z() * d.z(), d.x() * d.x() + d.y() * d.y());
            }
        }
        rb.setMassProps(mass, inertia);
        if (body.allowSleep) {
            // Only the permanent wakefulness is lifted; a body that is asleep stays asleep when
            // its settings are applied.
            if (rb.getActivationState() == DISABLE_DEACTIVATION) rb.forceActivationState(ACTIVE_TAG);
        } else {
            rb.forceActivationState(DISABLE_DEACTIVATION);
        }
    }
    rb.updateInertiaTensor();
    if (body.useGravity && !body.isKinematic) {
        // The flag decides whether Bullet hands the world's gravity to this body. With it set, the
        // zero gravity given below survives when the body is added to the world.
        rb.setFlags(rb.getFlags() & ~BT_DISABLE_WORLD_GRAVITY);
        rb.setGravity(rk::ToBt(gravity_));
    } else {
        rb.setFlags(rb.getFlags() | BT_DISABLE_WORLD_GRAVITY);
        rb.setGravity(btVector3(0, 0, 0));
    }
    rb.setDamping(BulletDamping(body.drag, lastDt_), BulletDamping(body.angularDrag, lastDt_));
    rb.setLinearFactor(LinearFactor(body.constraints));
    rb.setAngularFactor(AngularFactor(body.constraints));
    // Finds the smallest positive sweep radius among the solid colliders; triggers and colliders
    // with a radius of 0 have no say.
    float sweep = 0;
    for (Collider* c : st.colliders)
        if (!c->isTrigger && c->state_->sweepRadius > 0)
            sweep = sweep > 0 ? std::min(sweep, c->state_->sweepRadius) : c->state_->sweepRadius;
    if (body.collisionDetection == CollisionDetection::Continuous && sweep > 0) {
        // Bullet sweeps the body only in steps where it moves further than the threshold. With a
        // smallest radius of 0.5 the threshold is 0.25 and the swept sphere 0.45, so at dt 0.02
        // sweeping starts above 12.5 units per second.
        rb.setCcdMotionThreshold(sweep * 0.5f);
        rb.setCcdSweptSphereRadius(sweep * 0.9f);
    } else {
        // A threshold of 0 turns the sweeping off.
        rb.setCcdMotionThreshold(0);
        rb.setCcdSweptSphereRadius(0);
    }
}

// Moves the body's trigger objects to where its rigid body stands now. Triggers are separate
// Bullet objects that do not follow by themselves, so this is called after each change to the
// body's pose.
void PhysicsWorld::UpdateBodyTriggers(Body& body) {
    BodyState& st = *body.state_;
    if (st.ownObjects == 0) return; // no collider with its own object: nothing to place
    const btTransform& t = st.rigidBody->getWorldTransform();
    for (Collider* c : st.colliders) {
        btCollisionObject* object = c->state_->object.get();
        if (!object) continue;
        object->setWorldTransform(t * c->state_->localToBody);
        object->setInterpolationWorldTransform(object->getWorldTransform());
        // An object without a broadphase handle is not in the world and has no bounds to update.
        if (object->getBroadphaseHandle()) bullet_->world->UpdateBounds(*object);
    }
}

// Teleports the body. All stored poses become the new one, so interpolation does not draw it
// sliding across the jump.
void PhysicsWorld::PlaceBody(Body& body, const Pose& pose) {
    BodyState& st = *body.state_;
    btRigidBody& rb = *st.rigidBody;
    const btTransform t = ToBt(pose);
    rb.setWorldTransform(t);
    rb.setInterpolationWorldTransform(t);
    st.currentTransform = t;
    st.previous = st.current = st.written = pose;
    body.Owner().SetPositionAndRotation(pose.position, pose.rotation);
    // Taken after the object has been written, or the next Sync would treat this placement as a
    // move made by code.
    st.stamp = ChainStamp(body.Owner());
    rb.activate(true);
    if (rb.getBroadphaseHandle()) bullet_->world->UpdateBounds(rb);
    UpdateBodyTriggers(body);
}

// ---------------------------------------------------------------------------------------------
// Colliders

void PhysicsWorld::AddCollider(Collider& collider) {
    if (collider.state_) return;
    collider.world_ = this;
    collider.state_ = std::make_unique<ColliderState>();
    // Counts up before use, so ids start at 1 when the counter starts at 0, and IdOf can return 0
    // for a collider that is not in the world.
    collider.state_->id = ++nextId_;
    ++colliderCount_;
    if (Body* body = FindBodyFor(collider)) AttachToBody(*body, collider);
    else CreateStatic(collider);
}

// Takes the collider's contact pairs first, while its id is known, and raises their ends last,
// when the collider has already left. A handler can therefore add it again without meeting the old
// state.
void PhysicsWorld::RemoveCollider(Collider& collider, bool notify) {
    if (!collider.state_) return;
    ColliderState& st = *collider.state_;
    std::vector<ContactTracker::Pair> ended;
    contacts_->TakePairsOf(st.id, ended);
    if (st.body && st.body->state_) DetachFromBody(*st.body, collider);
    else DestroyStatic(collider);
    collider.state_.reset();
    collider.world_ = nullptr;
    --colliderCount_;
    if (notify) contacts_->RaiseEnds(ended);
}

void PhysicsWorld::AttachToBody(Body& body, Collider& collider) {
    ColliderState& st = *collider.state_;
    SceneObject& owner = collider.Owner();
    st.scale = owner.LossyScale();
    st.shape = collider.BuildShape(st.scale);
    // The collider keeps its state and id but joins no body, so a failed shape does no more than
    // leave it without contacts.
    if (!st.shape) return;
    if (st.shape->isConcave()) {
        Log::Info(owner.Path() + ": a mesh collider only serves as a static collider, not under a Body; it is ignored");
        st.shape.reset();
        return;
    }
    st.body = &body;
    st.sweepRadius = collider.SweepRadius(st.scale);
    // On the body's own object the offset is just the scaled centre. Working it out this way
    // avoids rounding, so a centre of zero passes IsIdentity exactly and needs no compound.
    if (&owner == &body.Owner()) {
        st.localToBody = btTransform(btQuaternion::getIdentity(), rk::ToBt(collider.center * st.scale));
    } else {
        const Pose bodyPose = ObjectPose(body.Owner());
        const Pose pose = ColliderPose(collider);
        // The collider's pose as seen from the body: unrotated, with the body at (1, 0, 0) and the
        // collider at (1, 2, 0), the offset is (0, 2, 0).
        st.localToBody = ToBt(bodyPose).inverse() * ToBt(pose);
    }
    body.state_->colliders.push_back(&collider);
    if (collider.isTrigger) {
        st.record.kind = WorldObject::Kind::BodyTrigger;
        st.record.body = &body;
        st.record.collider = &collider;
        st.record.colliderId = st.id;
        st.record.layer = owner.Layer();
        st.record.dynamic = !body.isKinematic;
        st.object = std::make_unique<btCollisionObject>();
        st.object->setCollisionShape(st.shape.get());
        // The trigger takes part in contact detection but pushes nothing, and as a kinematic
        // object it may be moved along with the body.
        st.object->setCollisionFlags(btCollisionObject::CF_KINEMATIC_OBJECT | btCollisionObject::CF_NO_CONTACT_RESPONSE);
        st.object->forceActivationState(DISABLE_DEACTIVATION);
        st.object->setUserPointer(&st.record);
        st.object->setWorldTransform(body.state_->rigidBody->getWorldTransform() * st.localToBody);
        st.object->setInterpolationWorldTransform(st.object->getWorldTransform());
        bullet_->world->addCollisionObject(st.object.get());
        // Counts the colliders that have a Bullet object of their own, so that UpdateBodyTriggers
        // and Sync can skip the search in bodies that have none.
        ++body.state_->ownObjects;
    } else {
        BuildBodyShape(body);
    }
}

void PhysicsWorld::DetachFromBody(Body& body, Collider& collider) {
    ColliderState& st = *collider.state_;
    auto& list = body.state_->colliders;
    // The collider leaves the list before the shape is rebuilt, so the new shape no longer points
    // to it. Its own shape is still alive at this point and is freed afterwards by RemoveCollider.
    list.erase(std::remove(list.begin(), list.end(), &collider), list.end());
    if (st.object) {
        bullet_->world->removeCollisionObject(st.object.get());
        st.object.reset();
        --body.state_->ownObjects;
    } else if (st.shape) {
        BuildBodyShape(body);
    }
}

// Builds the Bullet object of a collider without a body. A trigger is a plain collision object
// without response; a solid is a rigid body of mass 0, which SyncStatic can later turn kinematic
// so that it has velocity. Without a shape nothing is created or listed.
void PhysicsWorld::CreateStatic(Collider& collider) {
    ColliderState& st = *collider.state_;
    SceneObject& owner = collider.Owner();
    st.scale = owner.LossyScale();
    st.shape = collider.BuildShape(st.scale);
    if (!st.shape) return;
    st.pose = ColliderPose(collider);
    st.stamp = ChainStamp(owner);
    st.record.kind = collider.isTrigger ? WorldObject::Kind::StaticTrigger : WorldObject::Kind::StaticSolid;
    st.record.collider = &collider;
    st.record.colliderId = st.id;
    st.record.layer = owner.Layer();
    const btTransform t = ToBt(st.pose);
    if (collider.isTrigger) {
        st.object = std::make_unique<btCollisionObject>();
        st.object->setCollisionShape(st.shape.get());
        st.object->setCollisionFlags(btCollisionObject::CF_STATIC_OBJECT | btCollisionObject::CF_NO_CONTACT_RESPONSE);
    } else {
        btRigidBody::btRigidBodyConstructionInfo info(0, nullptr, st.shape.get(), btVector3(0, 0, 0));
        st.object = std::make_unique<btRigidBody>(info);
        // Contacts beyond the surface are not pushed on: fewer bumps over the seams of floors.
        st.object->setContactProcessingThreshold(0);
    }
    // Bullet calls its contact-added callback only when one of the two objects carries this flag.
    if (st.shape->isConcave())
        st.object->setCollisionFlags(st.object->getCollisionFlags() | btCollisionObject::CF_CUSTOM_MATERIAL_CALLBACK);
    st.object->setWorldTransform(t);
    st.object->setInterpolationWorldTransform(t);
    st.object->setFriction(collider.friction);
    st.object->setRestitution(collider.bounciness);
    st.object->setUserPointer(&st.record);
    // The upcast gives null for a plain collision object, which separates solids from triggers.
    // DestroyStatic uses the same test, so each object leaves by the route it came in.
    if (auto* rb = btRigidBody::upcast(st.object.get())) bullet_->world->addRigidBody(rb);
    else {
        bullet_->world->addCollisionObject(st.object.get());
        Placed(collider);
    }
    st.owner = &owner;
    // As with bodies, the index allows removal without a search, and statics_ and staticStates_
    // must stay parallel.
    st.listIndex = static_cast<int>(statics_.size());
    statics_.push_back(&collider);
    staticStates_.push_back(&st);
}

void PhysicsWorld::DestroyStatic(Collider& collider) {
    ColliderState& st = *collider.state_;
    if (st.object) {
        if (auto* rb = btRigidBody::upcast(st.object.get())) bullet_->world->removeRigidBody(rb);
        else bullet_->world->removeCollisionObject(st.object.get());
        st.object.reset();
    }
    // A placed trigger waits in the first list before a step and in the second while the step's
    // contacts are read. It must leave both, because PhysicsStep goes through the pointers
    // afterwards.
    if (st.record.placed) {
        std::erase(placedTriggers_, &collider);
        std::erase(stepPlaced_, &collider);
    }
    // The last entry fills the gap. A negative index means the collider was not listed, as when it
    // has no shape.
    if (st.listIndex >= 0) {
        Collider* last = statics_.back();
        statics_[static_cast<size_t>(st.listIndex)] = last;
        staticStates_[static_cast<size_t>(st.listIndex)] = last->state_.get();
        last->state_->listIndex = st.listIndex;
        statics_.pop_back();
        staticStates_.pop_back();
        st.listIndex = -1;
    }
}

void PhysicsWorld::ApplyMaterial(Collider& collider) {
    if (!collider.state_) return;
    ColliderState& st = *collider.state_;
    // A collider with its own Bullet object takes the values directly, without a rebuild.
    if (st.object) {
        st.object->setFriction(collider.friction);
        st.object->setRestitution(collider.bounciness);
    } else if (st.body && st.body->state_ && !collider.isTrigger) {
        BodyState& bs = *st.body->state_;
        // Finds the collider that gave the body its surface in BuildBodyShape: the single one or
        // the first child. A change to another collider of the body has no effect on the body's
        // surface.
        const Collider* first = bs.record.collider ? bs.record.collider : (bs.record.children.empty() ? nullptr : bs.record.children[0]);
        if (first == &collider) {
            bs.rigidBody->setFriction(collider.friction);
            bs.rigidBody->setRestitution(collider.bounciness);
        }
    }
}

Body* PhysicsWorld::BodyOf(const Collider& collider) const { return collider.state_ ? collider.state_->body : nullptr; }

std::uint32_t PhysicsWorld::IdOf(const Collider& collider) const { return collider.state_ ? collider.state_->id : 0; }

// Gives the linear velocity of whatever carries the collider. Static and kinematic ones report the
// velocity of their last move by code. For a dynamic body `beforeStep` picks the value stored by
// Sync, which the collisions of the step have not yet changed.
Vec3 PhysicsWorld::VelocityOf(const Collider& collider, bool beforeStep) const {
    if (!collider.state_) return {0, 0, 0};
    const Body* body = collider.state_->body;
    if (!body) return collider.state_->velocity;
    if (!body->state_) return {0, 0, 0};
    if (body->isKinematic) return body->state_->kinematicVelocity;
    return beforeStep ? body->state_->preStepVelocity : ToVec3(body->state_->rigidBody->getLinearVelocity());
}

// ---------------------------------------------------------------------------------------------
// Stepping

void PhysicsWorld::ApplyCodeMove(Body& body) {
    // The object was moved by code since the body's last write: the body moves by the same
    // amount. Without interpolation the last write is the physics pose, so this places the body
    // exactly where the object was put; with interpolation a code move between frames (such as
    // a carrying platform adding its own motion) keeps the body's lead over the drawn pose.
    BodyState& st = *body.state_;
    SceneObject& owner = body.Owner();
    const Pose now = ObjectPose(owner);
    // With the physics pose at x = 5.0 and the object drawn at 4.9, code that puts it at 5.9 gives
    // a shift of 1, and the physics pose becomes 6.0.
    const Vec3 shift = now.position - st.written.position;
    const Quat turn = glm::normalize(now.rotation * glm::inverse(st.written.rotation));
    st.current = {st.current.position + shift, glm::normalize(turn * st.current.rotation)};
    // The previous pose moves by the same amount, so that interpolation goes on smoothly from the
    // new place.
    st.previous = {st.previous.position + shift, glm::normalize(turn * st.previous.rotation)};
    st.written = now;
    st.stamp = ChainStamp(owner);
    btRigidBody& rb = *st.rigidBody;
    const btTransform t = ToBt(st.current);
    rb.setWorldTransform(t);
    rb.setInterpolationWorldTransform(t);
    st.currentTransform = t;
    rb.activate(true);
    if (rb.getBroadphaseHandle()) bullet_->world->UpdateBounds(rb);
    UpdateBodyTriggers(body);
}

void PhysicsWorld::SyncBody(size_t index, float dt) {
    // The body itself is read only when its object moved.
    BodyState& st = *states_[index];
    SceneObject& owner = *st.owner;
    // A new layer changes what the body collides with, so it is rebuilt. It is only noted here,
    // because a rebuild would rearrange the lists that Sync is going through.
    if (owner.Layer() != st.record.layer) {
        rebuildBodies_.push_back(bodies_[index]);
        return;
    }
    if (st.ownObjects > 0) {
        for (Collider* c : st.colliders)
            if (c->state_->object && c->Owner().Layer() != c->state_->record.layer) rebuildColliders_.push_back(c);
    }
    const std::uint64_t stamp = ChainStamp(owner);
    if (!st.record.dynamic) {
        // An object that stood still since the last step has stopped, so the velocity of its last
        // move must not linger.
        if (stamp == st.stamp) {
            st.kinematicVelocity = {0, 0, 0};
            st.previous = st.current;
            return;
        }
        Body& body = *bodies_[index];
        const Pose target = ObjectPose(owner);
        // Needs the old pose, so it comes before st.current is overwritten.
        MoveKinematic(*st.rigidBody, st.current, target, body.kinematicMotion, dt);
        // The true velocity of the move, 5 units per second for 0.1 units in 0.02 seconds.
        // VelocityOf reports it even when the motion setting makes Bullet see a teleport.
        st.kinematicVelocity = (target.position - st.current.position) / dt;
        st.previous = st.current;
        st.current = st.written = target;
        st.stamp = stamp;
        if (st.rigidBody->getBroadphaseHandle()) bullet_->world->UpdateBounds(*st.rigidBody);
        UpdateBodyTriggers(body);
        return;
    }
    if (stamp != st.stamp) ApplyCodeMove(*bodies_[index]);
    // Taken before Bullet steps, as collisions will change it. A body that was asleep after the
    // last step is given zero without asking Bullet.
    st.preStepVelocity = st.stillAsleep ? Vec3{0, 0, 0} : ToVec3(st.rigidBody->getLinearVelocity());
    st.quiet = st.stillAsleep;
}

void PhysicsWorld::SyncStatic(Collider& collider, float dt) {
    ColliderState& st = *collider.state_;
    SceneObject& owner = collider.Owner();
    if (!st.object) return;
    if (owner.Layer() != st.record.layer) {
        rebuildColliders_.push_back(&collider);
        return;
    }
    const std::uint64_t stamp = ChainStamp(owner);
    // Marks the collider as still, which lets Sync pass over it until its stamp or layer changes.
    if (stamp == st.stamp) {
        st.velocity = {0, 0, 0};
        st.still = true;
        return;
    }
    st.stamp = stamp;
    st.still = false;
    Vec3 scale;
    const Pose target = ColliderPose(collider, scale);
    // The scale is part of the shape, so a change of more than 1e-6 on an axis needs a new one.
    // The rebuild also takes the new pose, so nothing else is updated here.
    if (glm::any(glm::greaterThan(glm::abs(scale - st.scale), Vec3(1e-6f)))) {
        rebuildColliders_.push_back(&collider);
        return;
    }
    st.velocity = (target.position - st.pose.position) / dt;
    btCollisionObject& object = *st.object;
    if (collider.isTrigger) {
        object.setWorldTransform(ToBt(target));
        object.setInterpolationWorldTransform(object.getWorldTransform());
        Placed(collider);
    } else {
        if (!st.kinematic) {
            // First move by code: from now on a kinematic object, so that Bullet moves what
            // rests on it by its motion and keeps its neighbours awake.
            auto* rb = btRigidBody::upcast(&object);
            // Bullet sorts bodies by their flags when they are added, so the body is taken out
            // before the flags change and added again afterwards.
            bullet_->world->removeRigidBody(rb);
            rb->setCollisionFlags((rb->getCollisionFlags() & ~btCollisionObject::CF_STATIC_OBJECT) |
                                  btCollisionObject::CF_KINEMATIC_OBJECT);
            rb->forceActivationState(DISABLE_DEACTIVATION);
            bullet_->world->addRigidBody(rb);
            st.kinematic = true;
        }
        MoveKinematic(object, st.pose, target, collider.kinematicMotion, dt);
    }
    // Stored after the move, since both the velocity and MoveKinematic start from the old pose.
    st.pose = target;
    bullet_->world->UpdateBounds(object);
}

// Notes a trigger that was created or moved by code since the last step. The flag keeps it from
// being listed twice; PhysicsStep clears it once the contacts have been read.
void PhysicsWorld::Placed(Collider& trigger) {
    ColliderState& st = *trigger.state_;
    if (!st.record.placed) placedTriggers_.push_back(&trigger);
    st.record.placed = true;
}

void PhysicsWorld::RebuildPending() {
    // Index loops: a rebuild raises notices, and their handlers may add more.
    for (size_t i = 0; i < rebuildBodies_.size(); ++i) RebuildBody(*rebuildBodies_[i]);
    for (size_t i = 0; i < rebuildColliders_.size(); ++i) {
        Collider& c = *rebuildColliders_[i];
        RemoveCollider(c);
        // A collider disabled in the meantime stays out. AddCollider returns at once if a handler
        // has already put it back.
        if (c.IsActiveAndEnabled()) AddCollider(c);
    }
    rebuildBodies_.clear();
    rebuildColliders_.clear();
}

void PhysicsWorld::Sync(float dt) {
    // What SyncBody and SyncStatic would find unchanged is passed over here: a quiet body and a
    // still static collider whose objects kept their place and layer.
    for (size_t i = 0; i < states_.size(); ++i) {
        const BodyState& st = *states_[i];
        // Bodies with trigger objects are always looked at in full, because a trigger on a child
        // object may change its layer without the body noticing.
        if (st.quiet && st.ownObjects == 0 && st.owner->Layer() == st.record.layer && ChainStamp(*st.owner) == st.stamp) continue;
        SyncBody(i, dt);
    }
    for (size_t i = 0; i < staticStates_.size(); ++i) {
        const ColliderState& st = *staticStates_[i];
        if (st.still && st.owner->Layer() == st.record.layer && ChainStamp(*st.owner) == st.stamp) continue;
        SyncStatic(*statics_[i], dt);
    }
    // Rebuilds wait until both loops are over, as they add and remove entries in the lists just
    // walked.
    if (rebuildBodies_.empty() && rebuildColliders_.empty()) return;
    RebuildPending();
    // The rebuilds' notices ran handlers, which may have set velocities.
    for (Body* b : bodies_) {
        if (b->isKinematic) continue;
        // Read again after the handlers, so that contacts are judged by the velocities the step
        // really starts with.
        b->state_->preStepVelocity = ToVec3(b->state_->rigidBody->getLinearVelocity());
        b->state_->quiet = false;
    }
}

// Copies the poses of bodies that Bullet moved to their objects. Kinematic bodies are left out,
// since their pose comes from the object and not from Bullet.
void PhysicsWorld::WriteBack() {
    for (size_t i = 0; i < states_.size(); ++i) {
        BodyState& st = *states_[i];
        if (!st.record.dynamic) continue;
        // Asleep: Bullet did not move it.
        const int activation = st.rigidBody->getActivationState();
        // Quiet (so still asleep), settled and asleep still: nothing below would change.
        if (st.quiet && st.settled && activation == ISLAND_SLEEPING) continue;
        st.stillAsleep = activation == ISLAND_SLEEPING;
        // Falling asleep takes effect in stages: the first step sets stillAsleep and settled here,
        // the next SyncBody sets quiet, and from then on both this loop and Sync can pass over the
        // body. Waking clears the flag again.
        st.quiet = st.quiet && st.stillAsleep;
        if (!st.rigidBody->isActive()) {
            // In the first step asleep the previous pose catches up with the current one, so an
            // interpolated object comes to rest at the final place.
            if (!st.settled) st.previous = st.current;
            st.settled = true;
            continue;
        }
        st.previous = st.current;
        const btTransform& t = st.rigidBody->getWorldTransform();
        // An exact comparison is enough, as the stored transform is a copy of Bullet's own. A body
        // that is awake but has not moved leaves its object and stamp alone.
        if (t.getOrigin() == st.currentTransform.getOrigin() && t.getBasis() == st.currentTransform.getBasis()) continue;
        st.currentTransform = t;
        st.current = FromBt(t);
        st.settled = false;
        SceneObject& owner = *st.owner;
        owner.SetPositionAndRotation(st.current.position, st.current.rotation);
        st.written = st.current;
        // Marks this pose as the world's own write, so that Sync does not take it for a move by
        // code.
        st.stamp = ChainStamp(owner);
        UpdateBodyTriggers(*bodies_[i]);
    }
}

// Runs one step in a fixed order: settings for a new step length, moves made by code, Bullet, the
// poses, then the contacts. The contacts come last, so handlers find the objects where the step
// has put them. A dt of zero or less is refused, as later code divides by it.
void PhysicsWorld::PhysicsStep(float dt) {
    if (dt <= 0) return;
    // The damping values depend on the step length, so they are worked out again for all bodies
    // when it changes.
    if (dt != lastDt_) {
        lastDt_ = dt;
        for (Body* b : bodies_) ApplyBodySettings(*b);
    }
    Sync(dt); // also takes each dynamic body's velocity before the step
    bullet_->dispatcher.ClearTouched();
    // With 0 substeps Bullet takes exactly one step of dt, without gathering time or interpolating
    // by itself.
    bullet_->world->stepSimulation(dt, 0, dt);
    WriteBack();
    // The triggers placed for this step stay marked while its contacts are read (the notices
    // skip what the step left as it was); those placed meanwhile are for the next step.
    stepPlaced_.swap(placedTriggers_);
    contacts_->Update(bullet_->dispatcher, *bullet_->world);
    // The pointers are still valid here: a trigger removed by a handler is taken out of this list
    // by DestroyStatic.
    for (Collider* c : stepPlaced_) c->state_->record.placed = false;
    stepPlaced_.clear();
}

// Draws interpolated bodies between their last two physics poses, so they lag by up to one step
// but move evenly at any frame rate.
void PhysicsWorld::AfterPhysicsSteps() {
    const Time& time = scene_.GetTime();
    // The part of a step that game time is ahead of physics time: with steps of 0.02, times 1.03
    // and 1.02 give 0.5, halfway between the two poses. The clamp keeps the object from being
    // drawn beyond its current pose.
    const float alpha = std::clamp(static_cast<float>((time.GameTime() - time.PhysicsTime()) / lastDt_), 0.0f, 1.0f);
    for (Body* b : bodies_) {
        if (!b->interpolate || b->isKinematic) continue;
        BodyState& st = *b->state_;
        SceneObject& owner = b->Owner();
        // A move by code has to be taken in first, or the pose written below would undo it.
        if (ChainStamp(owner) != st.stamp) ApplyCodeMove(*b);
        const Pose pose{glm::mix(st.previous.position, st.current.position, alpha),
                        glm::slerp(st.previous.rotation, st.current.rotation, alpha)};
        if (pose.position == st.written.position && pose.rotation == st.written.rotation) continue;
        owner.SetPositionAndRotation(pose.position, pose.rotation);
        // The object now differs from the physics pose. This record and the stamp tell the world
        // that it did so itself, and ApplyCodeMove measures later moves from here.
        st.written = pose;
        st.stamp = ChainStamp(owner);
    }
}

// ---------------------------------------------------------------------------------------------
// Queries

namespace {

// Ignore gives false and Collide true whatever the world's setting is; UseGlobal follows the
// setting.
bool HitsTriggers(QueryTriggerInteraction rule, bool global) {
    return rule == QueryTriggerInteraction::Collide || (rule == QueryTriggerInteraction::UseGlobal && global);
}

// The filter shared by the three queries: an object without a filled record cannot be traced to a
// collider and is passed over, as is one whose layer is outside the mask.
bool QueryAccepts(const btCollisionObject* object, LayerMask mask, bool triggers) {
    const auto* record = object ? static_cast<const WorldObject*>(object->getUserPointer()) : nullptr;
    if (!record || record->Empty() || !mask.Contains(record->layer)) return false;
    return triggers || !record->IsTrigger();
}

/// What a query tells of the first thing it met: `object` and its collider `child` (the
/// compound's child index, -1 for a single shape), met at `point` with `normal` after `distance`.
void FillHit(RaycastHit& hit, const btCollisionObject* object, int child, const btVector3& point, const btVector3& normal, float distance) {
    // The pointer needs no check here, because QueryAccepts lets through only objects that have a
    // record.
    const auto* record = static_cast<const WorldObject*>(object->getUserPointer());
    hit.point = ToVec3(point);
    hit.normal = ToVec3(normal.normalized());
    hit.distance = distance;
    hit.collider = record->ColliderAt(child);
    hit.body = record->body;
}

struct RayCallback : btCollisionWorld::ClosestRayResultCallback {
    RayCallback(const btVector3& from, const btVector3& to, LayerMask m, bool t)
        : ClosestRayResultCallback(from, to), mask(m), triggers(t) {}
    bool needsCollision(btBroadphaseProxy* proxy) const override {
        return QueryAccepts(static_cast<const btCollisionObject*>(proxy->m_clientObject), mask, triggers);
    }
    btScalar addSingleResult(btCollisionWorld::LocalRayResult& result, bool normalInWorldSpace) override {
        // For a compound, Bullet reports the child index in this field. The shape info only lives
        // during the callback, so the index is copied now for FillHit.
        child = result.m_localShapeInfo ? result.m_localShapeInfo->m_triangleIndex : -1;
        return ClosestRayResultCallback::addSingleResult(result, normalInWorldSpace);
    }
    LayerMask mask;
    bool triggers;
    int child = -1;
};

struct SweepCallback : btCollisionWorld::ClosestConvexResultCallback {
    SweepCallback(const btVector3& from, const btVector3& to, LayerMask m, bool t, const Body* i)
        : ClosestConvexResultCallback(from, to), mask(m), triggers(t), ignore(i) {}
    bool needsCollision(btBroadphaseProxy* proxy) const override {
        const auto* object = static_cast<const btCollisionObject*>(proxy->m_clientObject);
        if (!QueryAccepts(object, mask, triggers)) return false;
        // Compares the body in the record, which leaves out the ignored body's solid shape and its
        // triggers alike.
        return !ignore || static_cast<const WorldObject*>(object->getUserPointer())->body != ignore;
    }
    btScalar addSingleResult(btCollisionWorld::LocalConvexResult& result, bool normalInWorldSpace) override {
        // The child index is taken only from a nearer hit, so later and more distant results do
        // not replace it.
        if (result.m_hitFraction < m_closestHitFraction) child = result.m_localShapeInfo ? result.m_localShapeInfo->m_triangleIndex : -1;
        return ClosestConvexResultCallback::addSingleResult(result, normalInWorldSpace);
    }
    LayerMask mask;
    bool triggers;
    const Body* ignore;
    int child = -1;
};

struct OverlapCallback : btCollisionWorld::ContactResultCallback {
    OverlapCallback(const btCollisionObject& q, LayerMask m, bool t, std::vector<Collider*>& o, size_t s)
        : query(q), mask(m), triggers(t), out(o), start(s) {}
    bool needsCollision(btBroadphaseProxy* proxy) const override {
        const auto* object = static_cast<const btCollisionObject*>(proxy->m_clientObject);
        return object != &query && QueryAccepts(object, mask, triggers);
    }
    btScalar addSingleResult(btManifoldPoint& point, const btCollisionObjectWrapper* wrap0, int, int index0,
                             const btCollisionObjectWrapper* wrap1, int, int index1) override {
        // Bullet also reports points of shapes that are merely close; a positive distance is a gap
        // and not an overlap.
        if (point.getDistance() > 0) return 0;
        // Bullet may pass the query sphere as either of the two objects, and the child index has
        // to be that of the other one.
        const bool firstIsQuery = wrap0->getCollisionObject() == &query;
        const btCollisionObject* other = firstIsQuery ? wrap1->getCollisionObject() : wrap0->getCollisionObject();
        const auto* record = static_cast<const WorldObject*>(other->getUserPointer());
        if (!record) return 0;
        Collider* collider = record->ColliderAt(firstIsQuery ? index1 : index0);
        if (!collider) return 0;
        // A collider touched at several points is added once. The search begins at `start`, so
        // entries the caller already had in the list neither block a new one nor count as found.
        if (std::find(out.begin() + static_cast<std::ptrdiff_t>(start), out.end(), collider) == out.end()) out.push_back(collider);
        return 0;
    }
    const btCollisionObject& query;
    LayerMask mask;
    bool triggers;
    std::vector<Collider*>& out;
    size_t start;
};

} // namespace

bool PhysicsWorld::Raycast(Vec3 origin, Vec3 direction, float maxDistance, LayerMask mask, QueryTriggerInteraction triggers,
                           RaycastHit* hit) {
    const float length = glm::length(direction);
    // Written as negated comparisons so that NaN is refused along with zero and negative values.
    if (!(length > 1e-12f) || !(maxDistance > 0) || mask.bits == 0) return false;
    // The cap turns an infinite distance into a finite end point that Bullet can work with.
    const float reach = std::min(maxDistance, 1e6f);
    const btVector3 from = rk::ToBt(origin);
    // The direction need not have unit length: (0, 0, 5) with a distance of 10 ends 10 units away,
    // not 50.
    const btVector3 to = rk::ToBt(origin + direction / length * reach);
    RayCallback callback(from, to, mask, HitsTriggers(triggers, queriesHitTriggers_));
    bullet_->world->rayTest(from, to, callback);
    if (!callback.hasHit()) return false;
    // The hit is filled only on success and only if asked for. Bullet gives the distance as a
    // fraction of the ray, so 0.25 of a reach of 10 becomes 2.5.
    if (hit)
        FillHit(*hit, callback.m_collisionObject, callback.child, callback.m_hitPointWorld, callback.m_hitNormalWorld,
                callback.m_closestHitFraction * reach);
    return true;
}

bool PhysicsWorld::SphereCast(Vec3 origin, float radius, Vec3 direction, float maxDistance, LayerMask mask,
                              QueryTriggerInteraction triggers, RaycastHit* hit, const Body* ignore) {
    const float length = glm::length(direction);
    // Beyond the checks of Raycast, a radius that is zero, negative or NaN gives no hit.
    if (!(length > 1e-12f) || !(maxDistance > 0) || !(radius > 0) || mask.bits == 0) return false;
    const float reach = std::min(maxDistance, 1e6f);
    const btVector3 from = rk::ToBt(origin);
    const btVector3 to = rk::ToBt(origin + direction / length * reach);
    btSphereShape sphere(radius);
    SweepCallback callback(from, to, mask, HitsTriggers(triggers, queriesHitTriggers_), ignore);
    const btQuaternion still = btQuaternion::getIdentity();
    // Start and end share one rotation, so the sphere is only moved along. The distance of a hit
    // is therefore how far its centre travelled, while the point lies on the surface that was met.
    bullet_->world->convexSweepTest(&sphere, btTransform(still, from), btTransform(still, to), callback);
    if (!callback.hasHit()) return false;
    if (hit)
        FillHit(*hit, callback.m_hitCollisionObject, callback.child, callback.m_hitPointWorld, callback.m_hitNormalWorld,
                callback.m_closestHitFraction * reach);
    return true;
}

size_t PhysicsWorld::OverlapSphere(Vec3 center, float radius, std::vector<Collider*>& out, LayerMask mask,
                                   QueryTriggerInteraction triggers) {
    if (!(radius > 0) || mask.bits == 0) return 0;
    btSphereShape sphere(radius);
    // A temporary object that is not added to the world. It has no record, and the callback also
    // rules it out by its address.
    btCollisionObject query;
    query.setCollisionShape(&sphere);
    query.setWorldTransform(btTransform(btQuaternion::getIdentity(), rk::ToBt(center)));
    // The list may already hold entries; results are added after them, and the return value counts
    // only the new ones.
    const size_t start = out.size();
    OverlapCallback callback(query, mask, HitsTriggers(triggers, queriesHitTriggers_), out, start);
    bullet_->world->contactTest(&query, callback);
    return out.size() - start;
}

} // namespace rk

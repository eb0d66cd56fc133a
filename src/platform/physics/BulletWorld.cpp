#include "BulletWorld.h"

#include "platform/physics/Body.h"

#include <BulletCollision/CollisionDispatch/btInternalEdgeUtility.h>

#include <cmath>

namespace rk {

namespace {

// Smooths contacts on the inner edges of triangle meshes (objects flagged with a custom
// material callback carry the edge data). Stateless, so every world of the process may share it.
bool AdjustMeshEdgeContact(btManifoldPoint& point, const btCollisionObjectWrapper* wrap0, int partId0, int index0,
                           const btCollisionObjectWrapper* wrap1, int partId1, int index1) {
    btAdjustInternalEdgeContacts(point, wrap1, wrap0, partId1, index1);
    btAdjustInternalEdgeContacts(point, wrap0, wrap1, partId0, index0);
    return true;
}

// Bullet keeps fixed pools of contact manifolds and pair algorithms, 4 096 of each by default
// (about 4.4 MB, every page touched as the pools are threaded). The busiest level keeps under 50
// pairs in contact; a world that outgrows the pools takes the rest from the heap.
btDefaultCollisionConstructionInfo PoolSizes() {
    btDefaultCollisionConstructionInfo info;
    info.m_defaultMaxPersistentManifoldPoolSize = 256;
    info.m_defaultMaxCollisionAlgorithmPoolSize = 256;
    return info;
}

} // namespace

bool LayerPairFilter::Allowed(const WorldObject& a, const WorldObject& b) const {
    if (a.Empty() || b.Empty()) return false;
    if (a.body && a.body == b.body) return false;
    if (a.layer < 0 || a.layer > 31 || b.layer < 0 || b.layer > 31) return false;
    if ((matrix_[static_cast<size_t>(a.layer)] >> b.layer & 1u) == 0) return false;
    if (a.IsTrigger() || b.IsTrigger()) return a.body || b.body;
    return a.dynamic || b.dynamic;
}

bool LayerPairFilter::needBroadphaseCollision(btBroadphaseProxy* proxy0, btBroadphaseProxy* proxy1) const {
    const auto* o0 = static_cast<const btCollisionObject*>(proxy0->m_clientObject);
    const auto* o1 = static_cast<const btCollisionObject*>(proxy1->m_clientObject);
    const auto* a = o0 ? static_cast<const WorldObject*>(o0->getUserPointer()) : nullptr;
    const auto* b = o1 ? static_cast<const WorldObject*>(o1->getUserPointer()) : nullptr;
    return a && b && Allowed(*a, *b);
}

namespace {

// The broadphase's stage lists, as it keeps them.
void StageListAppend(btDbvtProxy* item, btDbvtProxy*& list) {
    item->links[0] = nullptr;
    item->links[1] = list;
    if (list) list->links[0] = item;
    list = item;
}

void StageListRemove(btDbvtProxy* item, btDbvtProxy*& list) {
    if (item->links[0]) item->links[0]->links[1] = item->links[1];
    else list = item->links[1];
    if (item->links[1]) item->links[1]->links[0] = item->links[0];
}

} // namespace

void BulletDynamics::UpdateBounds(btCollisionObject& object) {
    auto* proxy = static_cast<btDbvtProxy*>(object.getBroadphaseHandle());
    // A proxy in the fixed set moves to the moving one: Bullet's own path.
    if (!proxy || proxy->stage == btDbvtBroadphase::STAGECOUNT) {
        updateSingleAabb(&object);
        return;
    }
    // The bounds as updateSingleAabb works them out.
    btVector3 lo, hi;
    object.getCollisionShape()->getAabb(object.getWorldTransform(), lo, hi);
    const btVector3 threshold(gContactBreakingThreshold, gContactBreakingThreshold, gContactBreakingThreshold);
    lo -= threshold;
    hi += threshold;
    if (getDispatchInfo().m_useContinuous && object.getInternalType() == btCollisionObject::CO_RIGID_BODY &&
        !object.isStaticOrKinematicObject()) {
        btVector3 lo2, hi2;
        object.getCollisionShape()->getAabb(object.getInterpolationWorldTransform(), lo2, hi2);
        lo2 -= threshold;
        hi2 += threshold;
        lo.setMin(lo2);
        hi.setMax(hi2);
    }
    const bool sane = object.isStaticObject() || (hi - lo).length2() < btScalar(1e12);
    if (!sane || !proxy->leaf->volume.Contain(btDbvtVolume::FromMM(lo, hi))) {
        updateSingleAabb(&object);
        return;
    }
    // btDbvtBroadphase::setAabb for bounds inside the proxy's box: no tree update and no pair
    // search, the bounds kept and the proxy moved to the front of the current stage.
    proxy->m_aabbMin = lo;
    proxy->m_aabbMax = hi;
    RenewStage(*proxy);
}

void BulletDynamics::RenewStage(btDbvtProxy& proxy) {
    auto* broadphase = static_cast<btDbvtBroadphase*>(getBroadphase());
    ++broadphase->m_updates_call;
    StageListRemove(&proxy, broadphase->m_stageRoots[proxy.stage]);
    proxy.stage = broadphase->m_stageCurrent;
    StageListAppend(&proxy, broadphase->m_stageRoots[broadphase->m_stageCurrent]);
}

void BulletDynamics::updateAabbs() {
    for (int i = 0; i < m_collisionObjects.size(); ++i) {
        btCollisionObject* object = m_collisionObjects[i];
        if (!m_forceUpdateAllAabbs && !object->isActive()) continue;
        // A static trigger that code did not place since its last update has the bounds it had
        // then, inside the proxy's box: only its stage is renewed (an object at rest is always
        // active, so its proxy never leaves the moving set).
        const auto* record = static_cast<const WorldObject*>(object->getUserPointer());
        auto* proxy = static_cast<btDbvtProxy*>(object->getBroadphaseHandle());
        if (record && record->kind == WorldObject::Kind::StaticTrigger && !record->placed && proxy &&
            proxy->stage != btDbvtBroadphase::STAGECOUNT) {
            RenewStage(*proxy);
            continue;
        }
        UpdateBounds(*object);
    }
}

btPersistentManifold* TouchDispatcher::getNewManifold(const btCollisionObject* b0, const btCollisionObject* b1) {
    ++changes;
    return btCollisionDispatcher::getNewManifold(b0, b1);
}

void TouchDispatcher::releaseManifold(btPersistentManifold* manifold) {
    ++changes;
    btCollisionDispatcher::releaseManifold(manifold);
}

void TouchDispatcher::clearManifold(btPersistentManifold* manifold) {
    ++changes;
    btCollisionDispatcher::clearManifold(manifold);
}

void TouchDispatcher::Touched(btCollisionAlgorithm& algorithm) {
    if (overflow) return;
    scratch_.resize(0);
    algorithm.getAllContactManifolds(scratch_);
    if (touched.size() + static_cast<size_t>(scratch_.size()) > kMaxTouched) {
        overflow = true;
        return;
    }
    for (int i = 0; i < scratch_.size(); ++i) touched.push_back(scratch_[i]);
}

void BulletDynamics::NotePredictive(TouchDispatcher& dispatcher) const {
    for (int i = 0; i < m_predictiveManifolds.size() && !dispatcher.overflow; ++i) {
        if (dispatcher.touched.size() >= TouchDispatcher::kMaxTouched) dispatcher.overflow = true;
        else dispatcher.touched.push_back(m_predictiveManifolds[i]);
    }
}

bool BulletDynamics::IsPredictive(const btPersistentManifold* manifold) const {
    for (int i = 0; i < m_predictiveManifolds.size(); ++i)
        if (m_predictiveManifolds[i] == manifold) return true;
    return false;
}

void BulletDynamics::integrateTransforms(btScalar timeStep) {
    for (int i = 0; i < m_nonStaticRigidBodies.size(); ++i) {
        btRigidBody* body = m_nonStaticRigidBodies[i];
        if (body->isStaticOrKinematicObject() || !body->isActive()) continue;
        const auto* record = static_cast<const WorldObject*>(body->getUserPointer());
        if (!record || !record->body) continue;
        const float cap = record->body->MaxAngularVelocity();
        const btVector3 omega = body->getAngularVelocity();
        const btScalar speed = omega.length();
        if (cap >= 0 && speed > cap && speed > 0) body->setAngularVelocity(omega * (cap / speed));
    }
    btDiscreteDynamicsWorld::integrateTransforms(timeStep);
}

namespace {

bool RestingTrigger(const btCollisionObject& trigger, const btCollisionObject& other) {
    if (other.isActive()) return false;
    // Every static trigger is a static object without contact response (CreateStatic): others
    // are told apart without a look at their records.
    constexpr int kStaticTrigger = btCollisionObject::CF_STATIC_OBJECT | btCollisionObject::CF_NO_CONTACT_RESPONSE;
    if ((trigger.getCollisionFlags() & kStaticTrigger) != kStaticTrigger) return false;
    const auto* record = static_cast<const WorldObject*>(trigger.getUserPointer());
    return record && record->kind == WorldObject::Kind::StaticTrigger && !record->placed;
}

} // namespace

bool RestingTriggerPair(const btCollisionObject& a, const btCollisionObject& b) { return RestingTrigger(a, b) || RestingTrigger(b, a); }

void RestingTriggerNearCallback(btBroadphasePair& pair, btCollisionDispatcher& dispatcher, const btDispatcherInfo& info) {
    const auto& o0 = *static_cast<const btCollisionObject*>(pair.m_pProxy0->m_clientObject);
    const auto& o1 = *static_cast<const btCollisionObject*>(pair.m_pProxy1->m_clientObject);
    // Bullet's own test skips a pair of two objects at rest; a new pair is always tested.
    if (!o0.isActive() && !o1.isActive()) return;
    if (pair.m_algorithm && RestingTriggerPair(o0, o1)) return;
    btCollisionDispatcher::defaultNearCallback(pair, dispatcher, info);
    if (pair.m_algorithm) static_cast<TouchDispatcher&>(dispatcher).Touched(*pair.m_algorithm);
}

BulletParts::BulletParts(const std::array<std::uint32_t, 32>& matrix)
    : configuration(PoolSizes()), dispatcher(&configuration), filter(matrix) {
    world = std::make_unique<BulletDynamics>(&dispatcher, &broadphase, &solver, &configuration);
    world->getPairCache()->setOverlapFilterCallback(&filter);
    dispatcher.setNearCallback(RestingTriggerNearCallback);
    world->setGravity(btVector3(0, -9.81f, 0));
    world->setForceUpdateAllAabbs(false);
    world->setApplySpeculativeContactRestitution(true);
    gContactAddedCallback = AdjustMeshEdgeContact;
}

BulletParts::~BulletParts() { world.reset(); }

} // namespace rk

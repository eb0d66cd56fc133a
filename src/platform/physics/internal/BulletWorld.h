#pragma once

#include "WorldObject.h"

#include <btBulletDynamicsCommon.h>

#include <array>
#include <cstddef>
#include <cstdint>
#include <memory>
#include <vector>

namespace rk {

/// The layer matrix and the pair rules, applied by the broadphase to every new pair (it
/// replaces Bullet's group and mask filtering): two colliders of one Body never meet; two
/// layers that ignore each other never meet; a trigger meets a collider only when one of them
/// moves with a Body; two solid colliders meet only when one of them is dynamic.
class LayerPairFilter : public btOverlapFilterCallback {
public:
    explicit LayerPairFilter(const std::array<std::uint32_t, 32>& matrix) : matrix_(matrix) {}
    bool needBroadphaseCollision(btBroadphaseProxy* proxy0, btBroadphaseProxy* proxy1) const override;
    /// The same rule for two records.
    bool Allowed(const WorldObject& a, const WorldObject& b) const;

private:
    const std::array<std::uint32_t, 32>& matrix_;
};

/// Bullet's collision dispatcher, which also keeps the manifolds of the pairs tested in the
/// running step (by RestingTriggerNearCallback): any manifold not among them is as the step
/// before left it. Past kMaxTouched of them it stops keeping them (`overflow`). It also counts
/// the manifolds made, released and cleared (`changes`): while the count stays, the manifold
/// list holds the same manifolds in the same places.
class TouchDispatcher : public btCollisionDispatcher {
public:
    using btCollisionDispatcher::btCollisionDispatcher;
    static constexpr size_t kMaxTouched = 64;
    btPersistentManifold* getNewManifold(const btCollisionObject* b0, const btCollisionObject* b1) override;
    void releaseManifold(btPersistentManifold* manifold) override;
    void clearManifold(btPersistentManifold* manifold) override;
    /// Notes the manifolds of a pair just tested.
    void Touched(btCollisionAlgorithm& algorithm);
    /// Starts the list for the next step.
    void ClearTouched() {
        touched.clear();
        overflow = false;
    }

    std::vector<const btPersistentManifold*> touched;
    bool overflow = false;
    std::uint64_t changes = 0;

private:
    btManifoldArray scratch_;
};

/// Bullet's discrete dynamics world with the engine's changes: angular speed capped per body
/// after the solver and before integration, access to the step's predictive (swept) manifolds
/// so that the notices can skip them, and a cheaper bounds update.
class BulletDynamics : public btDiscreteDynamicsWorld {
public:
    using btDiscreteDynamicsWorld::btDiscreteDynamicsWorld;
    /// True for a manifold made by swept collision detection in the last step.
    bool IsPredictive(const btPersistentManifold* manifold) const;
    /// Notes the last step's swept manifolds as touched by it.
    void NotePredictive(TouchDispatcher& dispatcher) const;
    /// What Bullet's updateSingleAabb does, to the same bounds and the same broadphase state,
    /// but for bounds that still lie inside the box the broadphase keeps for the object (an
    /// object at rest, or one that moved less than the broadphase's margin): then only the
    /// object's stage is renewed, as Bullet does, without the broadphase's update call.
    void UpdateBounds(btCollisionObject& object);
    /// The proxy moved to the front of the broadphase's current stage, as its bounds update
    /// does for bounds still inside its box.
    void RenewStage(btDbvtProxy& proxy);
    /// Every active object's bounds, by UpdateBounds, in Bullet's order.
    void updateAabbs() override;

protected:
    void integrateTransforms(btScalar timeStep) override;
};

/// Bullet's pair test, except that a static trigger left where it was and an asleep body are
/// not tested again: neither moved since Bullet last tested them, so their contacts stay as
/// they were (Bullet tests a pair again only while one of its objects is awake, and a static
/// trigger counts as awake).
void RestingTriggerNearCallback(btBroadphasePair& pair, btCollisionDispatcher& dispatcher, const btDispatcherInfo& info);

/// Whether one of the two is a static trigger that code did not place in this step and the
/// other is at rest.
bool RestingTriggerPair(const btCollisionObject& a, const btCollisionObject& b);

/// True when a step leaves the contacts of a pair of these objects as they were, once Bullet
/// has tested the pair: both at rest (asleep or static), or a static trigger that code did
/// not place in this step and an object at rest.
inline bool PairLeftAsItWas(const btCollisionObject& a, const btCollisionObject& b) {
    // Both at rest first: most pairs of a world whose bodies sleep, and no look at the records.
    return (!a.isActive() && !b.isActive()) || RestingTriggerPair(a, b);
}

/// Every Bullet object one PhysicsWorld owns, in construction order.
struct BulletParts {
    explicit BulletParts(const std::array<std::uint32_t, 32>& matrix);
    ~BulletParts();

    btDefaultCollisionConfiguration configuration;
    TouchDispatcher dispatcher;
    btDbvtBroadphase broadphase;
    btSequentialImpulseConstraintSolver solver;
    LayerPairFilter filter;
    std::unique_ptr<BulletDynamics> world;
};

} // namespace rk

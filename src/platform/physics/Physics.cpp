/*
 * Forwards each query to the PhysicsWorld of the given scene, which is looked up anew on each
 * call. Without a world the two casts return false and leave the hit untouched, and the overlap
 * returns 0 and leaves the output list as it was. Otherwise the arguments are passed on unchanged.
 */
#include "platform/physics/Physics.h"

#include "platform/physics/PhysicsWorld.h"

namespace rk {

bool Physics::Raycast(const Scene& scene, Vec3 origin, Vec3 direction, float maxDistance, LayerMask mask, QueryTriggerInteraction triggers,
                      RaycastHit* hit) {
    PhysicsWorld* world = PhysicsWorld::Of(scene);
    return world && world->Raycast(origin, direction, maxDistance, mask, triggers, hit);
}

bool Physics::SphereCast(const Scene& scene, Vec3 origin, float radius, Vec3 direction, float maxDistance, LayerMask mask,
                         QueryTriggerInteraction triggers, RaycastHit* hit, const Body* ignore) {
    PhysicsWorld* world = PhysicsWorld::Of(scene);
    return world && world->SphereCast(origin, radius, direction, maxDistance, mask, triggers, hit, ignore);
}

size_t Physics::OverlapSphere(const Scene& scene, Vec3 center, float radius, std::vector<Collider*>& out, LayerMask mask,
                              QueryTriggerInteraction triggers) {
    PhysicsWorld* world = PhysicsWorld::Of(scene);
    return world ? world->OverlapSphere(center, radius, out, mask, triggers) : 0;
}

} // namespace rk
